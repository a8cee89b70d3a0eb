// The progress line's rules, driven tick by tick: a pipe stands for the
// terminal and a scratch file for the output.
#include "commandcom/posix/TerminalWrite.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/commandcom/TestProcess.h"

namespace {

class ProgressLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe2(Terminal, O_NONBLOCK), 0);
    Output = open((Scratch.Path() + "/out").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(Output, 0);
  }
  void TearDown() override {
    close(Terminal[0]);
    close(Terminal[1]);
    close(Output);
  }
  void Grow(std::size_t Bytes) {
    const std::string Data(Bytes, 'x');
    ASSERT_EQ(write(Output, Data.data(), Data.size()), static_cast<ssize_t>(Data.size()));
  }
  // What has reached the terminal since the last call.
  std::string Shown() {
    std::string Text;
    char Buffer[4096];
    ssize_t Got;
    while ((Got = read(Terminal[0], Buffer, sizeof Buffer)) > 0)
      Text.append(Buffer, static_cast<std::size_t>(Got));
    return Text;
  }

  TScratchFolder Scratch;
  int Terminal[2] = {-1, -1};
  int Output = -1;
};

TEST(ProgressLineText, ShowsMegabytesAndSeconds) {
  EXPECT_EQ(TProgressLine::Text(52'300'000, std::chrono::seconds(12)),
            "已寫入 52.3 MB，12 秒 52.3 MB written in 12 s");
  EXPECT_EQ(TProgressLine::Text(1, std::chrono::seconds(0)),
            "已寫入 0.0 MB，0 秒 0.0 MB written in 0 s");
  EXPECT_EQ(TProgressLine::Text(210'000'000'000, std::chrono::seconds(3600)),
            "已寫入 210000.0 MB，3600 秒 210000.0 MB written in 3600 s");
}

TEST(ProgressLineText, NamesTheProgramWaitedForByItsFileName) {
  struct TCase {
    const char* Name;
    const char* Program;
    long long Seconds;
    const char* Text;
  };
  const std::vector<TCase> Cases = {
      {"a DOS path", R"(c:\mysql\bin\mysqldump)", 12,
       "等待 mysqldump 回應…12 秒 Waiting for mysqldump to respond… 12 s"},
      {"a bare name", "mysqldump.exe", 1,
       "等待 mysqldump.exe 回應…1 秒 Waiting for mysqldump.exe to respond… 1 s"},
      {"a POSIX path", "/usr/bin/mariadb-dump", 3600,
       "等待 mariadb-dump 回應…3600 秒 Waiting for mariadb-dump to respond… 3600 s"},
      {"a drive and a name", "c:dump", 2, "等待 dump 回應…2 秒 Waiting for dump to respond… 2 s"},
      {"forward slashes in a DOS path", "c:/tools/商店備份", 5,
       "等待 商店備份 回應…5 秒 Waiting for 商店備份 to respond… 5 s"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(TProgressLine::WaitingText(Case.Program, std::chrono::seconds(Case.Seconds)),
              Case.Text);
  }
}

// Silent for its first second, then the wait with its seconds; after ten
// seconds of it, once, what closing the window does, on two lines of their
// own above the line, which goes on below them; then, from the first byte
// on, the size, each drawn over the last.
TEST_F(ProgressLineTest, ShowsTheWaitUntilTheFirstByteThenTheSize) {
  using std::chrono::milliseconds;
  const std::string Waiting = "等待 mysqldump 回應…";
  const std::string Hint =
      "關閉此視窗就會停止備份，同名的原有檔案保持不變。\n"
      "Closing this window stops the backup and leaves any earlier file as it was.\n";
  TProgressLine Progress =
      ProgressLineOn(Output, 0, Terminal[1], true, R"(c:\mysql\bin\mysqldump)");
  const auto Start = Progress.Started();
  struct TTick {
    const char* Name;
    milliseconds After;
    std::size_t Grown;  // bytes the output has grown by before the tick
    std::string Shown;
  };
  const std::vector<TTick> Ticks = {
      {"before a second", milliseconds(999), 0, ""},
      {"at a second", milliseconds(1000), 0,
       "\r" + Waiting + "1 秒 Waiting for mysqldump to respond… 1 s\033[K"},
      {"just before ten seconds", milliseconds(9999), 0,
       "\r" + Waiting + "9 秒 Waiting for mysqldump to respond… 9 s\033[K"},
      {"at ten seconds", milliseconds(10'000), 0,
       "\r\033[K" + Hint + "\r" + Waiting + "10 秒 Waiting for mysqldump to respond… 10 s\033[K"},
      {"the hint only once", milliseconds(12'500), 0,
       "\r" + Waiting + "12 秒 Waiting for mysqldump to respond… 12 s\033[K"},
      {"the first byte", milliseconds(13'000), 1,
       "\r已寫入 0.0 MB，13 秒 0.0 MB written in 13 s\033[K"},
  };
  for (const TTick& Tick : Ticks) {
    SCOPED_TRACE(Tick.Name);
    Grow(Tick.Grown);
    Progress.Tick(false, Start + Tick.After);
    EXPECT_EQ(Shown(), Tick.Shown);
  }
  Progress.Erase();
  EXPECT_EQ(Shown(), "\r\033[K");
  Progress.Erase();
  EXPECT_EQ(Shown(), "");
}

// A wait first drawn after ten seconds (the password was typed slowly)
// gets the hint at once; a line the program has not finished keeps even
// the hint off the screen until it ends.
TEST_F(ProgressLineTest, GivesTheHintOnlyAtALinesStart) {
  TProgressLine Progress = ProgressLineOn(Output, 0, Terminal[1], true, "mysqldump");
  const auto Later = Progress.Started() + std::chrono::seconds(15);
  Progress.Relay("Enter password: ", 16);
  Progress.Tick(false, Later);
  EXPECT_EQ(Shown(), "Enter password: ");
  Progress.Relay("\n", 1);
  Progress.Tick(false, Later);
  EXPECT_EQ(Shown(),
            "\n關閉此視窗就會停止備份，同名的原有檔案保持不變。\n"
            "Closing this window stops the backup and leaves any earlier file as it was.\n"
            "\r等待 mysqldump 回應…15 秒 Waiting for mysqldump to respond… 15 s\033[K");
}

// A password prompt is never drawn over while it waits for the answer,
// whether the program wrote it to the terminal itself, which then hides the
// typing, or to its error output, which the line relays. The size does not
// depend on it: the file grows only after the answer.
TEST_F(ProgressLineTest, LeavesAPasswordPromptAlone) {
  TProgressLine Progress = ProgressLineOn(Output, 0, Terminal[1], true, "mysqldump");
  const auto Later = Progress.Started() + std::chrono::seconds(5);
  Progress.Tick(true, Later);
  EXPECT_EQ(Shown(), "");
  Progress.Relay("Enter password: ", 16);
  Progress.Tick(false, Later);
  EXPECT_EQ(Shown(), "Enter password: ");
  Progress.Relay("\n", 1);
  Progress.Tick(false, Later);
  EXPECT_EQ(Shown(), "\n\r等待 mysqldump 回應…5 秒 Waiting for mysqldump to respond… 5 s\033[K");
  Grow(2'000'000);
  Progress.Tick(true, Later);
  EXPECT_EQ(Shown(), "\r已寫入 2.0 MB，5 秒 2.0 MB written in 5 s\033[K");
}

// ">>" counts only what the program adds to the file.
TEST_F(ProgressLineTest, CountsFromWhereAnAppendStarted) {
  Grow(5'000'000);
  TProgressLine Progress = ProgressLineOn(Output, 5'000'000, Terminal[1], true, "writer");
  Progress.Tick();
  EXPECT_EQ(Shown(), "");
  Grow(300'000);
  Progress.Tick();
  EXPECT_EQ(Shown(), "\r已寫入 0.3 MB，0 秒 0.3 MB written in 0 s\033[K");
}

// The program's own output is relayed with the line taken off first; a
// line it has not finished (a password prompt) is never drawn over.
TEST_F(ProgressLineTest, KeepsOutOfTheProgramsOwnLines) {
  TProgressLine Progress = ProgressLineOn(Output, 0, Terminal[1], true, "writer");
  Grow(1'000'000);
  Progress.Tick();
  Progress.Relay("Enter password: ", 16);
  EXPECT_EQ(Shown(), "\r已寫入 1.0 MB，0 秒 1.0 MB written in 0 s\033[K\r\033[KEnter password: ");
  Grow(1'000'000);
  Progress.Tick();
  Progress.Erase();
  EXPECT_EQ(Shown(), "");
  Progress.Relay("\n", 1);
  Progress.Tick();
  EXPECT_EQ(Shown(), "\n\r已寫入 2.0 MB，0 秒 2.0 MB written in 0 s\033[K");
}

TEST_F(ProgressLineTest, DrawsNothingWhenDisabled) {
  TProgressLine Progress = ProgressLineOn(Output, 0, Terminal[1], false, "writer");
  Grow(1'000'000);
  Progress.Tick();
  Progress.Erase();
  EXPECT_EQ(Shown(), "");
}

}  // namespace
