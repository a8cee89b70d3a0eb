// Reads one layout property's value as the type the property needs (a
// number, a string, a colour, an alignment...), failing with a
// TLayoutError that names the line, the object and the property when the
// value is of the wrong kind or out of range.
//
// It applies nothing to any control; PropertyTable does.
#pragma once

#include <string>

#include "forms/Controls.h"
#include "forms/layout/LayoutParser.h"

class TPropertyValues {
 public:
  explicit TPropertyValues(const TLayoutObject& Object) : Object(Object) {}

  // Throws TLayoutError for the property's line: "'<Property>' of <Object> <Sentence>".
  [[noreturn]] void FailValue(const TLayoutProperty& Property, const std::string& Sentence) const;

  int Integer(const TLayoutProperty& Property) const;
  int AtLeast(const TLayoutProperty& Property, int Minimum) const;
  std::string String(const TLayoutProperty& Property) const;
  // A string of exactly one character, as its code point.
  char32_t Character(const TLayoutProperty& Property) const;
  std::string Identifier(const TLayoutProperty& Property) const;

  // A colour name: the designer's sixteen (clMaroon...) or a system
  // colour (clBtnFace...).
  TColour Colour(const TLayoutProperty& Property) const;
  TAlign Align(const TLayoutProperty& Property) const;
  TCharset Charset(const TLayoutProperty& Property) const;
  // Sets Font's styles from a set ([fsBold, fsItalic, fsUnderline, fsStrikeOut]).
  void FontStyle(const TLayoutProperty& Property, TFont& Font) const;
  bool Boolean(const TLayoutProperty& Property) const;

  const TLayoutObject& Owner() const { return Object; }

 private:
  const TLayoutValue& Expect(const TLayoutProperty& Property, TLayoutValue::TKind Kind,
                             const char* Sentence) const;

  const TLayoutObject& Object;
};
