#include "forms/layout/LayoutBuilder.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <vector>

#include "forms/Form.h"
#include "forms/layout/LayoutError.h"
#include "forms/layout/LayoutParser.h"
#include "forms/layout/PropertyTable.h"
#include "forms/layout/PropertyValues.h"

namespace {

// A control taking part in the tab order, as the layout gave it.
struct TTabStop {
  TControl* Control;
  const TLayoutObject* Object;
  std::optional<int> TabOrder;
};

int LineOfProperty(const TLayoutObject& Object, std::string_view Name) {
  for (const TLayoutProperty& Property : Object.Properties) {
    if (Property.Name == Name)
      return Property.Line;
  }
  return Object.Line;
}

class TFormBuilder {
 public:
  explicit TFormBuilder(TForm& Form)
      : Form(Form), Published(Form.Published()), FormClass(Published.ClassName) {}

  void Build(const TLayoutObject& Root) {
    if (Root.ClassName != FormClass)
      FailLayout(Root.Line,
                 "the layout describes a " + Root.ClassName + ", but the form is a " + FormClass);
    Form.SetName(Root.Name);
    ClaimName(Root);
    const TInherited Inherited = ApplyProperties(Form, Root, FormRules(), TInherited{});
    for (const TLayoutObject& Child : Root.Children)
      BuildControl(Child, Form, Inherited);
    ApplyReferences();
    CheckEveryFieldFilled(Root);
    ApplyTabOrder();
  }

 private:
  // Object names are unique in the whole layout: each one names a field.
  void ClaimName(const TLayoutObject& Object) {
    const auto [Where, Added] = Names.emplace(Object.Name, Object.Line);
    if (!Added)
      FailLayout(Object.Line, "the name '" + Object.Name + "' is already used on line " +
                                  std::to_string(Where->second));
  }

  void BuildControl(const TLayoutObject& Object, TControl& Parent, const TInherited& Inherited) {
    ClaimName(Object);
    const TClassRules* Rules = FindControlClass(Object.ClassName);
    if (!Rules)
      FailLayout(Object.Line,
                 "unknown control class '" + Object.ClassName + "' for " + Object.Name);
    // The form owns it at once, so a later fault leaves nothing behind.
    TControl& Control = Form.Adopt(Rules->Create(Parent));
    Control.SetName(Object.Name);
    BindField(Object, Control);
    const TInherited Passed = ApplyProperties(Control, Object, *Rules, Inherited);
    for (const TLayoutObject& Child : Object.Children)
      BuildControl(Child, Control, Passed);
  }

  TInherited ApplyProperties(TControl& Control, const TLayoutObject& Object,
                             const TClassRules& Rules, const TInherited& Inherited) {
    const TPropertyValues Values(Object);
    TControlSettings Settings;
    Settings.Bounds = Control.Bounds();
    Settings.Own = Inherited;
    TPropertyContext Context{Form, Values, Settings, References};
    for (const TLayoutProperty& Property : Object.Properties) {
      const TPropertyRule* Rule = Rules.FindProperty(Property.Name);
      if (!Rule)
        FailLayout(Property.Line, Object.ClassName + " has no property '" + Property.Name + "'");
      Rule->Apply(Control, Property, Context);
    }
    if (Rules.Windowed)
      TabStops.push_back({&Control, &Object, Settings.TabOrder});
    return FinishControl(Control, Rules, Settings, Inherited);
  }

  void BindField(const TLayoutObject& Object, TControl& Control) {
    const TPublishedMember* Field = Published.Find(Object.Name);
    if (!Field || !Field->IsField())
      FailLayout(Object.Line, FormClass + " has no published field '" + Object.Name +
                                  "' for this " + Object.ClassName);
    if (!Field->Store(Form, &Control))
      FailLayout(Object.Line, FormClass + " declares '" + Object.Name + "' as " +
                                  std::string(Field->FieldClass) + "*, but the layout makes it a " +
                                  Object.ClassName);
  }

  // A property naming a control (a label's FocusControl) may name one made
  // after it. It must name a control that takes the focus and shares the
  // label's parent: both systems' accessibility looks for a control's
  // label among its siblings.
  void ApplyReferences() const {
    for (const TControlReference& Reference : References) {
      const TPropertyValues Values(*Reference.Object);
      const TLayoutProperty& Property = *Reference.Property;
      const std::string Name = Values.Identifier(Property);
      const auto Stop = std::find_if(TabStops.begin(), TabStops.end(), [&](const TTabStop& Each) {
        return Each.Object->Name == Name;
      });
      if (Stop == TabStops.end() && Names.count(Name))
        Values.FailValue(Property,
                         "names " + Name + ", which is not a control that takes the focus");
      if (Stop == TabStops.end())
        Values.FailValue(Property, "names no control of this form: " + Name);
      if (Stop->Control->Parent() != Reference.Control->Parent())
        Values.FailValue(Property, "names " + Name + ", which is not in the same parent as " +
                                       Reference.Object->Name);
      Reference.Apply(*Reference.Control, *Stop->Control);
    }
  }

  // A field left empty would be a null pointer for the form's code to
  // trip over later; refuse it now.
  void CheckEveryFieldFilled(const TLayoutObject& Root) const {
    for (const TPublishedMember& Member : Published.Members) {
      if (Member.IsField() && !Member.Load(Form))
        FailLayout(Root.Line, FormClass + " declares the field '" + std::string(Member.Name) +
                                  "', but the layout has no object of that name");
    }
  }

  // Within one parent, controls go by TabOrder (those without one after,
  // in stored order); a container's controls follow the container.
  void AppendTabChain(const TControl* Parent, std::vector<TControl*>& Chain) const {
    std::vector<const TTabStop*> Siblings;
    for (const TTabStop& Stop : TabStops) {
      if (Stop.Control->Parent() == Parent)
        Siblings.push_back(&Stop);
    }
    for (std::size_t I = 0; I < Siblings.size(); ++I) {
      for (std::size_t J = 0; J < I; ++J) {
        if (Siblings[I]->TabOrder && Siblings[I]->TabOrder == Siblings[J]->TabOrder)
          FailLayout(LineOfProperty(*Siblings[I]->Object, "TabOrder"),
                     "TabOrder " + std::to_string(*Siblings[I]->TabOrder) + " of " +
                         Siblings[I]->Object->Name + " is already taken by " +
                         Siblings[J]->Object->Name);
      }
    }
    std::stable_sort(Siblings.begin(), Siblings.end(), [](const TTabStop* A, const TTabStop* B) {
      return A->TabOrder.value_or(INT_MAX) < B->TabOrder.value_or(INT_MAX);
    });
    for (const TTabStop* Stop : Siblings) {
      Chain.push_back(Stop->Control);
      AppendTabChain(Stop->Control, Chain);
    }
  }

  void ApplyTabOrder() const {
    std::vector<TControl*> Chain;
    AppendTabChain(&Form, Chain);
    Form.SetTabOrder(Chain);
  }

  TForm& Form;
  const TPublishedClass& Published;
  const std::string FormClass;
  std::map<std::string, int> Names;
  std::vector<TTabStop> TabStops;
  std::vector<TControlReference> References;
};

}  // namespace

void BuildForm(TForm& Form, std::string_view LayoutText) {
  TFormBuilder(Form).Build(ReadLayout(LayoutText));
}
