#include "forms/layout/PropertyTable.h"

#include "forms/Form.h"
#include "forms/layout/LayoutError.h"

namespace {

// Sets Control's event (OnClick, OnCreate) to call the form's handler that
// the property names.
void BindEvent(std::function<void(TObject*)>& Event, const TLayoutProperty& Property,
               TPropertyContext& Context) {
  const std::string Handler = Context.Values.Identifier(Property);
  TForm& Form = Context.Form;
  const TPublishedClass& Class = Form.Published();
  const TPublishedMember* Member = Class.Find(Handler);
  const std::string FormClass(Class.ClassName);
  if (!Member)
    FailLayout(Property.Line, FormClass + " has no handler '" + Handler + "'");
  if (Member->IsField())
    Context.Values.FailValue(Property,
                             "names the field " + FormClass + "::" + Handler + ", not a handler");
  Event = [&Form, Call = Member->Call](TObject* Sender) { Call(Form, Sender); };
}

template <class TClass>
TClass& As(TControl& Control) {
  return static_cast<TClass&>(Control);
}

// Place, size, alignment and font inheritance: every control has them.
std::vector<TPropertyRule> ControlProperties() {
  return {
      {"Left", [](TControl&, const TLayoutProperty& P,
                  TPropertyContext& X) { X.Settings.Bounds.Left = X.Values.Integer(P); }},
      {"Top", [](TControl&, const TLayoutProperty& P,
                 TPropertyContext& X) { X.Settings.Bounds.Top = X.Values.Integer(P); }},
      {"Width", [](TControl&, const TLayoutProperty& P,
                   TPropertyContext& X) { X.Settings.Bounds.Width = X.Values.AtLeast(P, 0); }},
      {"Height", [](TControl&, const TLayoutProperty& P,
                    TPropertyContext& X) { X.Settings.Bounds.Height = X.Values.AtLeast(P, 0); }},
      {"Align", [](TControl&, const TLayoutProperty& P,
                   TPropertyContext& X) { X.Settings.Align = X.Values.Align(P); }},
      {"ParentFont", [](TControl&, const TLayoutProperty& P,
                        TPropertyContext& X) { X.Settings.ParentFont = X.Values.Boolean(P); }},
  };
}

// The Color and Font.* group, shared by the form and its controls.
std::vector<TPropertyRule> AppearanceProperties() {
  return {
      {"Color", [](TControl&, const TLayoutProperty& P,
                   TPropertyContext& X) { X.Settings.Colour = X.Values.Colour(P); }},
      {"Font.Charset",
       [](TControl&, const TLayoutProperty& P, TPropertyContext& X) {
         X.Settings.Own.Font.Charset = X.Values.Charset(P);
       }},
      {"Font.Color", [](TControl&, const TLayoutProperty& P,
                        TPropertyContext& X) { X.Settings.Own.FontColour = X.Values.Colour(P); }},
      // Negative: the characters' height in pixels; positive: the cell's,
      // internal leading included.
      {"Font.Height",
       [](TControl&, const TLayoutProperty& P, TPropertyContext& X) {
         const int Height = X.Values.Integer(P);
         if (Height == 0)
           X.Values.FailValue(P, "must not be 0");
         X.Settings.Own.Font.Height = Height;
       }},
      {"Font.Name", [](TControl&, const TLayoutProperty& P,
                       TPropertyContext& X) { X.Settings.Own.Font.Name = X.Values.String(P); }},
      {"Font.Style", [](TControl&, const TLayoutProperty& P,
                        TPropertyContext& X) { X.Values.FontStyle(P, X.Settings.Own.Font); }},
  };
}

// Controls with a window of their own take part in the tab order.
std::vector<TPropertyRule> WindowedProperties() {
  return {
      {"TabOrder", [](TControl&, const TLayoutProperty& P,
                      TPropertyContext& X) { X.Settings.TabOrder = X.Values.AtLeast(P, 0); }},
  };
}

std::vector<TPropertyRule> Join(std::initializer_list<std::vector<TPropertyRule>> Groups) {
  std::vector<TPropertyRule> All;
  for (const std::vector<TPropertyRule>& Group : Groups)
    All.insert(All.end(), Group.begin(), Group.end());
  return All;
}

template <class TClass>
std::unique_ptr<TControl> Make(TControl& Parent) {
  return std::make_unique<TClass>(Parent);
}

TClassRules MakeFormRules() {
  return {
      "TForm",
      nullptr,
      false,
      false,
      Join({AppearanceProperties(),
            {
                // The frame's position on the screen.
                {"Left", [](TControl&, const TLayoutProperty& P,
                            TPropertyContext& X) { X.Settings.Bounds.Left = X.Values.Integer(P); }},
                {"Top", [](TControl&, const TLayoutProperty& P,
                           TPropertyContext& X) { X.Settings.Bounds.Top = X.Values.Integer(P); }},
                // The client area, without frame or title bar.
                {"ClientWidth",
                 [](TControl&, const TLayoutProperty& P, TPropertyContext& X) {
                   X.Settings.Bounds.Width = X.Values.AtLeast(P, 1);
                 }},
                {"ClientHeight",
                 [](TControl&, const TLayoutProperty& P, TPropertyContext& X) {
                   X.Settings.Bounds.Height = X.Values.AtLeast(P, 1);
                 }},
                {"Caption",
                 [](TControl& C, const TLayoutProperty& P, TPropertyContext& X) {
                   As<TForm>(C).SetCaption(X.Values.String(P));
                 }},
                // The density the layout's lengths and font heights were
                // drawn at; the form applies its own and its controls'
                // once every property is read, so its place in the layout
                // does not matter.
                {"PixelsPerInch",
                 [](TControl& C, const TLayoutProperty& P, TPropertyContext& X) {
                   As<TForm>(C).SetPixelsPerInch(X.Values.AtLeast(P, 1));
                 }},
                // The designer's text height, kept for its own scaling;
                // nothing here depends on it.
                {"TextHeight", [](TControl&, const TLayoutProperty& P,
                                  TPropertyContext& X) { X.Values.AtLeast(P, 1); }},
                {"OnCreate", [](TControl& C, const TLayoutProperty& P,
                                TPropertyContext& X) { BindEvent(As<TForm>(C).OnCreate, P, X); }},
            }}),
  };
}

std::vector<TClassRules> MakeControlClasses() {
  std::vector<TClassRules> Classes;
  Classes.push_back({TGroupBox::ClassName, Make<TGroupBox>, true, false,
                     Join({ControlProperties(),
                           AppearanceProperties(),
                           WindowedProperties(),
                           {
                               {"Caption",
                                [](TControl& C, const TLayoutProperty& P, TPropertyContext& X) {
                                  As<TGroupBox>(C).SetCaption(X.Values.String(P));
                                }},
                           }})});
  Classes.push_back(
      {TLabel::ClassName, Make<TLabel>, false, true,
       Join({ControlProperties(),
             AppearanceProperties(),
             {
                 {"Caption",
                  [](TControl& C, const TLayoutProperty& P, TPropertyContext& X) {
                    As<TLabel>(C).SetCaption(X.Values.String(P));
                  }},
                 {"FocusControl",
                  [](TControl& C, const TLayoutProperty& P, TPropertyContext& X) {
                    X.Values.Identifier(P);
                    X.References.push_back(
                        {&C, &X.Values.Owner(), &P, [](TControl& Label, TControl& Named) {
                           As<TLabel>(Label).SetFocusControl(&Named);
                         }});
                  }},
             }})});
  Classes.push_back({TEdit::ClassName, Make<TEdit>, true, false,
                     Join({ControlProperties(),
                           AppearanceProperties(),
                           WindowedProperties(),
                           {
                               {"PasswordChar",
                                [](TControl& C, const TLayoutProperty& P, TPropertyContext& X) {
                                  As<TEdit>(C).SetPasswordChar(X.Values.Character(P));
                                }},
                               {"MaxLength",
                                [](TControl& C, const TLayoutProperty& P, TPropertyContext& X) {
                                  As<TEdit>(C).SetMaxLength(X.Values.AtLeast(P, 0));
                                }},
                           }})});
  Classes.push_back(
      {TButton::ClassName, Make<TButton>, true, false,
       Join({ControlProperties(),
             AppearanceProperties(),
             WindowedProperties(),
             {
                 {"Caption",
                  [](TControl& C, const TLayoutProperty& P, TPropertyContext& X) {
                    As<TButton>(C).SetCaption(X.Values.String(P));
                  }},
                 {"OnClick", [](TControl& C, const TLayoutProperty& P,
                                TPropertyContext& X) { BindEvent(As<TButton>(C).OnClick, P, X); }},
             }})});
  return Classes;
}

}  // namespace

