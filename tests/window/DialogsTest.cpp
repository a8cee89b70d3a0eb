// The message boxes, answered by keys, the close box and clicks while they
// run their own modal loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLabel>
#include <QMessageBox>

#include "Application.h"
#include "Dialogs.h"
#include "ModalBoxes.h"

namespace {

// With no TApplication the title comes from this test program's file name.
const std::string Title = "window_tests";

void ExpectCentred(const TSeenBox& Seen) {
  EXPECT_LE((Seen.Centre - Seen.ScreenCentre).manhattanLength(), 2)
      << Seen.Centre.x() << "," << Seen.Centre.y();
}

struct TWay {
  const char* Name;
  TAnswer Answer;
};

TEST(ShowMessage, ShowsTheTextWithOneOkButtonThatEveryWayCloses) {
  ASSERT_EQ(CurrentApplication(), nullptr);
  for (const TWay& Way :
       std::vector<TWay>{{"Enter", PressEnter}, {"Esc", PressEscape}, {"close box", CloseBox}}) {
    SCOPED_TRACE(Way.Name);
    TModalBoxAnswerer Answerer({Way.Answer});
    ShowMessage("資料庫 shop 已開始備份");
    ASSERT_EQ(Answerer.Seen().size(), 1u);
    const TSeenBox& Seen = Answerer.Seen().front();
    EXPECT_EQ(Seen.Title.toStdString(), Title);
    EXPECT_EQ(Seen.Text.toStdString(), "資料庫 shop 已開始備份");
    EXPECT_EQ(Seen.Icon, QMessageBox::NoIcon);
    EXPECT_EQ(Seen.Buttons, std::vector<QString>{"OK"});
    ExpectCentred(Seen);
  }
}

// A command line in the box stays on one line, as long as it fits the screen.
TEST(ShowMessage, KeepsALongCommandLineWhole) {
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

TEST(AskYesNo, IsTrueOnlyForYes) {
  struct TCase {
    const char* Name;
    TAnswer Answer;
    bool Result;
  };
  const std::vector<TCase> Cases = {
      {"Yes clicked", ClickButton("&Yes"), true},
      {"No clicked", ClickButton("&No"), false},
      {"Enter", PressEnter, false},
      {"Esc", PressEscape, false},
      {"close box", CloseBox, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TModalBoxAnswerer Answerer({Case.Answer});
    EXPECT_EQ(AskYesNo("要備份嗎?"), Case.Result);
    ASSERT_EQ(Answerer.Seen().size(), 1u);
    const TSeenBox& Seen = Answerer.Seen().front();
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
