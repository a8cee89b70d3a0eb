// The progress line's rules, driven tick by tick: a pipe stands for the
// terminal and a scratch file for the output.
#include "ProgressLine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "TestProcess.h"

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
  EXPECT_EQ(TProgressLine::Text(52'300'000, std::chrono::seconds(12)), "已寫入 52.3 MB，12 秒");
  EXPECT_EQ(TProgressLine::Text(1, std::chrono::seconds(0)), "已寫入 0.0 MB，0 秒");
  EXPECT_EQ(TProgressLine::Text(210'000'000'000, std::chrono::seconds(3600)),
            "已寫入 210000.0 MB，3600 秒");
}

TEST_F(ProgressLineTest, DrawsOnlyOnceTheOutputGrowsAndRewritesItsLine) {
  TProgressLine Progress(Output, 0, Terminal[1], true);
  Progress.Tick();
  EXPECT_EQ(Shown(), "");
  Grow(2'000'000);
  Progress.Tick();
  EXPECT_EQ(Shown(), "\r已寫入 2.0 MB，0 秒\033[K");
  Progress.Erase();
  EXPECT_EQ(Shown(), "\r\033[K");
  Progress.Erase();
  EXPECT_EQ(Shown(), "");
}

// ">>" counts only what the program adds to the file.
TEST_F(ProgressLineTest, CountsFromWhereAnAppendStarted) {
  Grow(5'000'000);
  TProgressLine Progress(Output, 5'000'000, Terminal[1], true);
  Progress.Tick();
  EXPECT_EQ(Shown(), "");
  Grow(300'000);
  Progress.Tick();
  EXPECT_EQ(Shown(), "\r已寫入 0.3 MB，0 秒\033[K");
}

// The program's own output is relayed with the line taken off first; a
// line it has not finished (a password prompt) is never drawn over.
TEST_F(ProgressLineTest, KeepsOutOfTheProgramsOwnLines) {
  TProgressLine Progress(Output, 0, Terminal[1], true);
  Grow(1'000'000);
  Progress.Tick();
  Progress.Relay("Enter password: ", 16);
  EXPECT_EQ(Shown(), "\r已寫入 1.0 MB，0 秒\033[K\r\033[KEnter password: ");
  Grow(1'000'000);
  Progress.Tick();
  Progress.Erase();
  EXPECT_EQ(Shown(), "");
  Progress.Relay("\n", 1);
  Progress.Tick();
  EXPECT_EQ(Shown(), "\n\r已寫入 2.0 MB，0 秒\033[K");
}

TEST_F(ProgressLineTest, DrawsNothingWhenDisabled) {
  TProgressLine Progress(Output, 0, Terminal[1], false);
  Grow(1'000'000);
  Progress.Tick();
  Progress.Erase();
  EXPECT_EQ(Shown(), "");
}

}  // namespace
