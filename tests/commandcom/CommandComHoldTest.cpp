// command.com in a window of its own (--hold-on-error): a failed
// command waits for Enter under a note; a successful one ends at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/commandcom/CommandComFixture.h"
#include "tests/common/ProcessState.h"

namespace {

const char* const HoldNote =
    "命令失敗 (結束代碼 3)。按 Enter 關閉此視窗。\n"
    "The command failed (exit code 3). Press Enter to close this window.\n";

// In a window of its own a failed command waits for Enter, so its error
// stays readable; a successful one closes at once. Waiting is seen as it
// happens: the note is out and command.com sleeps reading its input.
TEST_F(CommandComTest, HoldsOnErrorUntilEnter) {
  TChildProcess Failing(Spec(HandOver("/c status 3", true), {}));
  EXPECT_TRUE(Failing.ReadErrorUntil([](const std::string& Err) { return Err == HoldNote; }));
  EXPECT_TRUE(WaitUntilSleepsReading(Failing.Id(), STDIN_FILENO));
  Failing.Write("\n");
  const TProcessResult Failed = Failing.Finish();
  EXPECT_EQ(Failed.Status, 3);
  EXPECT_EQ(Failed.Err, HoldNote);

  // Its input stays open: only ending by itself lets it go.
  TChildProcess Succeeding(Spec(HandOver("/c status 0", true), {}));
  const pid_t Id = Succeeding.Id();
  ASSERT_TRUE(WaitUntil([&] { return HasEnded(Id) || SleepsReading(Id, STDIN_FILENO); },
                        std::chrono::seconds(20)));
  EXPECT_TRUE(HasEnded(Id)) << "it waits for Enter";
  const TProcessResult Succeeded = Succeeding.Finish();
  EXPECT_EQ(Succeeded.Status, 0);
  EXPECT_EQ(Succeeded.Err, "");
}

// The note says what became of the file the command was to replace, and
// where a file on drive C: is on this system.
TEST_F(CommandComTest, TellsWhetherTheEarlierFileWasKept) {
  struct TNoteCase {
    const char* Name;
    const char* Parameters;
    std::string Err;
  };
  const std::string NewSql = std::filesystem::canonical(DriveC).string() + "/new.sql";
  const std::vector<TNoteCase> NoteCases = {
      {"an earlier file of that name", "/c status 3 > old.txt",
       "命令失敗 (結束代碼 3)。原有的 old.txt 已保留。按 Enter 關閉此視窗。\n"
       "The command failed (exit code 3). The earlier old.txt was kept. "
       "Press Enter to close this window.\n"},
      {"no earlier file", R"(/c status 3 > c:\new.sql)",
       "命令失敗 (結束代碼 3)。沒有寫入 c:\\new.sql (" + NewSql +
           ")。按 Enter 關閉此視窗。\n"
           "The command failed (exit code 3). Nothing was written to c:\\new.sql (" +
           NewSql + "). Press Enter to close this window.\n"},
      {"the program is not found", "/c nosuch > old.txt",
       "錯誤的命令或檔案名稱：nosuch\nBad command or file name: nosuch\n"
       "命令失敗 (結束代碼 1)。原有的 old.txt 已保留。按 Enter 關閉此視窗。\n"
       "The command failed (exit code 1). The earlier old.txt was kept. "
       "Press Enter to close this window.\n"},
      {">> names no file to replace", "/c status 3 >> old.txt",
       "命令失敗 (結束代碼 3)。按 Enter 關閉此視窗。\n"
       "The command failed (exit code 3). Press Enter to close this window.\n"},
  };
  for (const TNoteCase& Case : NoteCases) {
    SCOPED_TRACE(Case.Name);
    const TProcessResult Result = Run(Case.Parameters, "\n", true);
    EXPECT_EQ(Result.Err, Case.Err);
    EXPECT_EQ(AllFiles(), Baseline);
  }
}

TEST_F(CommandComTest, HoldsOnInterpreterErrorsAndEndsAtEndOfInput) {
  const TProcessResult Result = Run("/c nosuch", "", true);
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err,
            "錯誤的命令或檔案名稱：nosuch\nBad command or file name: nosuch\n"
            "命令失敗 (結束代碼 1)。按 Enter 關閉此視窗。\n"
            "The command failed (exit code 1). Press Enter to close this window.\n");
  // Without the switch nothing waits and no note is printed.
  EXPECT_EQ(Run("/c status 3").Err, "");
}

}  // namespace
