// ShellExecuteA without a window: it starts the real command.com (found
// beside this test, as dbbackup finds it beside itself) detached, returns
// without waiting, and hands over the parameters off every command line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "LaunchTitle.h"
#include "ShellApi.h"
#include "TestProcess.h"

namespace {

std::intptr_t Code(HINSTANCE Result) { return reinterpret_cast<std::intptr_t>(Result); }

// Fields of /proc/PID/stat after the command name: state is 3, ppid 4, session 6.
std::vector<std::string> StatFields(const std::string& Pid) {
  const std::string Stat = ReadFile("/proc/" + Pid + "/stat");
  std::vector<std::string> Fields = {"", "", ""};
  std::string Rest = Stat.substr(Stat.rfind(')') + 2);
  for (std::size_t Start = 0; Start < Rest.size();) {
    const std::size_t End = std::min(Rest.find(' ', Start), Rest.size());
    Fields.push_back(Rest.substr(Start, End - Start));
    Start = End + 1;
  }
  return Fields;
}

class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Here = Scratch.Path() + "/here";
    Bin = Scratch.Path() + "/bin";
    DriveC = Scratch.Path() + "/drive_c";
    std::filesystem::create_directories(Here);
    // Tells command.com's pid (its parent), outlives the launch call, then
    // shows the folder it runs in.
    WriteScript(Bin + "/slow", R"(echo $PPID > "$1"; /bin/sleep 2; /bin/pwd)");
    setenv("PATH", (Bin + ":/usr/bin:/bin").c_str(), 1);
    setenv("DBBACKUP_DRIVE_C", DriveC.c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }

  TScratchFolder Scratch;
  std::string Here, Bin, DriveC;
};

TEST_F(ShellExecuteTest, StartsCommandComDetachedWithoutWaiting) {
  const std::string PidFile = Scratch.Path() + "/pid";
  const std::string Parameters = "/c slow " + PidFile + " -psecret > c:\\out.txt";

  const auto Before = std::chrono::steady_clock::now();
  const HINSTANCE Result =
      ShellExecuteA(nullptr, "open", "command.com", Parameters.c_str(), Here.c_str(), SW_HIDE);
  const auto Took = std::chrono::steady_clock::now() - Before;
  EXPECT_GT(Code(Result), 32);
  EXPECT_LT(Took, std::chrono::milliseconds(1000));
  EXPECT_EQ(getenv("DBBACKUP_COMMAND_LINE"), nullptr);  // the caller's environment is untouched

  ASSERT_TRUE(
      WaitUntil([&] { return ReadFile(PidFile).ends_with("\n"); }, std::chrono::seconds(10)));
  const std::string Pid = ReadFile(PidFile).substr(0, ReadFile(PidFile).size() - 1);
  // Only the program's path is on its command line: no parameter, no password.
  EXPECT_EQ(ReadFile("/proc/" + Pid + "/cmdline"),
            std::filesystem::canonical(COMMAND_COM_PATH).string() + '\0');
  const std::vector<std::string> Stat = StatFields(Pid);
  ASSERT_GT(Stat.size(), 6u);
  EXPECT_NE(Stat[4], std::to_string(getpid()));   // reparented
  EXPECT_NE(Stat[6], std::to_string(getsid(0)));  // a session of its own

  ASSERT_TRUE(WaitUntil([&] { return ReadFile(DriveC + "/out.txt") == Here + "\n"; },
                        std::chrono::seconds(10)));
  // Nothing of ours is left to reap.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

struct TFailureCase {
  const char* Name;
  const char* Operation;
  const char* File;  // "@" stands for the scratch folder
  const char* Directory;
  std::intptr_t Expected;
  const char* Description;
};

TEST_F(ShellExecuteTest, ReturnsWin32CodesOnFailure) {
  WriteFile(Scratch.Path() + "/garbage", "neither a script nor a program\n", 0755);
  const std::vector<TFailureCase> Cases = {
      {"a missing program", "open", "nosuch.com", "", 2, "The program file was not found."},
      {"no program named", "open", "", "", 2, "The program file was not found."},
      {"a folder is not a program", "open", "@", "", 2, "The program file was not found."},
      {"a missing folder to start in", nullptr, "command.com", "@/missing", 3,
       "The folder to start the program in was not found."},
      {"a file that is no program", "open", "@/garbage", "", 11,
       "The program file is not a valid executable."},
      {"an operation other than open", "print", "command.com", "", 31,
       "No program is associated with this operation."},
  };
  for (const TFailureCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    auto Expand = [&](const std::string& Text) {
      return Text.starts_with("@") ? Scratch.Path() + Text.substr(1) : Text;
    };
    const std::intptr_t Result =
        Code(ShellExecuteA(nullptr, Case.Operation, Expand(Case.File).c_str(), "/c status 0",
                           Expand(Case.Directory).c_str(), SW_HIDE));
    EXPECT_EQ(Result, Case.Expected);
    EXPECT_EQ(DescribeShellExecuteError(Result), Case.Description);
  }
  waitpid(-1, nullptr, WNOHANG);
}

TEST_F(ShellExecuteTest, CallsTheHookInsteadWhileOneIsSet) {
  std::vector<std::string> Seen;
  const TShellExecuteHook Previous =
      SetShellExecuteHook([&](HWND, const char* Operation, const char* File, const char* Parameters,
                              const char* Directory, int Show) {
        Seen = {Operation, File, Parameters, Directory, std::to_string(Show)};
        return reinterpret_cast<HINSTANCE>(std::intptr_t{33});  // NOLINT(performance-no-int-to-ptr)
      });
  EXPECT_FALSE(Previous);
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "nosuch.com", "/c x", "d", SW_SHOWNORMAL)), 33);
  EXPECT_EQ(Seen, (std::vector<std::string>{"open", "nosuch.com", "/c x", "d", "1"}));
  EXPECT_TRUE(SetShellExecuteHook({}));
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "nosuch.com", "/c x", "", SW_HIDE)), 2);
}

struct TTitleCase {
  const char* Name;
  const char* Parameters;
  const char* Title;
};

// The title tells backups apart by their files and never holds the rest.
TEST(LaunchTitle, ShowsTheFileAndTheRedirectionsOnly) {
  const std::vector<TTitleCase> Cases = {
      {"the backup command",
       R"(/c c:\mysql\bin\mysqldump -u backup -psecret -h dbhost shop > c:\shop20040305.sql)",
       R"(command.com > c:\shop20040305.sql)"},
      {"every redirection in order", R"(/c x -psecret <in.txt >>"c:\my dump.sql")",
       R"(command.com < in.txt >> c:\my dump.sql)"},
      {"no redirection", "/c x -psecret", "command.com"},
      {"a syntax error", "/c x -psecret >", "command.com"},
      {"not a /c command", "-psecret > x", "command.com"},
      {"no parameters", nullptr, "command.com"},
  };
  for (const TTitleCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(LaunchTitle("command.com", Case.Parameters), Case.Title);
  }
}

}  // namespace
