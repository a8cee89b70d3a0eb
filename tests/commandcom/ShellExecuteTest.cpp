// ShellExecuteA without a window: it starts the real command.com (found
// beside this test, as dbbackup finds it beside itself) detached, returns
// without waiting, and hands over the parameters off every command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LaunchTitle.h"
#include "ProcessState.h"
#include "ShellApi.h"
#include "TestFiles.h"
#include "TestProcess.h"

namespace {

std::intptr_t Code(HINSTANCE Result) { return reinterpret_cast<std::intptr_t>(Result); }

// Lets a program blocked reading the FIFO at Path go on. Opening without a
// reader fails (ENXIO) instead of waiting, so a program that never came
// there cannot hang the test.
bool Release(const std::string& Path) {
  int Writer = -1;
  if (!WaitUntil(
          [&] { return (Writer = open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; },
          std::chrono::seconds(20)))
    return false;
  const bool Told = write(Writer, "\n", 1) == 1;
  close(Writer);
  return Told;
}

class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Here = Scratch.Path() + "/here";
    Bin = Scratch.Path() + "/bin";
    DriveC = Scratch.Path() + "/drive_c";
    std::filesystem::create_directories(Here);
    // Tells command.com's pid (its parent), waits until the FIFO "$2" lets
    // it go on, then shows the folder it runs in.
    WriteScript(Bin + "/held", R"(echo $PPID > "$1"; read -r _ < "$2"; /bin/pwd)");
    setenv("PATH", (Bin + ":/usr/bin:/bin").c_str(), 1);
    setenv("DBBACKUP_DRIVE_C", DriveC.c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }

  TScratchFolder Scratch;
  std::string Here, Bin, DriveC;
};

// The program cannot end before the test lets it go on, which the test
// does only once ShellExecuteA has returned: returning proves the call did
// not wait for it.
TEST_F(ShellExecuteTest, StartsCommandComDetachedWithoutWaiting) {
  const std::string PidFile = Scratch.Path() + "/pid";
  const std::string Gate = Scratch.Path() + "/gate";
  ASSERT_EQ(mkfifo(Gate.c_str(), 0600), 0);
  const std::string Parameters = "/c held " + PidFile + " " + Gate + " -psecret > c:\\out.txt";

  // Should the call wait for the program, this lets the program go on after
  // a time only a hang reaches, so the test fails instead of hanging.
  std::mutex Lock;
  std::condition_variable Changed;
  bool Returned = false, ReleasedFirst = false;
  std::thread Watchdog([&] {
    std::unique_lock<std::mutex> Guard(Lock);
    if (!Changed.wait_for(Guard, std::chrono::seconds(20), [&] { return Returned; })) {
      ReleasedFirst = true;
      Guard.unlock();
      Release(Gate);
    }
  });
  const HINSTANCE Result =
      ShellExecuteA(nullptr, "open", "command.com", Parameters.c_str(), Here.c_str(), SW_HIDE);
  {
    const std::lock_guard<std::mutex> Guard(Lock);
    Returned = true;
  }
  Changed.notify_one();
  Watchdog.join();
  ASSERT_FALSE(ReleasedFirst) << "ShellExecuteA returned only once the program could end";
  EXPECT_GT(Code(Result), 32);
  EXPECT_FALSE(std::filesystem::exists(DriveC + "/out.txt"));
  EXPECT_EQ(getenv("DBBACKUP_COMMAND_LINE"), nullptr);  // the caller's environment is untouched

  ASSERT_TRUE(
      WaitUntil([&] { return ReadFile(PidFile).ends_with("\n"); }, std::chrono::seconds(10)));
  const pid_t Pid = std::stoi(ReadFile(PidFile));
  // Only the program's path is on its command line: no parameter, no password.
  EXPECT_EQ(ReadFile("/proc/" + std::to_string(Pid) + "/cmdline"),
            std::filesystem::canonical(COMMAND_COM_PATH).string() + '\0');
  const std::optional<TProcessStat> Stat = ReadProcessStat(Pid);
  ASSERT_TRUE(Stat);
  EXPECT_NE(Stat->Parent, getpid());    // reparented
  EXPECT_NE(Stat->Session, getsid(0));  // a session of its own

  ASSERT_TRUE(Release(Gate));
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
