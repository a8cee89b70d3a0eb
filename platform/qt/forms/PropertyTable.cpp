#include "PropertyTable.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QPalette>
#include <array>
#include <limits>

#include "Controls.h"
#include "Form.h"

namespace {

// Connects Control's event signal (OnClick, OnCreate: each takes the
// sender) to the form's handler named by the property. Handlers are the
// invokable methods or slots declared by the form's own class.
void BindEvent(QWidget& Control, const char* Signal, const TLayoutProperty& Property,
               TPropertyContext& Context) {
  const std::string Handler = Context.Values.Identifier(Property);
  const QMetaObject* ControlMeta = Control.metaObject();
  const QMetaMethod SignalMethod =
      ControlMeta->method(ControlMeta->indexOfSignal(QMetaObject::normalizedSignature(Signal)));
  const QMetaObject* FormMeta = Context.Form.metaObject();
  const QString FormClass = QString::fromLatin1(FormMeta->className());
  const QMetaType SenderType = QMetaType::fromType<TObject*>();
  bool NameFound = false;
  for (int I = TForm::staticMetaObject.methodCount(); I < FormMeta->methodCount(); ++I) {
    const QMetaMethod Method = FormMeta->method(I);
    if (Method.methodType() == QMetaMethod::Signal || Method.name() != Handler.c_str())
      continue;
    NameFound = true;
    if (Method.parameterCount() != 1 || Method.parameterMetaType(0) != SenderType)
      continue;
    if (!QObject::connect(&Control, SignalMethod, &Context.Form, Method))
      Context.Values.FailValue(
          Property, "could not be connected to " + FormClass.toStdString() + "::" + Handler);
    return;
  }
  if (NameFound)
    Context.Values.FailValue(Property, "names " + FormClass.toStdString() + "::" + Handler +
                                           ", which does not take (TObject* Sender)");
  Context.Values.Fail(Property.Line, FormClass.toStdString() + " has no handler '" + Handler + "'");
}

template <class TControl>
TControl& As(QWidget& Control) {
  return static_cast<TControl&>(Control);
}

// Place, size, alignment, visibility and font inheritance: every control has them.
std::vector<TPropertyRule> ControlProperties() {
  return {
      {"Left", [](QWidget& C, const TLayoutProperty& P,
                  TPropertyContext& X) { C.move(X.Values.Integer(P), C.y()); }},
      {"Top", [](QWidget& C, const TLayoutProperty& P,
                 TPropertyContext& X) { C.move(C.x(), X.Values.Integer(P)); }},
      {"Width", [](QWidget& C, const TLayoutProperty& P,
                   TPropertyContext& X) { C.resize(X.Values.AtLeast(P, 0), C.height()); }},
      {"Height", [](QWidget& C, const TLayoutProperty& P,
                    TPropertyContext& X) { C.resize(C.width(), X.Values.AtLeast(P, 0)); }},
      {"Align", [](QWidget&, const TLayoutProperty& P,
                   TPropertyContext& X) { X.Settings.Align = X.Values.Align(P); }},
      {"Visible", [](QWidget& C, const TLayoutProperty& P,
                     TPropertyContext& X) { C.setVisible(X.Values.Boolean(P)); }},
      {"Enabled", [](QWidget& C, const TLayoutProperty& P,
                     TPropertyContext& X) { C.setEnabled(X.Values.Boolean(P)); }},
      {"ParentFont", [](QWidget&, const TLayoutProperty& P,
                        TPropertyContext& X) { X.Settings.ParentFont = X.Values.Boolean(P); }},
  };
}

// The Color and Font.* group, shared by the form and its controls.
std::vector<TPropertyRule> AppearanceProperties() {
  return {
      {"Color", [](QWidget&, const TLayoutProperty& P,
                   TPropertyContext& X) { X.Settings.Colour = X.Values.Colour(P); }},
      {"Font.Charset",
       [](QWidget&, const TLayoutProperty& P, TPropertyContext& X) {
         X.Values.Charset(P);
         X.Settings.FontGiven = true;
       }},
      {"Font.Color", [](QWidget&, const TLayoutProperty& P,
                        TPropertyContext& X) { X.Settings.FontColour = X.Values.Colour(P); }},
      // A negative height is the characters' height in pixels; a positive
      // one includes the internal leading, which Qt's pixel size leaves
      // out, so it is taken as the nearest match.
      {"Font.Height",
       [](QWidget&, const TLayoutProperty& P, TPropertyContext& X) {
         const int Height = X.Values.Integer(P);
         if (Height == 0)
           X.Values.FailValue(P, "must not be 0");
         X.Settings.Font.setPixelSize(Height < 0 ? -Height : Height);
         X.Settings.FontGiven = true;
       }},
      {"Font.Name",
       [](QWidget&, const TLayoutProperty& P, TPropertyContext& X) {
         X.Settings.Font.setFamilies({LayoutFontFamily(X.Values.String(P))});
         X.Settings.FontGiven = true;
       }},
      {"Font.Style",
       [](QWidget&, const TLayoutProperty& P, TPropertyContext& X) {
         X.Values.FontStyle(P, X.Settings.Font);
         X.Settings.FontGiven = true;
       }},
  };
}

// Controls with a window of their own take part in the tab order.
std::vector<TPropertyRule> WindowedProperties() {
  return {
      {"TabOrder", [](QWidget&, const TLayoutProperty& P,
                      TPropertyContext& X) { X.Settings.TabOrder = X.Values.AtLeast(P, 0); }},
      {"TabStop",
       [](QWidget& C, const TLayoutProperty& P, TPropertyContext& X) {
         C.setFocusPolicy(X.Values.Boolean(P) ? Qt::StrongFocus : Qt::ClickFocus);
       }},
  };
}

std::vector<TPropertyRule> Join(std::initializer_list<std::vector<TPropertyRule>> Groups) {
  std::vector<TPropertyRule> All;
  for (const std::vector<TPropertyRule>& Group : Groups)
    All.insert(All.end(), Group.begin(), Group.end());
  return All;
}

template <class TControl>
QWidget* Make(QWidget* Parent) {
  return new TControl(Parent);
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
                {"Left", [](QWidget& C, const TLayoutProperty& P,
                            TPropertyContext& X) { C.move(X.Values.Integer(P), C.y()); }},
                {"Top", [](QWidget& C, const TLayoutProperty& P,
                           TPropertyContext& X) { C.move(C.x(), X.Values.Integer(P)); }},
                // The client area, without frame or title bar.
                {"ClientWidth",
                 [](QWidget& C, const TLayoutProperty& P, TPropertyContext& X) {
                   C.resize(X.Values.AtLeast(P, 1), C.height());
                 }},
                {"ClientHeight",
                 [](QWidget& C, const TLayoutProperty& P, TPropertyContext& X) {
                   C.resize(C.width(), X.Values.AtLeast(P, 1));
                 }},
                {"Caption",
                 [](QWidget& C, const TLayoutProperty& P, TPropertyContext& X) {
                   As<TForm>(C).SetCaption(X.Values.String(P));
                 }},
                // Sizes are Qt logical pixels, which are 96 per inch; Qt's
                // own scaling serves denser screens, so a layout drawn at
                // another density would come out wrong.
                {"PixelsPerInch",
                 [](QWidget&, const TLayoutProperty& P, TPropertyContext& X) {
                   if (X.Values.Integer(P) != 96)
                     X.Values.FailValue(P, "must be 96: sizes are taken as 96-per-inch pixels");
                 }},
                // The designer's text height, kept for its own scaling;
                // nothing here depends on it.
                {"TextHeight", [](QWidget&, const TLayoutProperty& P,
                                  TPropertyContext& X) { X.Values.AtLeast(P, 1); }},
                {"OnCreate", [](QWidget& C, const TLayoutProperty& P,
                                TPropertyContext& X) { BindEvent(C, "OnCreate(TObject*)", P, X); }},
            }}),
  };
}

