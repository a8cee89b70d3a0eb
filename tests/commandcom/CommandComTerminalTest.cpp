// command.com on a real terminal (a pseudo-terminal of the test's own):
// the progress line it draws while a program's output goes into a file.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "commandcom/posix/TerminalEcho.h"
#include "system/posix/ArgumentVector.h"
#include "tests/commandcom/CommandComFixture.h"
#include "tests/common/TestFiles.h"

namespace {

// What a terminal shows for Raw, line by line: "\r" returns to the start
// of the line, ESC [ K erases from the cursor to its end.
std::string Rendered(const std::string& Raw) {
  std::vector<std::string> Lines(1);
  std::size_t Column = 0;
  for (std::size_t i = 0; i < Raw.size(); ++i) {
    if (Raw.compare(i, 3, "\033[K") == 0) {
      Lines.back().resize(Column);
      i += 2;
    } else if (Raw[i] == '\r') {
      Column = 0;
    } else if (Raw[i] == '\n') {
      Lines.emplace_back();
      Column = 0;
    } else {
      std::string& Line = Lines.back();
      if (Column < Line.size())
        Line[Column] = Raw[i];
      else
        Line += Raw[i];
      ++Column;
    }
  }
  std::string Screen;
  for (const std::string& Line : Lines)
    Screen += Line + "\n";
  return Screen;
}

// True when Shown holds Line, in which each '#' stands for a number.
bool ShowsProgressLine(const std::string& Shown, const std::string& Line) {
  const auto MatchesAt = [&](std::size_t At) {
    for (const char Expected : Line) {
      if (Expected != '#') {
        if (At >= Shown.size() || Shown[At++] != Expected)
          return false;
        continue;
      }
      const std::size_t Digits = At;
      while (At < Shown.size() && Shown[At] >= '0' && Shown[At] <= '9')
        ++At;
      if (At == Digits)
        return false;
    }
    return true;
  };
  for (std::size_t At = 0; At < Shown.size(); ++At) {
    if (MatchesAt(At))
      return true;
  }
  return false;
}

// command.com started on a pseudo-terminal, its output read as it comes.
class TTerminalRun {
 public:
  explicit TTerminalRun(const TProcessSpec& Spec) {
    const TArgumentVector Argv(Spec.Arguments);
    const TArgumentVector Envp(Spec.Environment);
    Pid = forkpty(&Terminal, nullptr, nullptr, nullptr);
    if (Pid == 0) {
      if (chdir(Spec.Folder.c_str()) == 0)
        execve(Argv.Data()[0], Argv.Data(), Envp.Data());
      _exit(127);
    }
  }
  ~TTerminalRun() {
    if (Pid > 0 && !Reaped) {
      kill(Pid, SIGKILL);
      waitpid(Pid, nullptr, 0);
    }
    if (Terminal >= 0)
      close(Terminal);
  }
  TTerminalRun(const TTerminalRun&) = delete;
  TTerminalRun& operator=(const TTerminalRun&) = delete;

  // Reads what comes until Condition holds for all of it; false when the
  // terminal closed first, or on a real hang: nothing came for 20 s, or a
  // minute has passed since the start.
  template <typename TCondition>
  bool ReadUntil(TCondition Condition) {
    while (!Condition(Output)) {
      if (!ReadMore())
        return false;
    }
    return true;
  }
  // Reads until every writer has closed the terminal; false on a hang.
  bool ReadToEnd() {
    while (ReadMore()) {
    }
    return Closed;
  }
  int Wait() {
    int Status = 0;
    waitpid(Pid, &Status, 0);
    Reaped = true;
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  }

  std::string Output;

