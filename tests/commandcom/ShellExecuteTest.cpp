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
#include <thread>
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
  std::string Parameters;
  const char* Directory;
  std::intptr_t Expected;
  unsigned long LastError;
  const char* Description;
};

TEST_F(ShellExecuteTest, ReturnsWin32CodesOnFailure) {
  WriteFile(Scratch.Path() + "/garbage", "neither a script nor a program\n", 0755);
  const std::string Status = "/c status 0";
  // Far over the kernel's limit for one environment string (128 KiB).
  const std::string OverLong = Status + " " + std::string(200'000 - Status.size() - 1, 'x');
  const std::vector<TFailureCase> Cases = {
      {"a missing program", "open", "nosuch.com", Status, "", 2, 2,
       "The program file was not found."},
      {"no program named", "open", "", Status, "", 2, 2, "The program file was not found."},
      {"a folder is not a program", "open", "@", Status, "", 2, 2,
       "The program file was not found."},
      {"a missing folder to start in", nullptr, "command.com", Status, "@/missing", 3, 3,
       "The folder to start the program in was not found."},
      {"a file that is no program", "open", "@/garbage", Status, "", 11, 11,
       "The program file is not a valid executable."},
      {"an operation other than open", "print", "command.com", Status, "", 31, 1155,
       "No program is associated with this operation."},
      {"parameters of 200,000 characters", "open", "command.com", OverLong, "", 8, 206,
       "The command line is longer than the system allows."},
  };
  ASSERT_EQ(OverLong.size(), 200'000u);
  for (const TFailureCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    auto Expand = [&](const std::string& Text) {
      return Text.starts_with("@") ? Scratch.Path() + Text.substr(1) : Text;
    };
    SetLastError(0);
    const std::intptr_t Result =
        Code(ShellExecuteA(nullptr, Case.Operation, Expand(Case.File).c_str(),
                           Case.Parameters.c_str(), Expand(Case.Directory).c_str(), SW_HIDE));
    const unsigned long LastError = GetLastError();
    EXPECT_EQ(Result, Case.Expected);
    EXPECT_EQ(LastError, Case.LastError);
    EXPECT_EQ(DescribeShellExecuteError(Result, LastError), Case.Description);
  }
  waitpid(-1, nullptr, WNOHANG);
}

struct TLengthCase {
  const char* Name;
  std::size_t Over;  // characters beyond the longest value the kernel takes
  bool Starts;
  unsigned long LastError;
};

// The refusal comes from the kernel's own limit, not from a guess: the
// longest parameters it takes still start command.com, which runs the whole
// command line; one character more is refused.
TEST_F(ShellExecuteTest, TakesParametersUpToTheSystemsLimit) {
  WriteScript(Bin + "/note", R"(printf '%s\n' "${#2}" > "$1")");
  const std::string Variable = "DBBACKUP_COMMAND_LINE=";
  // Linux takes an argument or environment string of up to 32 pages,
  // its closing NUL included.
  const std::size_t Longest =
      32 * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) - Variable.size() - 1;
  const std::vector<TLengthCase> Cases = {
      {"the longest the system takes", 0, true, 0},
      {"one character more", 1, false, 206},
  };
  for (const TLengthCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Noted = Scratch.Path() + "/noted-" + std::to_string(Case.Over);
    const std::string Start = "/c note " + Noted + " ";
    const std::size_t Padding = Longest + Case.Over - Start.size();
    const std::string Parameters = Start + std::string(Padding, 'x');
    SetLastError(0);
    const std::intptr_t Result = Code(
        ShellExecuteA(nullptr, "open", "command.com", Parameters.c_str(), Here.c_str(), SW_HIDE));
    EXPECT_EQ(GetLastError(), Case.LastError);
    if (Case.Starts) {
      EXPECT_GT(Result, 32);
      EXPECT_TRUE(WaitUntil([&] { return ReadFile(Noted) == std::to_string(Padding) + "\n"; },
                            std::chrono::seconds(10)));
    } else {
      EXPECT_EQ(Result, SE_ERR_OOM);
    }
  }
}

// As on Win32, a failure on one thread leaves another thread's last error.
TEST_F(ShellExecuteTest, KeepsTheLastErrorOfEachThread) {
  SetLastError(ERROR_FILENAME_EXCED_RANGE);
  unsigned long OtherThreads = 0;
  std::thread Other([&] {
    ShellExecuteA(nullptr, "open", "nosuch.com", "", "", SW_HIDE);
    OtherThreads = GetLastError();
  });
  Other.join();
  EXPECT_EQ(OtherThreads, 2ul);
  EXPECT_EQ(GetLastError(), 206ul);
}

TEST_F(ShellExecuteTest, CallsTheHookInsteadWhileOneIsSet) {
  std::vector<std::string> Seen;
  const TShellExecuteHook Previous =
      SetShellExecuteHook([&](HWND, const char* Operation, const char* File, const char* Parameters,
                              const char* Directory, int Show) {
        Seen = {Operation, File, Parameters, Directory, std::to_string(Show)};
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return reinterpret_cast<HINSTANCE>(std::intptr_t{33});  // NOLINT(performance-no-int-to-ptr)
      });
  EXPECT_FALSE(Previous);
  EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "nosuch.com", "/c x", "d", SW_SHOWNORMAL)), 33);
  EXPECT_EQ(Seen, (std::vector<std::string>{"open", "nosuch.com", "/c x", "d", "1"}));
  EXPECT_EQ(GetLastError(), 206ul);  // as the hook left it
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
