// The message boxes, answered by keys, the close box and clicks while they
// run their own modal loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "forms/Application.h"
#include "forms/Dialogs.h"
#include "tests/window/ModalBoxes.h"

namespace {

// With no TApplication the title comes from this test program's file name.
const std::string Title = "window_tests";

// Qt puts the style's icons on its standard dialog buttons (a check mark on
// Yes and OK, a cross on No) when the platform's theme asks for them, as
// X's generic theme does and the offscreen one does not. This style asks
// for them, so a box that shows none here shows none under X either.
class TButtonIconsStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override {
    if (Hint == SH_DialogButtonBox_ButtonsHaveIcons)
      return 1;
    return QProxyStyle::styleHint(Hint, Option, Widget, Return);
  }
};

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CurrentApplication(), nullptr);
    QApplication::setStyle(new TButtonIconsStyle);
    QMessageBox Box;
    ASSERT_FALSE(Box.addButton(QMessageBox::Yes)->icon().isNull())
        << "Qt's own Yes button shows no icon: the test would see none either way";
  }
  void TearDown() override { QApplication::setStyle(OriginalStyle); }

  const QString OriginalStyle = QApplication::style()->name();
};

// Answers as Answer does, after noting the text of every button of the box
// that carries an icon.
TAnswer NotingButtonIcons(const TAnswer& Answer, std::vector<std::string>& WithIcon) {
  return [Answer, &WithIcon](QMessageBox& Box) {
    for (const QAbstractButton* Button : Box.buttons()) {
      if (!Button->icon().isNull())
        WithIcon.push_back(Button->text().toStdString());
    }
    Answer(Box);
  };
}

// Answers with Alt and the key of a button's accelerator, as a user does
// without the mouse. Qt takes accelerators in the active window only, and
// shows the button it takes one for as pressed before it clicks it; a key
// that presses no button fails the test and closes the box.
TAnswer PressAlt(Qt::Key Key) {
  return [Key](QMessageBox& Box) {
    Box.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Box));
    QTest::keyClick(&Box, Key, Qt::AltModifier);
    const QList<QAbstractButton*> Buttons = Box.buttons();
    if (std::none_of(Buttons.begin(), Buttons.end(),
                     [](const QAbstractButton* Button) { return Button->isDown(); })) {
      ADD_FAILURE() << "Alt+" << QKeySequence(Key).toString().toStdString() << " pressed no button";
      Box.close();
    }
  };
}

void ExpectCentred(const TSeenBox& Seen) {
  EXPECT_LE((Seen.Centre - Seen.ScreenCentre).manhattanLength(), 2)
      << Seen.Centre.x() << "," << Seen.Centre.y();
}

struct TWay {
  const char* Name;
  TAnswer Answer;
};

TEST_F(Dialogs, ShowMessageShowsTheTextWithOneOkButtonThatEveryWayCloses) {
  for (const TWay& Way :
       std::vector<TWay>{{"Enter", PressEnter}, {"Esc", PressEscape}, {"close box", CloseBox}}) {
    SCOPED_TRACE(Way.Name);
    std::vector<std::string> WithIcon;
    TModalBoxAnswerer Answerer({NotingButtonIcons(Way.Answer, WithIcon)});
    ShowMessage("資料庫 shop 已開始備份");
    ASSERT_EQ(Answerer.Seen().size(), 1u);
    const TSeenBox& Seen = Answerer.Seen().front();
    EXPECT_EQ(Seen.Title.toStdString(), Title);
    EXPECT_EQ(Seen.Text.toStdString(), "資料庫 shop 已開始備份");
    EXPECT_EQ(Seen.Icon, QMessageBox::NoIcon);
    EXPECT_EQ(Seen.Buttons, std::vector<QString>{"OK"});
    EXPECT_EQ(WithIcon, std::vector<std::string>{});
    ExpectCentred(Seen);
  }
}

// A command line in the box stays on one line, as long as it fits the screen.
TEST_F(Dialogs, ShowMessageKeepsALongCommandLineWhole) {
  const QString Command =
      R"(c:\mysql\bin\mysqldump -u backup -p********* -h 127.0.0.1 shop > c:\shop20261222.SQL)";
  int Lines = 0;
  TModalBoxAnswerer Answerer({[&Lines](QMessageBox& Box) {
    const QLabel* Label = Box.findChild<QLabel*>("qt_msgbox_label");
    Lines = Label ? Label->height() / Label->fontMetrics().lineSpacing() : 0;
    Box.close();
  }});
  ShowMessage(Command.toStdString());
  EXPECT_EQ(Lines, 1);
}

