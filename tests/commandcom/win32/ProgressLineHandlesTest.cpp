// The progress line on Windows' own handles: the output file's size read
// through its handle, and an anonymous pipe standing for a terminal, which
// takes the bytes as they are. (A real console: CommandComTest.)
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "commandcom/win32/TerminalWrite.h"

namespace {

class ProgressLineHandlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreatePipe(&Shows, &Terminal, nullptr, 1 << 16));
    char Folder[MAX_PATH * 3] = "";
    char Name[MAX_PATH * 3] = "";
    GetTempPathA(sizeof Folder, Folder);
    ASSERT_NE(GetTempFileNameA(Folder, "dbb", 0, Name), 0u);
    Output = CreateFileA(Name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(Output, INVALID_HANDLE_VALUE);
  }
  void TearDown() override {
    CloseHandle(Shows);
    CloseHandle(Terminal);
    CloseHandle(Output);
  }
  void Grow(std::size_t Bytes) {
    const std::string Data(Bytes, 'x');
    DWORD Wrote = 0;
    ASSERT_TRUE(WriteFile(Output, Data.data(), static_cast<DWORD>(Data.size()), &Wrote, nullptr));
  }
  // What has reached the terminal since the last call.
  std::string Shown() {
    DWORD Ready = 0;
    std::string Text;
    if (!PeekNamedPipe(Shows, nullptr, 0, nullptr, &Ready, nullptr) || Ready == 0)
      return Text;
    Text.resize(Ready);
    DWORD Got = 0;
    ReadFile(Shows, Text.data(), Ready, &Got, nullptr);
    Text.resize(Got);
    return Text;
  }

  HANDLE Shows = nullptr, Terminal = nullptr, Output = INVALID_HANDLE_VALUE;
};

TEST_F(ProgressLineHandlesTest, DrawsTheFilesGrowthOutOfTheProgramsWay) {
  Grow(1'000'000);
  TProgressLine Progress = ProgressLineOn(Output, 1'000'000, Terminal, true, "fill");
  Progress.Tick();
  EXPECT_EQ(Shown(), "");
  Grow(2'000'000);
  Progress.Tick();
  EXPECT_EQ(Shown(), "\r已寫入 2.0 MB，0 秒 2.0 MB written in 0 s\033[K");
  Progress.Relay("Enter password: ", 16);
  Progress.Tick();
  EXPECT_EQ(Shown(), "\r\033[KEnter password: ");
}

TEST_F(ProgressLineHandlesTest, DrawsNothingWithoutAnOutputFile) {
  for (const HANDLE None : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    TProgressLine Progress = ProgressLineOn(None, 0, Terminal, true, "fill");
    EXPECT_FALSE(Progress.Enabled());
    Progress.Tick();
  }
  EXPECT_EQ(Shown(), "");
}

}  // namespace
