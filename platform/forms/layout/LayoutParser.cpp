#include "forms/layout/LayoutParser.h"

#include <charconv>
#include <optional>
#include <utility>

namespace {

// Rule: the text is UTF-8, shortest forms only, no surrogates, nothing past
// U+10FFFF. Answers the length of the character starting at Text[0], or 0
// when the bytes there do not form one.
std::size_t Utf8CharacterLength(std::string_view Text) {
  const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
  const unsigned char Lead = Byte(0);
  std::size_t Length = 0;
  char32_t Code = 0;
  if (Lead < 0x80)
    return 1;
  if (Lead >= 0xC2 && Lead <= 0xDF) {
    Length = 2;
    Code = Lead & 0x1F;
  } else if (Lead >= 0xE0 && Lead <= 0xEF) {
    Length = 3;
    Code = Lead & 0x0F;
  } else if (Lead >= 0xF0 && Lead <= 0xF4) {
    Length = 4;
    Code = Lead & 0x07;
  } else {
    return 0;
  }
  if (Text.size() < Length)
    return 0;
  for (std::size_t I = 1; I < Length; ++I) {
    if ((Byte(I) & 0xC0) != 0x80)
      return 0;
    Code = (Code << 6) | (Byte(I) & 0x3F);
  }
  const bool Overlong = (Length == 3 && Code < 0x800) || (Length == 4 && Code < 0x10000);
  const bool Surrogate = Code >= 0xD800 && Code <= 0xDFFF;
  if (Overlong || Surrogate || Code > 0x10FFFF)
    return 0;
  return Length;
}

// Rule: a line holds UTF-8 text and no control character other than tab
// (line ends are already cut off), so no caption can carry a hidden one.
void CheckCharacters(std::string_view Line, int Number) {
  for (std::size_t I = 0; I < Line.size();) {
    const unsigned char Byte = static_cast<unsigned char>(Line[I]);
    if ((Byte < 0x20 && Byte != '\t') || Byte == 0x7F)
      FailLayout(Number,
                 "the line holds a control character; only tab may appear besides printable text");
    const std::size_t Length = Utf8CharacterLength(Line.substr(I));
    if (Length == 0)
      FailLayout(Number, "the line is not valid UTF-8 text");
    I += Length;
  }
}

bool IsSpace(char C) { return C == ' ' || C == '\t'; }
bool IsIdentifierStart(char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}
bool IsIdentifierPart(char C) { return IsIdentifierStart(C) || (C >= '0' && C <= '9'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The characters of one line still to be read, and the line's number for
// a rule they break.
class TLineCursor {
 public:
  TLineCursor(std::string_view Line, int Number) : Rest(Line), Number(Number) {}

  int Line() const { return Number; }
  [[noreturn]] void Fail(std::string Message) const { FailLayout(Number, std::move(Message)); }

  bool AtEnd() const { return Rest.empty(); }
  char Peek() const { return Rest.empty() ? '\0' : Rest.front(); }
  void Skip(std::size_t Count = 1) { Rest.remove_prefix(Count); }
  void SkipSpaces() {
    while (!Rest.empty() && IsSpace(Rest.front()))
      Rest.remove_prefix(1);
  }
  // Takes the leading characters accepted by Accept.
  template <class TPredicate>
  std::string_view TakeWhile(TPredicate Accept) {
    std::size_t Count = 0;
    while (Count < Rest.size() && Accept(Rest[Count]))
      ++Count;
    const std::string_view Taken = Rest.substr(0, Count);
    Rest.remove_prefix(Count);
    return Taken;
  }
  std::string_view Remaining() const { return Rest; }

 private:
  std::string_view Rest;
  int Number;
};

// Rule: an identifier is an ASCII letter or '_' followed by letters, digits
// and '_'. What names the missing thing in the failure message.
std::string ReadIdentifier(TLineCursor& Cursor, const char* What) {
  if (!IsIdentifierStart(Cursor.Peek()))
    Cursor.Fail(std::string("expected ") + What +
                " (a letter or '_' followed by letters, digits or '_')");
  return std::string(Cursor.TakeWhile(IsIdentifierPart));
}

// Rule: a property name is identifiers joined by '.' with no spaces.
std::string ReadPropertyName(TLineCursor& Cursor) {
  std::string Name = ReadIdentifier(Cursor, "a property name");
  while (Cursor.Peek() == '.') {
    Cursor.Skip();
    Name += '.';
    Name += ReadIdentifier(Cursor, "a property name after '.'");
  }
  return Name;
}

// Rule: an integer is an optional '-' and decimal digits, and fits in a
// 32-bit signed integer.
int ReadInteger(TLineCursor& Cursor) {
  std::string Written;
  if (Cursor.Peek() == '-') {
    Cursor.Skip();
    Written = "-";
  }
  const std::string_view Digits = Cursor.TakeWhile(IsDigit);
  if (Digits.empty())
    Cursor.Fail("expected digits after '-'");
  Written += Digits;
  int Value = 0;
  const auto [End, Error] = std::from_chars(Written.data(), Written.data() + Written.size(), Value);
  if (Error != std::errc() || End != Written.data() + Written.size())
    Cursor.Fail("the number " + Written + " does not fit in a 32-bit integer");
  return Value;
}

// Rule: a string is enclosed in single quotes on one line; two quotes in a
// row stand for one quote character.
std::string ReadString(TLineCursor& Cursor) {
  Cursor.Skip();  // the opening quote
  std::string Text;
  for (;;) {
    if (Cursor.AtEnd())
      Cursor.Fail("the string is not closed on this line (a quote inside a string is written '')");
    const char C = Cursor.Peek();
    Cursor.Skip();
    if (C != '\'') {
      Text += C;
      continue;
    }
    if (Cursor.Peek() != '\'')
      return Text;
    Cursor.Skip();
    Text += '\'';
  }
}

// Rule: a set is '[' then identifiers separated by ',' then ']'; it may be
// empty.
std::vector<std::string> ReadSet(TLineCursor& Cursor) {
  Cursor.Skip();  // '['
  std::vector<std::string> Items;
  Cursor.SkipSpaces();
  if (Cursor.Peek() == ']') {
    Cursor.Skip();
    return Items;
  }
  for (;;) {
    Cursor.SkipSpaces();
    Items.push_back(ReadIdentifier(Cursor, "a set member"));
    Cursor.SkipSpaces();
    if (Cursor.Peek() == ']') {
      Cursor.Skip();
      return Items;
    }
    if (Cursor.Peek() != ',')
      Cursor.Fail("expected ',' or ']' in the set");
    Cursor.Skip();
  }
}

TLayoutValue ReadValue(TLineCursor& Cursor) {
  TLayoutValue Value;
  const char C = Cursor.Peek();
  if (C == '-' || IsDigit(C)) {
    Value.Kind = TLayoutValue::TKind::Integer;
    Value.Integer = ReadInteger(Cursor);
  } else if (C == '\'') {
    Value.Kind = TLayoutValue::TKind::String;
    Value.Text = ReadString(Cursor);
  } else if (C == '[') {
    Value.Kind = TLayoutValue::TKind::Set;
    Value.Items = ReadSet(Cursor);
  } else if (IsIdentifierStart(C)) {
    Value.Kind = TLayoutValue::TKind::Identifier;
    Value.Text = ReadIdentifier(Cursor, "a value");
  } else {
    Cursor.Fail("expected a value: a number, a 'string', an identifier or a [set]");
  }
  return Value;
}

// Rule: nothing but spaces follows a complete line.
void ExpectLineEnd(TLineCursor& Cursor, const std::string& After) {
  Cursor.SkipSpaces();
  if (!Cursor.AtEnd())
    Cursor.Fail("unexpected text '" + std::string(Cursor.Remaining()) + "' after " + After);
}

// "object <Name>: <Class>", the keyword already read.
TLayoutObject ReadObjectHeader(TLineCursor& Cursor) {
  TLayoutObject Object;
  Object.Line = Cursor.Line();
  Cursor.SkipSpaces();
  Object.Name = ReadIdentifier(Cursor, "an object name after 'object'");
  Cursor.SkipSpaces();
  if (Cursor.Peek() != ':')
    Cursor.Fail("expected ':' and a class name after the object name '" + Object.Name + "'");
  Cursor.Skip();
  Cursor.SkipSpaces();
  Object.ClassName = ReadIdentifier(Cursor, "a class name after ':'");
  ExpectLineEnd(Cursor, "the class name");
  return Object;
}

// "<Name> = <Value>", the name already read.
TLayoutProperty ReadPropertyRest(TLineCursor& Cursor, std::string Name) {
  Cursor.SkipSpaces();
  if (Cursor.Peek() != '=')
    Cursor.Fail("expected '=' after the property name '" + Name + "'");
  Cursor.Skip();
  Cursor.SkipSpaces();
  TLayoutProperty Property{std::move(Name), ReadValue(Cursor), Cursor.Line()};
  ExpectLineEnd(Cursor, "the value of '" + Property.Name + "'");
  return Property;
}

// Rule: an object names each property once, and all of them before its
// first child, so a child is built on its parent's finished settings.
void AddProperty(TLayoutObject& Object, TLayoutProperty Property) {
  if (!Object.Children.empty())
    FailLayout(Property.Line, "'" + Property.Name + "' of " + Object.Name +
                                  " comes after a child object; properties go before children");
  for (const TLayoutProperty& Existing : Object.Properties) {
    if (Existing.Name == Property.Name)
      FailLayout(Property.Line, "'" + Property.Name + "' of " + Object.Name +
                                    " is already given on line " + std::to_string(Existing.Line));
  }
  Object.Properties.push_back(std::move(Property));
}

// Walks the lines: before the top object, inside an object (the stack of
// open objects), after the top object's end.
class TLayoutReader {
 public:
  void ReadLine(std::string_view Text, int Line) {
    CheckCharacters(Text, Line);
    TLineCursor Cursor(Text, Line);
    Cursor.SkipSpaces();
    if (Cursor.AtEnd())
      return;
    if (Root)
      Cursor.Fail("nothing may follow the end of the top object");
    if (!IsIdentifierStart(Cursor.Peek()))
      Cursor.Fail("a line starts with 'object', 'end' or a property name");
    std::string Word = ReadPropertyName(Cursor);
    if (Word == "object") {
      if (static_cast<int>(Open.size()) >= MaxLayoutDepth)
        Cursor.Fail("objects are nested deeper than " + std::to_string(MaxLayoutDepth) + " levels");
      Open.push_back(ReadObjectHeader(Cursor));
    } else if (Word == "end") {
      ExpectLineEnd(Cursor, "'end'");
      if (Open.empty())
        Cursor.Fail("'end' without an open object");
      Close();
    } else {
      if (Open.empty())
        Cursor.Fail("the layout starts with 'object <Name>: <Class>'");
      AddProperty(Open.back(), ReadPropertyRest(Cursor, std::move(Word)));
    }
  }

  TLayoutObject Finish(int LastLine) {
    if (!Open.empty())
      FailLayout(LastLine, "the object '" + Open.back().Name + "' opened on line " +
                               std::to_string(Open.back().Line) + " has no 'end'");
    if (!Root)
      FailLayout(LastLine, "the layout holds no object");
    return std::move(*Root);
  }

 private:
  void Close() {
    TLayoutObject Done = std::move(Open.back());
    Open.pop_back();
    if (Open.empty())
      Root = std::move(Done);
    else
      Open.back().Children.push_back(std::move(Done));
  }

  std::vector<TLayoutObject> Open;
  std::optional<TLayoutObject> Root;
};

}  // namespace

TLayoutObject ReadLayout(std::string_view Text) {
  // Rule: a UTF-8 byte order mark at the very start is not text.
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (Text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
    Text.remove_prefix(ByteOrderMark.size());

  TLayoutReader Reader;
  int Line = 0;
  while (!Text.empty()) {
    ++Line;
    // Rule: lines end with LF; a CR right before it belongs to the line end.
    const std::size_t End = Text.find('\n');
    std::string_view Current = Text.substr(0, End);
    Text.remove_prefix(End == std::string_view::npos ? Text.size() : End + 1);
    if (!Current.empty() && Current.back() == '\r')
      Current.remove_suffix(1);
    Reader.ReadLine(Current, Line);
  }
  // Empty text still has a first line to name.
  return Reader.Finish(Line == 0 ? 1 : Line);
}

TLayoutParseResult ParseLayout(std::string_view Text) {
  try {
    return ReadLayout(Text);
  } catch (TLayoutError& Fault) {
    return std::move(Fault);
  }
}
