// The layout text reader alone: the tree it makes and each rule it holds
// the text to.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "forms/layout/LayoutParser.h"

namespace {

using namespace std::string_literals;

// The tree written out one line per object or property, to compare whole.
void Describe(const TLayoutObject& Object, int Depth, std::ostringstream& Out) {
  const std::string Indent(2 * static_cast<std::size_t>(Depth), ' ');
  Out << Indent << Object.Line << " " << Object.Name << ":" << Object.ClassName << "\n";
  for (const TLayoutProperty& Property : Object.Properties) {
    Out << Indent << "  " << Property.Line << " " << Property.Name << " ";
    const TLayoutValue& Value = Property.Value;
    switch (Value.Kind) {
      case TLayoutValue::TKind::Integer:
        Out << "int " << Value.Integer;
        break;
      case TLayoutValue::TKind::String:
        Out << "str <" << Value.Text << ">";
        break;
      case TLayoutValue::TKind::Identifier:
        Out << "id " << Value.Text;
        break;
      case TLayoutValue::TKind::Set:
        Out << "set";
        for (const std::string& Item : Value.Items)
          Out << " " << Item;
        break;
    }
    Out << "\n";
  }
  for (const TLayoutObject& Child : Object.Children)
    Describe(Child, Depth + 1, Out);
}

std::string Outcome(const std::string& Text) {
  const TLayoutParseResult Result = ParseLayout(Text);
  if (const auto* Error = std::get_if<TLayoutError>(&Result))
    return Error->Text();
  std::ostringstream Out;
  Describe(std::get<TLayoutObject>(Result), 0, Out);
  return Out.str();
}

TEST(ParseLayout, ReadsObjectsPropertiesAndEveryKindOfValue) {
  const std::string Text =
      "\xEF\xBB\xBF"
      "object Form1: TForm1\r\n"
      "  Left = 195\r\n"
      "\t Font.Height = -13\n"
      "  Caption = 'MySQL 資料庫備份'\n"
      "\n"
      "  Font.Style = []\n"
      "  Anchors = [akLeft,  akTop ]\n"
      "  OnCreate=FormCreate\n"
      "  object GroupBox1 : TGroupBox\n"
      "    object Label4: TLabel\n"
      "      Caption = 'by ''password'';'\n"
      "      Empty = ''\n"
      "    end\n"
      "  end\n"
      "  object Edit1: TEdit\n"
      "    Top = -2147483648\n"
      "  end   \n"
      "end\n"
      "   \n";
  EXPECT_EQ(Outcome(Text),
            "1 Form1:TForm1\n"
            "  2 Left int 195\n"
            "  3 Font.Height int -13\n"
            "  4 Caption str <MySQL 資料庫備份>\n"
            "  6 Font.Style set\n"
            "  7 Anchors set akLeft akTop\n"
            "  8 OnCreate id FormCreate\n"
            "  9 GroupBox1:TGroupBox\n"
            "    10 Label4:TLabel\n"
            "      11 Caption str <by 'password';>\n"
            "      12 Empty str <>\n"
            "  15 Edit1:TEdit\n"
            "    16 Top int -2147483648\n");
}

TEST(ParseLayout, RefusesTextBreakingARuleWithItsLine) {
  struct TCase {
    const char* Name;
    std::string Text;
    std::string Error;
  };
  const std::vector<TCase> Cases = {
      {"blank text", "\n  \n", "line 2: the layout holds no object"},
      {"no text at all", "", "line 1: the layout holds no object"},
      {"property before any object", "Left = 1\n",
       "line 1: the layout starts with 'object <Name>: <Class>'"},
      {"end without object", "end\n", "line 1: 'end' without an open object"},
      {"object never closed", "object A: TA\n  object B: TB\n  end\n",
       "line 3: the object 'A' opened on line 1 has no 'end'"},
      {"text after the top object", "object A: TA\nend\nobject B: TB\nend\n",
       "line 3: nothing may follow the end of the top object"},
      {"missing class", "object A\nend\n",
       "line 1: expected ':' and a class name after the object name 'A'"},
      {"missing object name", "object : TA\nend\n",
       "line 1: expected an object name after 'object' (a letter or '_' followed by letters, "
       "digits or '_')"},
      {"text after the class", "object A: TA extra\nend\n",
       "line 1: unexpected text 'extra' after the class name"},
      {"text after end", "object A: TA\nend x\n", "line 2: unexpected text 'x' after 'end'"},
      {"missing equals", "object A: TA\n  Left 1\nend\n",
       "line 2: expected '=' after the property name 'Left'"},
      {"missing value", "object A: TA\n  Left =\nend\n",
       "line 2: expected a value: a number, a 'string', an identifier or a [set]"},
      {"text after the value", "object A: TA\n  Left = 12px\nend\n",
       "line 2: unexpected text 'px' after the value of 'Left'"},
      {"number too large", "object A: TA\n  Left = 2147483648\nend\n",
       "line 2: the number 2147483648 does not fit in a 32-bit integer"},
      {"lone minus", "object A: TA\n  Left = -x\nend\n", "line 2: expected digits after '-'"},
      {"string not closed", "object A: TA\n  Caption = 'it''s\nend\n",
       "line 2: the string is not closed on this line (a quote inside a string is written '')"},
      {"set not closed", "object A: TA\n  Font.Style = [fsBold\nend\n",
       "line 2: expected ',' or ']' in the set"},
      {"set of numbers", "object A: TA\n  Font.Style = [1]\nend\n",
       "line 2: expected a set member (a letter or '_' followed by letters, digits or '_')"},
      {"property given twice", "object A: TA\n  Left = 1\n  Left = 2\nend\n",
       "line 3: 'Left' of A is already given on line 2"},
      {"property after a child", "object A: TA\n  object B: TB\n  end\n  Left = 1\nend\n",
       "line 4: 'Left' of A comes after a child object; properties go before children"},
      {"invalid UTF-8", "object A: TA\n  Caption = '\xC3('\nend\n",
       "line 2: the line is not valid UTF-8 text"},
      {"overlong UTF-8", "object A: TA\n  Caption = '\xE0\x80\xAF'\nend\n",
       "line 2: the line is not valid UTF-8 text"},
      {"control character", "object A: TA\n  Caption = 'a\0b'\nend\n"s,
       "line 2: the line holds a control character; only tab may appear besides printable "
       "text"},
      {"lone carriage return", "object A: TA\r  Left = 1\nend\n",
       "line 1: the line holds a control character; only tab may appear besides printable "
       "text"},
      {"line starting with a symbol", "object A: TA\n  = 1\nend\n",
       "line 2: a line starts with 'object', 'end' or a property name"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(Outcome(Case.Text), Case.Error);
  }
}

TEST(ParseLayout, RefusesNestingBeyondTheLimit) {
  std::string Allowed, TooDeep;
  for (int Level = 0; Level < MaxLayoutDepth; ++Level)
    Allowed += "object O" + std::to_string(Level) + ": T\n";
  for (int Level = 0; Level < MaxLayoutDepth; ++Level)
    Allowed += "end\n";
  EXPECT_TRUE(std::holds_alternative<TLayoutObject>(ParseLayout(Allowed)));

  for (int Level = 0; Level <= MaxLayoutDepth; ++Level)
    TooDeep += "object O" + std::to_string(Level) + ": T\n";
  EXPECT_EQ(Outcome(TooDeep), "line 33: objects are nested deeper than 32 levels");
}

}  // namespace