const TPropertyRule* TClassRules::FindProperty(std::string_view Name) const {
  for (const TPropertyRule& Rule : Properties) {
    if (Rule.Name == Name)
      return &Rule;
  }
  return nullptr;
}

const TClassRules* FindControlClass(std::string_view ClassName) {
  static const std::vector<TClassRules> Classes = MakeControlClasses();
  for (const TClassRules& Rules : Classes) {
    if (Rules.ClassName == ClassName)
      return &Rules;
  }
  return nullptr;
}

const TClassRules& FormRules() {
  static const TClassRules Rules = MakeFormRules();
  return Rules;
}

TInherited FinishControl(TControl& Control, const TClassRules& Rules,
                         const TControlSettings& Settings, const TInherited& Inherited) {
  // ParentFont = True keeps the inherited font and colour whatever the
  // Font.* lines said, as the designer does when it is written last.
  const bool OwnFont = !Settings.ParentFont.value_or(false);
  TInherited Effective = OwnFont ? Settings.Own : Inherited;
  // Every control gets its font and colour from here, so a system that
  // passes nothing from parent to child shows the same as one that does.
  if (!Effective.Font.Name.empty() || Effective.Font.Height != 0)
    Control.SetFont(Effective.Font);
  Control.SetFontColour(Effective.FontColour);
  if (Settings.Colour)
    Control.SetColour(*Settings.Colour);
  Control.SetBounds(Settings.Bounds);
  if (Rules.SizesToText)
    Control.AdjustSize();
  Control.SetAlign(Settings.Align);
  return Effective;
}
