// Building forms from layout text: fields, events, and every way a layout
// can be wrong, on a small form of the tests' own.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <limits>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/qt/QtNative.h"

class TProbeForm : public TForm {
 public:
  TProbeForm() : TForm("", "Probe.dfm") {}

  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;
  TLabel* Label1 = nullptr;

  int Creations = 0;
  bool CompleteAtCreation = false;
  std::vector<TObject*> Clicks;

  void FormCreate(TObject* Sender) {
    ++Creations;
    CompleteAtCreation = Sender == this && Edit1 && Button1 && Button1->Caption() == "Go";
  }
  void Button1Click(TObject* Sender) { Clicks.push_back(Sender); }

  const TPublishedClass& Published() const override {
    static const TPublishedClass Class{
        "TProbeForm",
        {PublishedField("Edit1", &TProbeForm::Edit1),
         PublishedField("Button1", &TProbeForm::Button1),
         PublishedField("Label1", &TProbeForm::Label1),
         PublishedHandler("FormCreate", &TProbeForm::FormCreate),
         PublishedHandler("Button1Click", &TProbeForm::Button1Click)}};
    return Class;
  }
};

namespace {

const std::string ProbeLayout = R"(object Probe: TProbeForm
  ClientWidth = 200
  ClientHeight = 100
  OnCreate = FormCreate
  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 100
    Height = 21
    TabOrder = 1
  end
  object Button1: TButton
    Left = 8
    Top = 40
    Width = 100
    Height = 25
    Caption = 'Go'
    TabOrder = 0
    OnClick = Button1Click
  end
  object Label1: TLabel
    Left = 8
    Top = 72
    Caption = 'Name'
    FocusControl = Edit1
  end
end
)";

std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
  const std::size_t At = Text.find(From);
  EXPECT_NE(At, std::string::npos) << From;
  if (At != std::string::npos)
    Text.replace(At, From.size(), To);
  return Text;
}

