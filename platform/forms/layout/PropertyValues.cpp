#include "forms/layout/PropertyValues.h"

#include <array>
#include <optional>
#include <string_view>

#include "forms/layout/LayoutError.h"

namespace {

struct TNamedColour {
  std::string_view Name;
  TColour Colour;
};

constexpr TColour Fixed(unsigned char Red, unsigned char Green, unsigned char Blue) {
  return {false, TSystemColour::WindowText, Red, Green, Blue};
}
constexpr TColour System(TSystemColour Colour) { return {true, Colour, 0, 0, 0}; }

// The sixteen fixed colours of the designer's palette, and the desktop's
// colours, which follow its scheme.
constexpr std::array<TNamedColour, 22> Colours{{
    {"clBlack", Fixed(0, 0, 0)},
    {"clMaroon", Fixed(128, 0, 0)},
    {"clGreen", Fixed(0, 128, 0)},
    {"clOlive", Fixed(128, 128, 0)},
    {"clNavy", Fixed(0, 0, 128)},
    {"clPurple", Fixed(128, 0, 128)},
    {"clTeal", Fixed(0, 128, 128)},
    {"clGray", Fixed(128, 128, 128)},
    {"clSilver", Fixed(192, 192, 192)},
    {"clRed", Fixed(255, 0, 0)},
    {"clLime", Fixed(0, 255, 0)},
    {"clYellow", Fixed(255, 255, 0)},
    {"clBlue", Fixed(0, 0, 255)},
    {"clFuchsia", Fixed(255, 0, 255)},
    {"clAqua", Fixed(0, 255, 255)},
    {"clWhite", Fixed(255, 255, 255)},
    {"clBtnFace", System(TSystemColour::BtnFace)},
    {"clBtnText", System(TSystemColour::BtnText)},
    {"clWindow", System(TSystemColour::Window)},
    {"clWindowText", System(TSystemColour::WindowText)},
    {"clHighlight", System(TSystemColour::Highlight)},
    {"clHighlightText", System(TSystemColour::HighlightText)},
}};

struct TNamedCharset {
  std::string_view Name;
  TCharset Charset;
};

constexpr std::array<TNamedCharset, 8> Charsets{{
    {"ANSI_CHARSET", TCharset::Ansi},
    {"DEFAULT_CHARSET", TCharset::Default},
    {"SYMBOL_CHARSET", TCharset::Symbol},
    {"SHIFTJIS_CHARSET", TCharset::ShiftJis},
    {"HANGEUL_CHARSET", TCharset::Hangeul},
    {"GB2312_CHARSET", TCharset::Gb2312},
    {"CHINESEBIG5_CHARSET", TCharset::ChineseBig5},
    {"OEM_CHARSET", TCharset::Oem},
}};

// The code points of UTF-8 text, or nothing when it is not UTF-8.
[[nodiscard]] std::optional<std::u32string> CodePoints(std::string_view Text) {
  std::u32string Points;
  for (std::size_t I = 0; I < Text.size();) {
    const auto Lead = static_cast<unsigned char>(Text[I]);
    const int Length = Lead < 0x80         ? 1
                       : (Lead >> 5) == 6  ? 2
                       : (Lead >> 4) == 14 ? 3
                       : (Lead >> 3) == 30 ? 4
                                           : 0;
    if (Length == 0 || I + Length > Text.size())
      return std::nullopt;
    char32_t Point = Length == 1 ? Lead : Lead & (0x7F >> Length);
    for (int K = 1; K < Length; ++K) {
      const auto Next = static_cast<unsigned char>(Text[I + K]);
      if ((Next >> 6) != 2)
        return std::nullopt;
      Point = (Point << 6) | (Next & 0x3F);
    }
    Points.push_back(Point);
    I += Length;
  }
  return Points;
}

}  // namespace

void TPropertyValues::FailValue(const TLayoutProperty& Property,
                                const std::string& Sentence) const {
  FailLayout(Property.Line, "'" + Property.Name + "' of " + Object.Name + " " + Sentence);
}

const TLayoutValue& TPropertyValues::Expect(const TLayoutProperty& Property,
                                            TLayoutValue::TKind Kind, const char* Sentence) const {
  if (Property.Value.Kind != Kind)
    FailValue(Property, Sentence);
  return Property.Value;
}

int TPropertyValues::Integer(const TLayoutProperty& Property) const {
  return Expect(Property, TLayoutValue::TKind::Integer, "must be a number").Integer;
}

int TPropertyValues::AtLeast(const TLayoutProperty& Property, int Minimum) const {
  const int Value = Integer(Property);
  if (Value < Minimum)
    FailValue(Property, "must be at least " + std::to_string(Minimum));
  return Value;
}

std::string TPropertyValues::String(const TLayoutProperty& Property) const {
  return Expect(Property, TLayoutValue::TKind::String, "must be a 'string'").Text;
}

char32_t TPropertyValues::Character(const TLayoutProperty& Property) const {
  const std::optional<std::u32string> Points = CodePoints(String(Property));
  if (!Points || Points->size() != 1)
    FailValue(Property, "must be a string of one character");
  return Points->front();
}

std::string TPropertyValues::Identifier(const TLayoutProperty& Property) const {
  return Expect(Property, TLayoutValue::TKind::Identifier, "must be a name").Text;
}

bool TPropertyValues::Boolean(const TLayoutProperty& Property) const {
  const std::string& Name =
      Expect(Property, TLayoutValue::TKind::Identifier, "must be True or False").Text;
  if (Name == "True")
    return true;
  if (Name != "False")
    FailValue(Property, "must be True or False, not " + Name);
  return false;
}

TColour TPropertyValues::Colour(const TLayoutProperty& Property) const {
  const std::string& Name =
      Expect(Property, TLayoutValue::TKind::Identifier, "must be a colour name").Text;
  for (const TNamedColour& Each : Colours) {
    if (Each.Name == Name)
      return Each.Colour;
  }
  FailValue(Property, "names no known colour: " + Name);
}

TAlign TPropertyValues::Align(const TLayoutProperty& Property) const {
  const std::string& Name =
      Expect(Property, TLayoutValue::TKind::Identifier, "must be alNone or alClient").Text;
  if (Name == "alNone")
    return TAlign::alNone;
  if (Name == "alClient")
    return TAlign::alClient;
  FailValue(Property, "must be alNone or alClient, not " + Name);
}

TCharset TPropertyValues::Charset(const TLayoutProperty& Property) const {
  const std::string& Name =
      Expect(Property, TLayoutValue::TKind::Identifier, "must be a character set name").Text;
  for (const TNamedCharset& Each : Charsets) {
    if (Each.Name == Name)
      return Each.Charset;
  }
  FailValue(Property, "names no known character set: " + Name);
}

void TPropertyValues::FontStyle(const TLayoutProperty& Property, TFont& Font) const {
  const TLayoutValue& Value =
      Expect(Property, TLayoutValue::TKind::Set, "must be a set such as [fsBold]");
  Font.Bold = Font.Italic = Font.Underline = Font.StrikeOut = false;
  for (const std::string& Item : Value.Items) {
    if (Item == "fsBold")
      Font.Bold = true;
    else if (Item == "fsItalic")
      Font.Italic = true;
    else if (Item == "fsUnderline")
      Font.Underline = true;
    else if (Item == "fsStrikeOut")
      Font.StrikeOut = true;
    else
      FailValue(Property, "holds no known font style: " + Item);
  }
}
