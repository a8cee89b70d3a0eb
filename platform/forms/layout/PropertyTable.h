// The classes a layout may name and, for each, the properties it may set
// and how each one is applied to the control.
//
// Properties that depend on one another (place and size, the Font.* group,
// the colours, Align, TabOrder) are gathered in TControlSettings while an
// object's properties are read, and applied by FinishControl once all of
// them are known. Creating objects, filling fields, the tab order and
// finding the controls that properties name are the builder's job, not
// this table's.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "forms/Controls.h"
#include "forms/layout/PropertyValues.h"

class TForm;

// What a control takes from its parent unless it says otherwise.
struct TInherited {
  TFont Font;  // Name empty: the system's own font
  TColour FontColour{true, TSystemColour::WindowText};
};

struct TControlSettings {
  TRect Bounds;
  TInherited Own;  // starts as the inherited values
  std::optional<bool> ParentFont;
  std::optional<TColour> Colour;
  TAlign Align = TAlign::alNone;
  std::optional<int> TabOrder;
};

// A property that names another control of the form (a label's
// FocusControl), which the layout may make later: the builder applies it
// once every control is made, to the control named there.
struct TControlReference {
  TControl* Control;
  const TLayoutObject* Object;
  const TLayoutProperty* Property;
  void (*Apply)(TControl& Control, TControl& Named);
};

// What a property's applier may use besides the control.
struct TPropertyContext {
  TForm& Form;
  const TPropertyValues& Values;
  TControlSettings& Settings;
  std::vector<TControlReference>& References;
};

using TPropertyApplier = void (*)(TControl& Control, const TLayoutProperty& Property,
                                  TPropertyContext& Context);

struct TPropertyRule {
  std::string_view Name;
  TPropertyApplier Apply;
};

struct TClassRules {
  std::string_view ClassName;
  // Makes the control inside Parent; null for the form, which exists already.
  std::unique_ptr<TControl> (*Create)(TControl& Parent);
  // Whether the control joins the tab order (it owns a window of its own).
  bool Windowed;
  // A label sizes itself to its text.
  bool SizesToText;
  std::vector<TPropertyRule> Properties;

  const TPropertyRule* FindProperty(std::string_view Name) const;
};

// The rules of the control class ClassName, or null when there is none.
const TClassRules* FindControlClass(std::string_view ClassName);

// The rules of the form at the top of every layout, whatever its class name.
const TClassRules& FormRules();

// Applies the gathered settings once all of Control's properties are read,
// and returns what its children inherit.
TInherited FinishControl(TControl& Control, const TClassRules& Rules,
                         const TControlSettings& Settings, const TInherited& Inherited);