 private:
  bool ReadMore() {
    pollfd Watched{Terminal, POLLIN, 0};
    if (std::chrono::steady_clock::now() > GiveUp || poll(&Watched, 1, 20'000) <= 0)
      return false;
    char Buffer[4096];
    const ssize_t Got = read(Terminal, Buffer, sizeof Buffer);
    if (Got <= 0) {
      Closed = true;  // EIO: every writer has closed it
      return false;
    }
    Output.append(Buffer, static_cast<std::size_t>(Got));
    return true;
  }

  bool Closed = false;
  const std::chrono::steady_clock::time_point GiveUp =
      std::chrono::steady_clock::now() + std::chrono::minutes(1);
  pid_t Pid = -1;
  int Terminal = -1;
  bool Reaped = false;
};

// The first line names the file drive C:'s name stands for. Until the
// program's first byte the line says that it waits for the
// program, named as its file is, and for how long; while the output grows
// it shows how much has been written and for how long. It is erased before
// the program's error output and at the end, and never reaches the file.
TEST_F(CommandComTest, ShowsTheWaitThenTheProgressWhileTheOutputGrows) {
  // Held before its first byte until the test opens the FIFO to write.
  ASSERT_EQ(mkfifo((Here + "/first-byte").c_str(), 0600), 0);
  WriteScript(DriveC + "/tools/writer", R"(read -r go < first-byte
/bin/head -c 1234567 /dev/zero
while [ ! -e go ]; do /bin/sleep 0.02; done
echo "an error line" >&2)");
  TTerminalRun Run(Spec(HandOver(R"(/c c:\tools\writer > c:\out.sql)"), {}));

  ASSERT_TRUE(Run.ReadUntil([&](const std::string& Shown) {
    return ShowsProgressLine(Shown,
                             "\r等待 writer 回應…# 秒 Waiting for writer to respond… # s\033[K");
  })) << Run.Output;
  WriteFile(Here + "/first-byte", "go\n");
  ASSERT_TRUE(Run.ReadUntil([&](const std::string& Shown) {
    return ShowsProgressLine(Shown, "\r已寫入 1.2 MB，# 秒 1.2 MB written in # s\033[K");
  })) << Run.Output;
  WriteFile(Here + "/go", "");
  ASSERT_TRUE(Run.ReadToEnd());
  EXPECT_EQ(Run.Wait(), 0);

  // The line was taken off the screen before the error line came.
  EXPECT_NE(Run.Output.find("\r\033[Kan error line"), std::string::npos) << Run.Output;
  EXPECT_EQ(Rendered(Run.Output), "c:\\out.sql = " + std::filesystem::canonical(DriveC).string() +
                                      "/out.sql\nan error line\n\n");
  EXPECT_EQ(ReadFile(DriveC + "/out.sql"), std::string(1234567, '\0'));
}

struct TTitleCase {
  const char* Name;
  const char* Parameters;
  bool OwnWindow;  // started as a launch starts it in a terminal
  std::string Screen;
};

// In a window of its own command.com titles it before anything else, with
// xterm's sequence, as the launch would; a terminal it was started in by
// hand keeps its title.
TEST_F(CommandComTest, TitlesItsOwnWindowByTheFileItWrites) {
  const std::string Real = std::filesystem::canonical(DriveC).string();
  const std::vector<TTitleCase> Cases = {
      {"a window of its own", R"(/c status 0 -psecret > c:\titled.txt)", true,
       "\033]0;command.com > c:\\titled.txt\ac:\\titled.txt = " + Real + "/titled.txt\n\n"},
      {"no file", "/c status 0 -psecret", true, "\033]0;command.com\a\n"},
      {"started by hand", R"(/c status 0 -psecret > c:\untitled.txt)", false,
       "c:\\untitled.txt = " + Real + "/untitled.txt\n\n"},
  };
  for (const TTitleCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TTerminalRun Run(Spec(HandOver(Case.Parameters, Case.OwnWindow), {}));
    ASSERT_TRUE(Run.ReadToEnd());
    EXPECT_EQ(Run.Wait(), 0);
    EXPECT_EQ(Rendered(Run.Output), Case.Screen);
  }
}

// A program reading a password turns the echo off; command.com asks the
// terminal itself. Neither a pipe nor a closed descriptor is a terminal.
TEST(TerminalEcho, TellsWhenATerminalHidesTheTyping) {
  int Master = -1, Slave = -1;
  ASSERT_EQ(openpty(&Master, &Slave, nullptr, nullptr, nullptr), 0);
  EXPECT_FALSE(HidesTyping(Slave));
  termios Settings{};
  ASSERT_EQ(tcgetattr(Slave, &Settings), 0);
  Settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ASSERT_EQ(tcsetattr(Slave, TCSANOW, &Settings), 0);
  EXPECT_TRUE(HidesTyping(Slave));
  int Pipe[2];
  ASSERT_EQ(pipe(Pipe), 0);
  EXPECT_FALSE(HidesTyping(Pipe[0]));
  for (const int Descriptor : {Master, Slave, Pipe[0], Pipe[1]})
    close(Descriptor);
  EXPECT_FALSE(HidesTyping(Slave));
}

}  // namespace
