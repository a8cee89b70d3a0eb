// The message boxes, answered by keys, the close box and clicks while they
// run their own modal loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "Application.h"
#include "Dialogs.h"

namespace {

using TAnswer = std::function<void(QMessageBox&)>;

struct TSeen {
  bool Shown = false;
  bool Answered = false;
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  std::vector<QString> Buttons;
  QString Default;
  QString Escape;
  QPoint Centre;
  QPoint ScreenCentre;
};

QString TextOf(QAbstractButton* Button) { return Button ? Button->text() : QString("<none>"); }

// Looks at the box once it is up (from inside its loop), then answers it.
// Should the answer not close it, it is closed after a while so the test
// fails instead of hanging.
void AnswerNextBox(TSeen& Seen, TAnswer Answer) {
  QTimer::singleShot(0, [&Seen, Answer] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box)
      return;
    Seen.Shown = true;
    Seen.Title = Box->windowTitle();
    Seen.Text = Box->text();
    Seen.Icon = Box->icon();
    for (QAbstractButton* Button : Box->buttons())
      Seen.Buttons.push_back(Button->text());
    Seen.Default = TextOf(Box->defaultButton());
    Seen.Escape = TextOf(Box->escapeButton());
    Seen.Centre = Box->frameGeometry().center();
    Seen.ScreenCentre = Box->screen()->availableGeometry().center();
    Answer(*Box);
    Seen.Answered = true;
  });
  QTimer::singleShot(5000, [] {
    if (QWidget* Stuck = QApplication::activeModalWidget())
      Stuck->close();
  });
}

// With no TApplication the title comes from this test program's file name.
const std::string Title = "window_tests";

void ExpectCentred(const TSeen& Seen) {
  EXPECT_LE((Seen.Centre - Seen.ScreenCentre).manhattanLength(), 2)
      << Seen.Centre.x() << "," << Seen.Centre.y();
}

struct TWay {
  const char* Name;
  TAnswer Answer;
};

const TAnswer PressEscape = [](QMessageBox& Box) { QTest::keyClick(&Box, Qt::Key_Escape); };
const TAnswer PressEnter = [](QMessageBox& Box) { QTest::keyClick(&Box, Qt::Key_Return); };
const TAnswer CloseBox = [](QMessageBox& Box) { Box.close(); };

TEST(ShowMessage, ShowsTheTextWithOneOkButtonThatEveryWayCloses) {
  ASSERT_EQ(CurrentApplication(), nullptr);
  for (const TWay& Way :
       std::vector<TWay>{{"Enter", PressEnter}, {"Esc", PressEscape}, {"close box", CloseBox}}) {
    SCOPED_TRACE(Way.Name);
    TSeen Seen;
    AnswerNextBox(Seen, Way.Answer);
    ShowMessage("資料庫 shop 已開始備份");
    ASSERT_TRUE(Seen.Shown);
    EXPECT_TRUE(Seen.Answered);
    EXPECT_EQ(Seen.Title.toStdString(), Title);
    EXPECT_EQ(Seen.Text.toStdString(), "資料庫 shop 已開始備份");
    EXPECT_EQ(Seen.Icon, QMessageBox::NoIcon);
    EXPECT_EQ(Seen.Buttons, std::vector<QString>{"OK"});
    ExpectCentred(Seen);
  }
}

TEST(AskYesNo, IsTrueOnlyForYes) {
  struct TCase {
    const char* Name;
    TAnswer Answer;
    bool Result;
  };
  const auto Click = [](const char* Caption) {
    return [Caption](QMessageBox& Box) {
      for (QAbstractButton* Button : Box.buttons()) {
        if (Button->text() == Caption)
          QTest::mouseClick(Button, Qt::LeftButton);
      }
    };
  };
  const std::vector<TCase> Cases = {
      {"Yes clicked", Click("&Yes"), true}, {"No clicked", Click("&No"), false},
      {"Enter", PressEnter, false},         {"Esc", PressEscape, false},
      {"close box", CloseBox, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TSeen Seen;
    AnswerNextBox(Seen, Case.Answer);
    EXPECT_EQ(AskYesNo("要備份嗎?"), Case.Result);
    ASSERT_TRUE(Seen.Shown);
    EXPECT_EQ(Seen.Title.toStdString(), Title);
    EXPECT_EQ(Seen.Text.toStdString(), "要備份嗎?");
    EXPECT_EQ(Seen.Icon, QMessageBox::Question);
    EXPECT_EQ(Seen.Buttons, (std::vector<QString>{"&Yes", "&No"}));
    EXPECT_EQ(Seen.Default, "&No");
    EXPECT_EQ(Seen.Escape, "&No");
    ExpectCentred(Seen);
  }
}

}  // namespace
