// The main window as the program builds it: TForm1 from its embedded
// stored layout, on real Qt widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "backup/BackupRequest.h"
#include "datetime/DateTime.h"
#include "forms/qt/QtNative.h"

namespace {

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    StampBefore = MakeDateStamp(Now());
    ASSERT_TRUE(Form.LoadLayout(nullptr));
    StampAfter = MakeDateStamp(Now());
  }

  // The control in the form's published field Name.
  TControl* Control(const std::string& Name) const {
    const TPublishedMember* Field = Form.Published().Find(Name);
    return Field ? Field->Load(Form) : nullptr;
  }
  QWidget* Widget(const std::string& Name) const { return NativeWidget(*Control(Name)); }
  QWidget* FormWidget() const { return NativeWidget(Form); }

  TForm1 Form;
  std::string StampBefore;
  std::string StampAfter;
};

struct TControlRow {
  const char* Name;
  const char* ClassName;
  int Left, Top, Width, Height;
  std::string Caption;  // a label's or button's caption, an edit's text
  bool Maroon;
};

const std::vector<TControlRow> Table = {
    {"Label10", "TLabel", 8, 16, 119, 13, "請輸入要備份的資料庫資訊", false},
    {"Label5", "TLabel", 294, 64, 42, 13, "主機IP", false},
    {"Edit1", "TEdit", 344, 56, 121, 21, "", false},
    {"Label6", "TLabel", 308, 96, 28, 13, "帳號", false},
    {"Edit2", "TEdit", 344, 88, 121, 21, "", false},
    {"Label7", "TLabel", 308, 128, 28, 13, "密碼", false},
    {"Edit3", "TEdit", 344, 120, 121, 21, "", false},
    {"Label8", "TLabel", 294, 160, 42, 13, "資料庫", false},
    {"Edit4", "TEdit", 344, 152, 121, 21, "", false},
    {"Label9", "TLabel", 280, 192, 56, 13, "備份日期", false},
    {"Button2", "TButton", 344, 216, 121, 25, "執行遠端備份", false},
    {"Label1", "TLabel", 16, 272, 252, 13, "如果要執行遠端備份，需在mysql>開權限", true},
    {"Label2", "TLabel", 16, 288, 532, 13,
     "例：mysql> grant all on *.* to username@192.168.1.10 identified by 'password';", false},
    {"Label3", "TLabel", 16, 304, 203, 13, "如果要開一class ip 權限,如下:", true},
    {"Label4", "TLabel", 16, 320, 525, 13,
     "mysql> grant all on *.* to username@\"192.168.1.%\" identified by 'password';", false},
};

std::string CaptionOf(TControl* Control) {
  if (auto* Label = dynamic_cast<TLabel*>(Control))
    return Label->Caption();
  if (auto* Button = dynamic_cast<TButton*>(Control))
    return Button->Caption();
  if (auto* Edit = dynamic_cast<TEdit*>(Control))
    return Edit->Text();
  return "<no caption>";
}

std::string_view ClassOf(TControl* Control) {
  if (dynamic_cast<TLabel*>(Control))
    return TLabel::ClassName;
  if (dynamic_cast<TButton*>(Control))
    return TButton::ClassName;
  if (dynamic_cast<TEdit*>(Control))
    return TEdit::ClassName;
  return "<another class>";
}

