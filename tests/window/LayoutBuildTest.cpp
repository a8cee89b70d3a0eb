// Building forms from layout text: fields, events, and every way a layout
// can be wrong, on a small form of the tests' own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <limits>
#include <string>
#include <vector>

#include "Form.h"
#include "LayoutError.h"

class TProbeForm : public TForm {
  Q_OBJECT
  Q_PROPERTY(TEdit* Edit1 MEMBER Edit1)
  Q_PROPERTY(TButton* Button1 MEMBER Button1)

 public:
  TProbeForm() : TForm(":/forms/Probe.dfm") {}

  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;

  int Creations = 0;
  bool CompleteAtCreation = false;
  std::vector<TObject*> Clicks;

  Q_INVOKABLE void FormCreate(TObject* Sender) {
    ++Creations;
    CompleteAtCreation = Sender == this && Edit1 && Button1 && Button1->Caption() == "Go";
  }
  Q_INVOKABLE void Button1Click(TObject* Sender) { Clicks.push_back(Sender); }
  Q_INVOKABLE void Resized(int) {}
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
  Form.LoadLayout(ProbeLayout, "Probe.dfm");
  EXPECT_EQ(Form.Creations, 1);
  EXPECT_TRUE(Form.CompleteAtCreation);
  EXPECT_EQ(Form.Edit1->parentWidget(), &Form);
  EXPECT_EQ(Form.Button1->geometry(), QRect(8, 40, 100, 25));

  Form.show();
  QApplication::setActiveWindow(&Form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  // TabOrder, not the stored order, decides where the focus starts.
  EXPECT_EQ(QApplication::focusWidget(), Form.Button1);

  QTest::mouseClick(Form.Button1, Qt::LeftButton);
  EXPECT_EQ(Form.Clicks, std::vector<TObject*>{Form.Button1});
  // Not the default button: Enter in the edit presses nothing.
  QTest::keyClick(Form.Edit1, Qt::Key_Return);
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
    Form.LoadLayout(
        Replaced(ProbeLayout, "    TabOrder = 1\n", "    TabOrder = 1\n" + Case.Property),
        "Probe.dfm");
    EXPECT_EQ(Form.Edit1->maxLength(), Case.MaxLength);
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
      {"handler of the wrong kind", "OnClick = Button1Click", "OnClick = Resized",
       "Probe.dfm line 19: 'OnClick' of Button1 names TProbeForm::Resized, which does not take "
       "(TObject* Sender)"},
      {"unknown class", "Edit1: TEdit", "Edit1: TMemo",
       "Probe.dfm line 5: unknown control class 'TMemo' for Edit1"},
      {"unknown control", "Edit1: TEdit", "Edit2: TEdit",
       "Probe.dfm line 5: TProbeForm has no published field 'Edit2' for this TEdit"},
      {"a widget property is no field", "Edit1: TEdit", "enabled: TEdit",
       "Probe.dfm line 5: TProbeForm has no published field 'enabled' for this TEdit"},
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
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TProbeForm Form;
    try {
      Form.LoadLayout(Replaced(ProbeLayout, Case.From, Case.To), "Probe.dfm");
      ADD_FAILURE() << "built without complaint";
    } catch (const ELayoutError& Error) {
      EXPECT_EQ(Error.what(), Case.Message);
    }
    EXPECT_EQ(Form.Creations, 0);
  }
}

TEST(LayoutBuild, RefusesAFormLeftWithAnEmptyField) {
  const std::string Layout = "object Probe: TProbeForm\n  object Edit1: TEdit\n  end\nend\n";
  TProbeForm Form;
  try {
    Form.LoadLayout(Layout, "Probe.dfm");
    ADD_FAILURE() << "built without complaint";
  } catch (const ELayoutError& Error) {
    EXPECT_STREQ(Error.what(),
                 "Probe.dfm line 1: TProbeForm declares the field 'Button1', but the layout has "
                 "no object of that name");
  }
}

TEST(LayoutBuild, RefusesAMissingLayoutResource) {
  TProbeForm Form;
  try {
    Form.LoadLayout();
    ADD_FAILURE() << "built without complaint";
  } catch (const ELayoutError& Error) {
    EXPECT_STREQ(Error.what(),
                 "Probe.dfm: the layout :/forms/Probe.dfm is not among the program's resources");
  }
}

}  // namespace

#include "LayoutBuildTest.moc"
