#include "LayoutBuilder.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QVariant>
#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "Form.h"
#include "LayoutError.h"
#include "LayoutParser.h"
#include "PropertyTable.h"

namespace {

// A control taking part in the tab order, as the layout gave it.
struct TTabStop {
  QWidget* Control;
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
  TFormBuilder(TForm& Form, const std::string& SourceName)
      : Form(Form), FormClass(Form.metaObject()->className()), SourceName(SourceName) {}

  void Build(const TLayoutObject& Root) {
    if (Root.ClassName != FormClass)
      Fail(Root.Line,
           "the layout describes a " + Root.ClassName + ", but the form is a " + FormClass);
    Form.setObjectName(QString::fromStdString(Root.Name));
    ClaimName(Root);
    ApplyProperties(Form, Root, FormRules());
    for (const TLayoutObject& Child : Root.Children)
      BuildControl(Child, Form);
    CheckEveryFieldFilled(Root);
    ApplyTabOrder();
  }

 private:
  [[noreturn]] void Fail(int Line, const std::string& Sentence) const {
    throw ELayoutError(SourceName + " line " + std::to_string(Line) + ": " + Sentence);
  }

  // Object names are unique in the whole layout: each one names a field.
  void ClaimName(const TLayoutObject& Object) {
    const auto [Where, Added] = Names.emplace(Object.Name, Object.Line);
    if (!Added)
      Fail(Object.Line, "the name '" + Object.Name + "' is already used on line " +
                            std::to_string(Where->second));
  }

  void BuildControl(const TLayoutObject& Object, QWidget& Parent) {
    ClaimName(Object);
    const TClassRules* Rules = FindControlClass(Object.ClassName);
    if (!Rules)
      Fail(Object.Line, "unknown control class '" + Object.ClassName + "' for " + Object.Name);
    // Parented at once, so a later fault leaves nothing behind the form.
    QWidget* Control = Rules->Create(&Parent);
    Control->setObjectName(QString::fromStdString(Object.Name));
    BindField(Object, *Control);
    ApplyProperties(*Control, Object, *Rules);
    for (const TLayoutObject& Child : Object.Children)
      BuildControl(Child, *Control);
  }

  void ApplyProperties(QWidget& Control, const TLayoutObject& Object, const TClassRules& Rules) {
    const TPropertyValues Values(SourceName, Object);
    TControlSettings Settings;
    Settings.Font = Control.font();
    Settings.AutoSize = Rules.AutoSizeByDefault;
    TPropertyContext Context{Form, Values, Settings};
    for (const TLayoutProperty& Property : Object.Properties) {
      const TPropertyRule* Rule = Rules.FindProperty(Property.Name);
      if (!Rule)
        Fail(Property.Line, Object.ClassName + " has no property '" + Property.Name + "'");
      Rule->Apply(Control, Property, Context);
    }
    FinishControl(Control, Settings);
    if (Rules.Windowed)
      TabStops.push_back({&Control, &Object, Settings.TabOrder});
  }

  // The form's published fields are the properties its own class declares,
  // beyond those of TForm and Qt's widgets.
  static int FirstFieldIndex() { return TForm::staticMetaObject.propertyCount(); }

  void BindField(const TLayoutObject& Object, QWidget& Control) {
    const QMetaObject* Meta = Form.metaObject();
    const int Index = Meta->indexOfProperty(Object.Name.c_str());
    if (Index < FirstFieldIndex())
      Fail(Object.Line, FormClass + " has no published field '" + Object.Name + "' for this " +
                            Object.ClassName);
    const QMetaProperty Field = Meta->property(Index);
    const QMetaObject* FieldClass = Field.metaType().metaObject();
    if (!(Field.metaType().flags() & QMetaType::PointerToQObject) || !FieldClass)
      Fail(Object.Line, FormClass + " field '" + Object.Name + "' is not a control pointer");
    if (!Control.metaObject()->inherits(FieldClass))
      Fail(Object.Line, FormClass + " declares '" + Object.Name + "' as " +
                            FieldClass->className() + "*, but the layout makes it a " +
                            Object.ClassName);
    QVariant Value = QVariant::fromValue(static_cast<QObject*>(&Control));
    if (!Value.convert(Field.metaType()) || !Field.write(&Form, Value))
      Fail(Object.Line, FormClass + " field '" + Object.Name + "' cannot be set");
  }

  // A field left empty would be a null pointer for the form's code to
  // trip over later; refuse it now.
  void CheckEveryFieldFilled(const TLayoutObject& Root) const {
    const QMetaObject* Meta = Form.metaObject();
    for (int I = FirstFieldIndex(); I < Meta->propertyCount(); ++I) {
      const QMetaProperty Field = Meta->property(I);
      if (!(Field.metaType().flags() & QMetaType::PointerToQObject))
        continue;
      if (!Field.read(&Form).value<QObject*>())
        Fail(Root.Line, FormClass + " declares the field '" + Field.name() +
                            "', but the layout has no object of that name");
    }
  }

  // Within one parent, controls go by TabOrder (those without one after,
  // in stored order); a container's controls follow the container.
  void AppendTabChain(QWidget* Parent, std::vector<QWidget*>& Chain) const {
    std::vector<const TTabStop*> Siblings;
    for (const TTabStop& Stop : TabStops) {
      if (Stop.Control->parentWidget() == Parent)
        Siblings.push_back(&Stop);
    }
    for (std::size_t I = 0; I < Siblings.size(); ++I) {
      for (std::size_t J = 0; J < I; ++J) {
        if (Siblings[I]->TabOrder && Siblings[I]->TabOrder == Siblings[J]->TabOrder)
          Fail(LineOfProperty(*Siblings[I]->Object, "TabOrder"),
               "TabOrder " + std::to_string(*Siblings[I]->TabOrder) + " of " +
                   Siblings[I]->Object->Name + " is already taken by " + Siblings[J]->Object->Name);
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
    std::vector<QWidget*> Chain;
    AppendTabChain(&Form, Chain);
    std::erase_if(Chain, [](QWidget* Control) { return !(Control->focusPolicy() & Qt::TabFocus); });
    // Qt 6.4's setTabOrder(A, B) changes nothing while A is the last of the
    // window's chain; a focusable placeholder kept last meanwhile avoids that.
    QWidget Last(&Form);
    Last.setFocusPolicy(Qt::StrongFocus);
    for (std::size_t I = 1; I < Chain.size(); ++I)
      QWidget::setTabOrder(Chain[I - 1], Chain[I]);
  }

  TForm& Form;
  const std::string FormClass;
  const std::string& SourceName;
  std::map<std::string, int> Names;
  std::vector<TTabStop> TabStops;
};

}  // namespace

void BuildForm(TForm& Form, const std::string& LayoutText, const std::string& SourceName) {
  TLayoutParseResult Parsed = ParseLayout(LayoutText);
  if (const auto* Error = std::get_if<TLayoutError>(&Parsed))
    throw ELayoutError(SourceName + " " + Error->Text());
  TFormBuilder(Form, SourceName).Build(std::get<TLayoutObject>(Parsed));
}