// What a long text's box showed: whether it lay within the screen before
// and after its details were opened, and the text the details gave when
// selected whole and copied.
struct TLongBox {
  bool WithinScreen = false;
  bool OpenWithinScreen = false;
  QString Copied;
};

TAnswer ExamineLongBox(TLongBox& Seen) {
  return [&Seen](QMessageBox& Box) {
    const QRect Screen = Box.screen()->availableGeometry();
    Seen.WithinScreen = Screen.contains(Box.frameGeometry());
    for (QAbstractButton* Button : Box.buttons()) {
      if (Box.buttonRole(Button) == QMessageBox::ActionRole)
        QTest::mouseClick(Button, Qt::LeftButton);  // "Show Details..."
    }
    auto* Details = Box.findChild<QTextEdit*>();
    if (Details && Details->isVisible()) {
      Seen.OpenWithinScreen = Screen.contains(Box.frameGeometry());
      QApplication::clipboard()->clear();
      Details->setFocus();
      QTest::keyClick(Details, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(Details, Qt::Key_C, Qt::ControlModifier);
      Seen.Copied = QApplication::clipboard()->text();
    }
    Box.close();
  };
}

// A word wider than the screen (a long password's mask) or more lines than
// it holds: the box stays on the screen and its details hold the whole
// text, to read and to copy.
TEST_F(Dialogs, ShowMessageKeepsALongTextOnTheScreenAndWholeInItsDetails) {
  struct TCase {
    const char* Name;
    std::string Text;
  };
  std::string ManyLines;
  for (int Line = 1; Line <= 2000; ++Line)
    ManyLines += "第 " + std::to_string(Line) + " 行\n";
  const std::vector<TCase> Cases = {
      {"a preview with a 40,000-character mask",
       R"(c:\mysql\bin\mysqldump --routines -u backup -p)" + std::string(40000, '*') +
           R"( -h  shop > c:\shop20270102.SQL)"},
      {"one word of 5,000 letters", std::string(5000, 'x')},
      {"2,000 short lines", ManyLines},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TLongBox Seen;
    TModalBoxAnswerer Answerer({ExamineLongBox(Seen)});
    ShowMessage(Case.Text);
    ASSERT_EQ(Answerer.Seen().size(), 1u);
    EXPECT_TRUE(Seen.WithinScreen);
    EXPECT_TRUE(Seen.OpenWithinScreen);
    EXPECT_EQ(Seen.Copied.toStdString(), Case.Text);
  }
}

TEST_F(Dialogs, AskYesNoIsTrueOnlyForYes) {
  struct TCase {
    const char* Name;
    TAnswer Answer;
    bool Result;
  };
  const std::vector<TCase> Cases = {
      {"Yes clicked", ClickButton("是(&Y)"), true},
      {"Alt+Y", PressAlt(Qt::Key_Y), true},
      {"No clicked", ClickButton("否(&N)"), false},
      {"Alt+N", PressAlt(Qt::Key_N), false},
      {"Enter", PressEnter, false},
      {"Esc", PressEscape, false},
      {"close box", CloseBox, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::vector<std::string> WithIcon;
    TModalBoxAnswerer Answerer({NotingButtonIcons(Case.Answer, WithIcon)});
    EXPECT_EQ(AskYesNo("要備份嗎?"), Case.Result);
    ASSERT_EQ(Answerer.Seen().size(), 1u);
    const TSeenBox& Seen = Answerer.Seen().front();
    EXPECT_EQ(Seen.Title.toStdString(), Title);
    EXPECT_EQ(Seen.Text.toStdString(), "要備份嗎?");
    EXPECT_EQ(Seen.Icon, QMessageBox::Question);
    EXPECT_EQ(Seen.Buttons, (std::vector<QString>{"是(&Y)", "否(&N)"}));
    EXPECT_EQ(Seen.Default, "否(&N)");
    EXPECT_EQ(Seen.Escape, "否(&N)");
    EXPECT_EQ(WithIcon, std::vector<std::string>{});
    ExpectCentred(Seen);
  }
}

}  // namespace
