// Reads the text of a stored form layout (a ".dfm" file of ours) into a tree
// of objects, each with its name, class, properties and children.
//
// The text, line by line (indentation is free, blank lines are skipped):
//   object <Name>: <Class>      opens an object inside the open one
//   <Name>[.<Name>...] = <Value> a property of the open object, before its children
//   end                         closes the open object
// A value is an integer (-13), a string in single quotes with '' for a quote
// ('it''s', UTF-8 allowed), an identifier (clBtnFace, True) or a set of
// identifiers ([fsBold, fsItalic] or []). Keywords and names are
// case-sensitive ASCII. The text holds exactly one top object.
//
// This is the standard library alone: it knows no control classes and no
// property meanings (that is the builder's job) and reads no files.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "forms/layout/LayoutError.h"

struct TLayoutValue {
  enum class TKind { Integer, String, Identifier, Set };
  TKind Kind = TKind::Integer;
  int Integer = 0;                 // Kind == Integer
  std::string Text;                // Kind == String (unquoted) or Identifier
  std::vector<std::string> Items;  // Kind == Set, in written order
};

struct TLayoutProperty {
  std::string Name;  // dotted names stay whole: "Font.Height"
  TLayoutValue Value;
  int Line = 0;
};

struct TLayoutObject {
  std::string Name;
  std::string ClassName;
  int Line = 0;
  std::vector<TLayoutProperty> Properties;  // in written order
  std::vector<TLayoutObject> Children;      // in written order
};

// Objects may nest this deep and no deeper (the top object is level 1).
inline constexpr int MaxLayoutDepth = 32;

using TLayoutParseResult = std::variant<TLayoutObject, TLayoutError>;

// The tree, or the first rule the text breaks: "line N: <one sentence>".
TLayoutParseResult ParseLayout(std::string_view Text);

// The same inside the layout code: the tree, or TLayoutError thrown.
TLayoutObject ReadLayout(std::string_view Text);
