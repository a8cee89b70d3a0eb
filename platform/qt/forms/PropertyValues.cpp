#include "PropertyValues.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "LayoutError.h"

namespace {

struct TNamedColour {
  std::string_view Name;
  QRgb Rgb;
};

// The sixteen fixed colours of the designer's palette.
constexpr std::array<TNamedColour, 16> FixedColours{{
    {"clBlack", qRgb(0, 0, 0)},
    {"clMaroon", qRgb(128, 0, 0)},
    {"clGreen", qRgb(0, 128, 0)},
    {"clOlive", qRgb(128, 128, 0)},
    {"clNavy", qRgb(0, 0, 128)},
    {"clPurple", qRgb(128, 0, 128)},
    {"clTeal", qRgb(0, 128, 128)},
    {"clGray", qRgb(128, 128, 128)},
    {"clSilver", qRgb(192, 192, 192)},
    {"clRed", qRgb(255, 0, 0)},
    {"clLime", qRgb(0, 255, 0)},
    {"clYellow", qRgb(255, 255, 0)},
    {"clBlue", qRgb(0, 0, 255)},
    {"clFuchsia", qRgb(255, 0, 255)},
    {"clAqua", qRgb(0, 255, 255)},
    {"clWhite", qRgb(255, 255, 255)},
}};

struct TSystemColour {
  std::string_view Name;
  QPalette::ColorRole Role;
};

// System colours follow the desktop's palette.
constexpr std::array<TSystemColour, 6> SystemColours{{
    {"clBtnFace", QPalette::Button},
    {"clBtnText", QPalette::ButtonText},
    {"clWindow", QPalette::Base},
    {"clWindowText", QPalette::WindowText},
    {"clHighlight", QPalette::Highlight},
    {"clHighlightText", QPalette::HighlightedText},
}};

constexpr std::array<std::string_view, 8> Charsets{
    "ANSI_CHARSET",    "DEFAULT_CHARSET", "SYMBOL_CHARSET",      "SHIFTJIS_CHARSET",
    "HANGEUL_CHARSET", "GB2312_CHARSET",  "CHINESEBIG5_CHARSET", "OEM_CHARSET"};

// The Traditional Chinese Ming faces of the designer's desktop, and the
// free face shipped by Debian that looks like them.
constexpr std::array<const char*, 4> MingFaces{"細明體", "新細明體", "MingLiU", "PMingLiU"};
constexpr char MingSubstitute[] = "AR PL UMing TW";

// Whether the face is installed, asked of Qt once per face: each question
// is a fontconfig substitution pass, and a layout names its face on the
// form and again on every control with a font of its own. The installed
// faces do not change while the program runs.
bool FaceInstalled(const QString& Face) {
  static std::map<QString, bool> Answers;
  const auto [Where, Added] = Answers.try_emplace(Face, false);
  if (Added)
    Where->second = QFontDatabase::hasFamily(Face);
  return Where->second;
}

}  // namespace

void TPropertyValues::Fail(int Line, const std::string& Sentence) const {
  throw ELayoutError(SourceName + " line " + std::to_string(Line) + ": " + Sentence);
}

void TPropertyValues::FailValue(const TLayoutProperty& Property,
                                const std::string& Sentence) const {
  Fail(Property.Line, "'" + Property.Name + "' of " + Object.Name + " " + Sentence);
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
  const QString Text = QString::fromStdString(String(Property));
  const QList<uint> Codes = Text.toUcs4();
  if (Codes.size() != 1)
    FailValue(Property, "must be a string of one character");
  return static_cast<char32_t>(Codes.front());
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

QColor TPropertyValues::Colour(const TLayoutProperty& Property) const {
  if (Property.Value.Kind == TLayoutValue::TKind::Integer) {
    const int Value = Property.Value.Integer;
    if (Value < 0 || Value > 0xFFFFFF)
      FailValue(Property, "must be a colour name or a number from 0 to 16777215 ($00BBGGRR)");
    return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
  }
  const std::string& Name =
      Expect(Property, TLayoutValue::TKind::Identifier, "must be a colour name or a number").Text;
  for (const TNamedColour& Each : FixedColours) {
    if (Each.Name == Name)
      return QColor(Each.Rgb);
  }
  for (const TSystemColour& Each : SystemColours) {
    if (Each.Name == Name)
      return QGuiApplication::palette().color(Each.Role);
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

void TPropertyValues::Charset(const TLayoutProperty& Property) const {
  const std::string& Name =
      Expect(Property, TLayoutValue::TKind::Identifier, "must be a character set name").Text;
  for (std::string_view Each : Charsets) {
    if (Each == Name)
      return;
  }
  FailValue(Property, "names no known character set: " + Name);
}

void TPropertyValues::FontStyle(const TLayoutProperty& Property, QFont& Font) const {
  const TLayoutValue& Value =
      Expect(Property, TLayoutValue::TKind::Set, "must be a set such as [fsBold]");
  Font.setBold(false);
  Font.setItalic(false);
  Font.setUnderline(false);
  Font.setStrikeOut(false);
  for (const std::string& Item : Value.Items) {
    if (Item == "fsBold")
      Font.setBold(true);
    else if (Item == "fsItalic")
      Font.setItalic(true);
    else if (Item == "fsUnderline")
      Font.setUnderline(true);
    else if (Item == "fsStrikeOut")
      Font.setStrikeOut(true);
    else
      FailValue(Property, "holds no known font style: " + Item);
  }
}

QString LayoutFontFamily(const std::string& Family) {
  QString Face = QString::fromStdString(Family);
  const bool IsMing = std::any_of(MingFaces.begin(), MingFaces.end(), [&](const char* Each) {
    return Face == QString::fromUtf8(Each);
  });
  // Asking for a missing face sends Qt through fontconfig's fallback sort
  // (FcFontSort) for every script of the text before it tries substitutes;
  // asking for the look-alike itself picks the very same face at once.
  if (IsMing && !FaceInstalled(Face))
    return QString::fromUtf8(MingSubstitute);
  return Face;
}