TEST(LayoutBuild, FillsFieldsBindsEventsAndRaisesOnCreateOnceComplete) {
  TProbeForm Form;
  ASSERT_TRUE(Form.LoadLayout(ProbeLayout, "Probe.dfm", nullptr));
  EXPECT_EQ(Form.Creations, 1);
  EXPECT_TRUE(Form.CompleteAtCreation);
  EXPECT_EQ(Form.Edit1->Parent(), &Form);
  EXPECT_EQ(NativeWidget(*Form.Edit1)->parentWidget(), NativeWidget(Form));
  EXPECT_EQ(Form.Button1->Bounds(), (TRect{8, 40, 100, 25}));

  Form.Show();
  QWidget* Window = NativeWidget(Form);
  QApplication::setActiveWindow(Window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
  // TabOrder, not the stored order, decides where the focus starts.
  EXPECT_EQ(QApplication::focusWidget(), NativeWidget(*Form.Button1));

  QTest::mouseClick(NativeWidget(*Form.Button1), Qt::LeftButton);
  EXPECT_EQ(Form.Clicks, std::vector<TObject*>{Form.Button1});
  // Not the default button: Enter in the edit presses nothing.
  QTest::keyClick(NativeWidget(*Form.Edit1), Qt::Key_Return);
  EXPECT_EQ(Form.Clicks.size(), 1u);
}

// An edit field has no length limit of its own unless the layout sets one;
// 0 also means none (Qt would cut a paste at 32767 characters).
TEST(LayoutBuild, LimitsAnEditsLengthOnlyWhereTheLayoutSaysSo) {
  struct TCase {
    const char* Name;
    std::string Property;
    int MaxLength;
  };
  const std::vector<TCase> Cases = {
      {"none stored", "", std::numeric_limits<int>::max()},
      {"0 stored", "    MaxLength = 0\n", std::numeric_limits<int>::max()},
      {"8 stored", "    MaxLength = 8\n", 8},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TProbeForm Form;
    ASSERT_TRUE(Form.LoadLayout(
        Replaced(ProbeLayout, "    TabOrder = 1\n", "    TabOrder = 1\n" + Case.Property),
        "Probe.dfm", nullptr));
    EXPECT_EQ(NativeWidget<QLineEdit>(*Form.Edit1)->maxLength(), Case.MaxLength);
  }
}

TEST(LayoutBuild, RefusesAFaultyLayoutNamingLineAndName) {
  struct TCase {
    const char* Name;
    std::string From;
    std::string To;
    std::string Message;
  };
  const std::vector<TCase> Cases = {
      {"unknown property", "    Top = 8\n", "    Top = 8\n    Foo = 1\n",
       "Probe.dfm line 8: TEdit has no property 'Foo'"},
      {"property of another class", "    TabOrder = 1\n", "    TabOrder = 1\n    Caption = 'x'\n",
       "Probe.dfm line 11: TEdit has no property 'Caption'"},
      {"unknown handler", "OnClick = Button1Click", "OnClick = Button9Click",
       "Probe.dfm line 19: TProbeForm has no handler 'Button9Click'"},
      {"a field named as handler", "OnClick = Button1Click", "OnClick = Edit1",
       "Probe.dfm line 19: 'OnClick' of Button1 names the field TProbeForm::Edit1, not a "
       "handler"},
      {"unknown class", "Edit1: TEdit", "Edit1: TMemo",
       "Probe.dfm line 5: unknown control class 'TMemo' for Edit1"},
      {"unknown control", "Edit1: TEdit", "Edit2: TEdit",
       "Probe.dfm line 5: TProbeForm has no published field 'Edit2' for this TEdit"},
      {"a handler is no field", "Edit1: TEdit", "FormCreate: TEdit",
       "Probe.dfm line 5: TProbeForm has no published field 'FormCreate' for this TEdit"},
      {"field of another class", "Edit1: TEdit", "Edit1: TButton",
       "Probe.dfm line 5: TProbeForm declares 'Edit1' as TEdit*, but the layout makes it a "
       "TButton"},
      {"name used twice", "Button1: TButton", "Edit1: TButton",
       "Probe.dfm line 12: the name 'Edit1' is already used on line 5"},
      {"bad value", "    Left = 8\n    Top = 8", "    Left = '8'\n    Top = 8",
       "Probe.dfm line 6: 'Left' of Edit1 must be a number"},
      {"bad colour", "    Top = 8\n", "    Top = 8\n    Color = clPink\n",
       "Probe.dfm line 8: 'Color' of Edit1 names no known colour: clPink"},
      {"tab order taken twice", "    TabOrder = 0\n", "    TabOrder = 1\n",
       "Probe.dfm line 18: TabOrder 1 of Button1 is already taken by Edit1"},
      {"layout of another form", "Probe: TProbeForm", "Probe: TForm1",
       "Probe.dfm line 1: the layout describes a TForm1, but the form is a TProbeForm"},
      {"unreadable text", "Caption = 'Go'", "Caption = 'Go",
       "Probe.dfm line 17: the string is not closed on this line (a quote inside a string is "
       "written '')"},
      {"a label naming no control", "FocusControl = Edit1", "FocusControl = Edit9",
       "Probe.dfm line 25: 'FocusControl' of Label1 names no control of this form: Edit9"},
      {"a label naming what takes no focus", "FocusControl = Edit1", "FocusControl = Label1",
       "Probe.dfm line 25: 'FocusControl' of Label1 names Label1, which is not a control that "
       "takes the focus"},
      {"a label naming a string", "FocusControl = Edit1", "FocusControl = 'Edit1'",
       "Probe.dfm line 25: 'FocusControl' of Label1 must be a name"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TProbeForm Form;
    std::string Error;
    EXPECT_FALSE(Form.LoadLayout(Replaced(ProbeLayout, Case.From, Case.To), "Probe.dfm", &Error));
    EXPECT_EQ(Error, Case.Message);
    EXPECT_EQ(Form.Creations, 0);
    // Nothing half-built stays reachable.
    EXPECT_EQ(Form.Edit1, nullptr);
    EXPECT_EQ(Form.Button1, nullptr);
    EXPECT_EQ(Form.Label1, nullptr);
  }
}

// What a screen reader hears: the edit is named by the label that names it
// (made after it here) and is labelled by it.
TEST(LayoutBuild, ALabelNamesTheControlItNamesForScreenReaders) {
  TProbeForm Form;
  ASSERT_TRUE(Form.LoadLayout(ProbeLayout, "Probe.dfm", nullptr));
  EXPECT_EQ(Form.Label1->FocusControl(), Form.Edit1);
  QWidget* Edit = NativeWidget(*Form.Edit1);
  EXPECT_EQ(NativeWidget<QLabel>(*Form.Label1)->buddy(), Edit);
  QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Edit);
  ASSERT_NE(Accessible, nullptr);
  EXPECT_EQ(Accessible->text(QAccessible::Name), "Name");
  const auto Labels = Accessible->relations(QAccessible::Label);
  ASSERT_EQ(Labels.size(), 1);
  EXPECT_EQ(Labels.front().first->object(), NativeWidget(*Form.Label1));
  // A button is named by its own caption; no label labels it.
  QAccessibleInterface* Button = QAccessible::queryAccessibleInterface(NativeWidget(*Form.Button1));
  ASSERT_NE(Button, nullptr);
  EXPECT_EQ(Button->text(QAccessible::Name), "Go");
  EXPECT_TRUE(Button->relations(QAccessible::Label).empty());
}

// Both systems' accessibility finds a control's label among its siblings.
TEST(LayoutBuild, RefusesALabelNamingAControlInAnotherParent) {
  // The label moves into the button.
  std::string Layout =
      Replaced(ProbeLayout, "    OnClick = Button1Click\n  end\n", "    OnClick = Button1Click\n");
  Layout = Replaced(Layout, "    FocusControl = Edit1\n  end\n",
                    "    FocusControl = Edit1\n    end\n  end\n");
  TProbeForm Form;
  std::string Error;
  EXPECT_FALSE(Form.LoadLayout(Layout, "Probe.dfm", &Error));
  EXPECT_EQ(Error,
            "Probe.dfm line 24: 'FocusControl' of Label1 names Edit1, which is not in the same "
            "parent as Label1");
}

TEST(LayoutBuild, RefusesAFormLeftWithAnEmptyField) {
  const std::string Layout = "object Probe: TProbeForm\n  object Edit1: TEdit\n  end\nend\n";
  TProbeForm Form;
  std::string Error;
  EXPECT_FALSE(Form.LoadLayout(Layout, "Probe.dfm", &Error));
  EXPECT_EQ(Error,
            "Probe.dfm line 1: TProbeForm declares the field 'Button1', but the layout has no "
            "object of that name");
}

}  // namespace