std::vector<TClassRules> MakeControlClasses() {
  std::vector<TClassRules> Classes;
  Classes.push_back({"TGroupBox", Make<TGroupBox>, true, false,
                     Join({ControlProperties(),
                           AppearanceProperties(),
                           WindowedProperties(),
                           {
                               {"Caption",
                                [](QWidget& C, const TLayoutProperty& P, TPropertyContext& X) {
                                  As<TGroupBox>(C).SetCaption(X.Values.String(P));
                                }},
                           }})});
  Classes.push_back({"TLabel", Make<TLabel>, false, true,
                     Join({ControlProperties(),
                           AppearanceProperties(),
                           {
                               {"Caption",
                                [](QWidget& C, const TLayoutProperty& P, TPropertyContext& X) {
                                  As<TLabel>(C).SetCaption(X.Values.String(P));
                                }},
                               {"AutoSize",
                                [](QWidget&, const TLayoutProperty& P, TPropertyContext& X) {
                                  X.Settings.AutoSize = X.Values.Boolean(P);
                                }},
                           }})});
  Classes.push_back(
      {"TEdit", Make<TEdit>, true, false,
       Join({ControlProperties(),
             AppearanceProperties(),
             WindowedProperties(),
             {
                 {"Text", [](QWidget& C, const TLayoutProperty& P,
                             TPropertyContext& X) { As<TEdit>(C).SetText(X.Values.String(P)); }},
                 {"PasswordChar",
                  [](QWidget& C, const TLayoutProperty& P, TPropertyContext& X) {
                    As<TEdit>(C).SetPasswordChar(X.Values.Character(P));
                  }},
                 {"ReadOnly",
                  [](QWidget& C, const TLayoutProperty& P, TPropertyContext& X) {
                    As<TEdit>(C).setReadOnly(X.Values.Boolean(P));
                  }},
                 {"MaxLength",
                  [](QWidget& C, const TLayoutProperty& P, TPropertyContext& X) {
                    // 0 means no limit, which Qt's 32767 is not.
                    const int Length = X.Values.AtLeast(P, 0);
                    As<TEdit>(C).setMaxLength(Length == 0 ? std::numeric_limits<int>::max()
                                                          : Length);
                  }},
             }})});
  Classes.push_back(
      {"TButton", Make<TButton>, true, false,
       Join({ControlProperties(),
             AppearanceProperties(),
             WindowedProperties(),
             {
                 {"Caption",
                  [](QWidget& C, const TLayoutProperty& P, TPropertyContext& X) {
                    As<TButton>(C).SetCaption(X.Values.String(P));
                  }},
                 {"OnClick", [](QWidget& C, const TLayoutProperty& P,
                                TPropertyContext& X) { BindEvent(C, "OnClick(TObject*)", P, X); }},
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

void FinishControl(QWidget& Control, const TControlSettings& Settings) {
  // ParentFont = True keeps the inherited font and colour whatever the
  // Font.* lines said, as the designer does when it is written last.
  const bool OwnFont = !Settings.ParentFont.value_or(false);
  if (Settings.FontGiven && OwnFont)
    Control.setFont(Settings.Font);
  if (Settings.Colour || (Settings.FontColour && OwnFont)) {
    QPalette Palette = Control.palette();
    if (Settings.FontColour && OwnFont)
      Palette.setColor(Control.foregroundRole(), *Settings.FontColour);
    if (Settings.Colour)
      Palette.setColor(Control.backgroundRole(), *Settings.Colour);
    Control.setPalette(Palette);
    if (Settings.Colour)
      Control.setAutoFillBackground(true);
  }
  if (Settings.AutoSize)
    Control.adjustSize();
  SetAlign(Control, Settings.Align);
}
