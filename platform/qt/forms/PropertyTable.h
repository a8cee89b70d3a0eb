// The classes a layout may name and, for each, the properties it may set
// and how each one is applied to the Qt widget.
//
// Properties that depend on one another (the Font.* group, the colours,
// AutoSize, Align, TabOrder) are gathered in TControlSettings while an
// object's properties are read, and applied by FinishControl once all of
// them are known. Creating objects, filling fields and the tab order are
// the builder's job, not this table's.
#pragma once

#include <QColor>
#include <QFont>
#include <optional>
#include <string_view>
#include <vector>

#include "PropertyValues.h"

class TForm;

struct TControlSettings {
  QFont Font;  // starts as the inherited font
  bool FontGiven = false;
  std::optional<bool> ParentFont;
  std::optional<QColor> FontColour;
  std::optional<QColor> Colour;
  bool AutoSize = false;
  TAlign Align = TAlign::alNone;
  std::optional<int> TabOrder;
};

// What a property's applier may use besides the widget.
struct TPropertyContext {
  TForm& Form;
  const TPropertyValues& Values;
  TControlSettings& Settings;
};

using TPropertyApplier = void (*)(QWidget& Control, const TLayoutProperty& Property,
                                  TPropertyContext& Context);

struct TPropertyRule {
  std::string_view Name;
  TPropertyApplier Apply;
};

struct TClassRules {
  std::string_view ClassName;
  // Makes the control inside Parent; null for the form, which exists already.
  QWidget* (*Create)(QWidget* Parent);
  // Whether the control joins the tab order (it owns a window of its own).
  bool Windowed;
  // A label sizes itself to its text unless its AutoSize is False.
  bool AutoSizeByDefault;
  std::vector<TPropertyRule> Properties;

  const TPropertyRule* FindProperty(std::string_view Name) const;
};

// The rules of the control class ClassName, or null when there is none.
const TClassRules* FindControlClass(std::string_view ClassName);

// The rules of the form at the top of every layout, whatever its class name.
const TClassRules& FormRules();

// Applies the gathered settings once all of Control's properties are read.
void FinishControl(QWidget& Control, const TControlSettings& Settings);