TEST_F(MainWindow, FormIsPlacedSizedAndTitledAsStored) {
  EXPECT_EQ(Form.Caption(), "MySQL 資料庫備份");
  EXPECT_EQ(Form.Name(), "Form1");
  QWidget* Window = FormWidget();
  EXPECT_EQ(Window->pos(), QPoint(195, 112));
  EXPECT_EQ(Window->size(), QSize(557, 348));
  EXPECT_EQ(Window->palette().color(QPalette::Window),
            QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(Form.GroupBox1->Parent(), &Form);
  EXPECT_EQ(NativeWidget(*Form.GroupBox1)->parentWidget(), Window);
  EXPECT_EQ(NativeWidget(*Form.GroupBox1)->geometry(), QRect(0, 0, 557, 348));
  EXPECT_EQ(Form.GroupBox1->Caption(), "");

  Form.Show();
  const Qt::WindowFlags Flags = Window->windowFlags();
  EXPECT_TRUE(Flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(Flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(Flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
  EXPECT_EQ(Window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(MainWindow, ControlsMatchTheStoredTable) {
  const QColor WindowText = QApplication::palette().color(QPalette::WindowText);
  for (const TControlRow& Row : Table) {
    SCOPED_TRACE(Row.Name);
    TControl* Found = Control(Row.Name);
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(ClassOf(Found), Row.ClassName);
    EXPECT_EQ(Found->Name(), Row.Name);
    EXPECT_EQ(Found->Parent(), Form.GroupBox1);
    QWidget* Widget = NativeWidget(*Found);
    EXPECT_EQ(Widget->parentWidget(), NativeWidget(*Form.GroupBox1));
    EXPECT_EQ(Widget->pos(), QPoint(Row.Left, Row.Top));
    EXPECT_EQ(CaptionOf(Found), Row.Caption);
    EXPECT_EQ(Widget->font().pixelSize(), 13);
    if (auto* Label = qobject_cast<QLabel*>(Widget)) {
      // Sized to its text in the face actually used, never clipped.
      const QFontMetrics Metrics(Label->font());
      EXPECT_GE(Label->width(), Metrics.horizontalAdvance(Label->text()));
      EXPECT_GE(Label->height(), Metrics.height());
      EXPECT_EQ(Label->palette().color(QPalette::WindowText),
                Row.Maroon ? QColor(128, 0, 0) : WindowText);
      EXPECT_EQ(Label->focusPolicy(), Qt::NoFocus);
    } else {
      EXPECT_EQ(Widget->size(), QSize(Row.Width, Row.Height));
    }
  }
  EXPECT_FALSE(NativeWidget<QPushButton>(*Form.Button2)->isDefault());
  EXPECT_FALSE(NativeWidget<QPushButton>(*Form.Button2)->autoDefault());
}

TEST_F(MainWindow, CaptionsUseAMingFace) {
  for (TLabel* Label : {Form.Label10, Form.Label1}) {
    const QString Family = QFontInfo(NativeWidget(*Label)->font()).family();
    std::cout << Label->Name() << " is drawn in \"" << Family.toStdString() << "\"\n";
    EXPECT_TRUE(Family == "細明體" || Family == "AR PL UMing TW") << Family.toStdString();
  }
}

TEST_F(MainWindow, FieldsStartEmptyButTheDateStamp) {
  for (TEdit* Edit : {Form.Edit1, Form.Edit2, Form.Edit3, Form.Edit4})
    EXPECT_EQ(Edit->Text(), "") << Edit->Name();
  // Either side of midnight is right.
  EXPECT_TRUE(Form.Edit5->Text() == StampBefore || Form.Edit5->Text() == StampAfter)
      << Form.Edit5->Text();
  EXPECT_EQ(Form.Edit5->Text().size(), 8u);
}

TEST_F(MainWindow, TabMovesThroughTheFieldsThenTheButton) {
  Form.Show();
  QApplication::setActiveWindow(FormWidget());
  ASSERT_TRUE(QTest::qWaitForWindowActive(FormWidget()));
  // The focus starts in the first field.
  EXPECT_EQ(QApplication::focusWidget(), NativeWidget(*Form.Edit1));
  const std::vector<TControl*> Chain = {Form.Edit2, Form.Edit3,   Form.Edit4,
                                        Form.Edit5, Form.Button2, Form.Edit1};
  for (TControl* Expected : Chain) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), NativeWidget(*Expected)) << Expected->Name();
  }
}

TEST_F(MainWindow, PasswordShowsOneAsteriskPerTypedCharacter) {
  QTest::keyClicks(NativeWidget(*Form.Edit3), "s3cr#T 9");
  EXPECT_EQ(NativeWidget<QLineEdit>(*Form.Edit3)->displayText(), "********");
  EXPECT_EQ(Form.Edit3->Text(), "s3cr#T 9");
  QTest::keyClicks(NativeWidget(*Form.Edit2), "backup");
  EXPECT_EQ(NativeWidget<QLineEdit>(*Form.Edit2)->displayText(), "backup");
}

TEST_F(MainWindow, ResizingMovesNothingButTheGroupBox) {
  std::map<std::string, QRect> Before;
  for (const TControlRow& Row : Table)
    Before[Row.Name] = Widget(Row.Name)->geometry();
  Form.Show();
  for (const QSize Size : {QSize(800, 600), QSize(300, 200), QSize(557, 348)}) {
    SCOPED_TRACE(Size.width());
    FormWidget()->resize(Size);
    QApplication::processEvents();
    EXPECT_EQ(NativeWidget(*Form.GroupBox1)->geometry(), QRect(QPoint(0, 0), Size));
    for (const auto& [Name, Geometry] : Before)
      EXPECT_EQ(Widget(Name)->geometry(), Geometry) << Name;
  }
}

}  // namespace
