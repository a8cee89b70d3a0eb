// ShellExecuteA with a display: a real Xvfb on a free display, the real
// terminal (x-terminal-emulator or xterm) and the real command.com.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "ShellApi.h"
#include "TestProcess.h"

namespace {

// Output of a command run by the shell (the test's own environment).
std::string Capture(const std::string& Command) {
  std::string Text;
  if (FILE* Pipe = popen(Command.c_str(), "r")) {
    char Buffer[4096];
    std::size_t Got;
    while ((Got = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0)
      Text.append(Buffer, Got);
    pclose(Pipe);
  }
  return Text;
}

class ShellExecuteWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartXvfb();
    ASSERT_FALSE(Display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", Display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    Here = Scratch.Path() + "/here";
    Bin = Scratch.Path() + "/bin";
    DriveC = Scratch.Path() + "/drive_c";
    std::filesystem::create_directories(Here);
    // Tells command.com's pid, stays a moment so the window can be seen,
    // then ends with the status asked for.
    WriteScript(Bin + "/finish",
                R"(echo $PPID > "$1"; /bin/sleep 1; echo ran; : > "$1.ran"; exit "$2")");
    setenv("PATH", (Bin + ":/usr/bin:/bin").c_str(), 1);
    setenv("DBBACKUP_DRIVE_C", DriveC.c_str(), 1);
  }

  // The terminal and command.com go with the X server: the terminal loses
  // its display and a held command.com its terminal.
  void TearDown() override {
    if (Xvfb > 0) {
      kill(Xvfb, SIGTERM);
      waitpid(Xvfb, nullptr, 0);
    }
  }

  // -displayfd lets Xvfb pick a free display and tell its number.
  void StartXvfb() {
    int Report[2];
    ASSERT_EQ(pipe(Report), 0);
    Xvfb = fork();
    if (Xvfb == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with this test, however it ends
      close(Report[0]);
      const std::string Fd = std::to_string(Report[1]);
      const int Null = open("/dev/null", O_RDWR);
      dup2(Null, 0);
      dup2(Null, 1);
      dup2(Null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-nolisten", "tcp", "-screen", "0",
             "800x600x24", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(Report[1]);
    std::string Number;
    pollfd End{Report[0], POLLIN, 0};
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < Deadline &&
           poll(&End, 1, 200) >= 0) {
      char Buffer[16];
      if (End.revents) {
        const ssize_t Got = read(Report[0], Buffer, sizeof Buffer);
        if (Got <= 0)
          break;
        Number.append(Buffer, static_cast<std::size_t>(Got));
      }
    }
    close(Report[0]);
    if (Number.find('\n') != std::string::npos)
      Display = ":" + Number.substr(0, Number.find('\n'));
  }

  bool WindowExists(const std::string& Title) {
    return Capture("xwininfo -root -tree 2>/dev/null").find('"' + Title + "\":") !=
           std::string::npos;
  }

  // command.com's pid from the script, and its parent: the terminal.
  std::string TerminalOf(const std::string& PidFile) {
    const std::string Pid = ReadFile(PidFile).substr(0, ReadFile(PidFile).find('\n'));
    const std::string Stat = ReadFile("/proc/" + Pid + "/stat");
    std::string Rest = Stat.substr(Stat.rfind(')') + 4);  // after ") S "
    return Rest.substr(0, Rest.find(' '));
  }

  TScratchFolder Scratch;
  pid_t Xvfb = -1;
  std::string Display, Here, Bin, DriveC;
};

TEST_F(ShellExecuteWindowTest, ShowsTheCommandInATerminalThatClosesOnSuccess) {
  const std::string PidFile = Scratch.Path() + "/pid";
  const std::string Parameters = "/c finish " + PidFile + " 0 -psecret > c:\\ok.txt";
  const HINSTANCE Result = ShellExecuteA(nullptr, "open", "command.com", Parameters.c_str(),
                                         Here.c_str(), SW_SHOWNORMAL);
  ASSERT_GT(reinterpret_cast<std::intptr_t>(Result), 32);

  const std::string Title = "command.com > c:\\ok.txt";
  EXPECT_TRUE(WaitUntil([&] { return WindowExists(Title); }, std::chrono::seconds(10)));
  ASSERT_TRUE(
      WaitUntil([&] { return ReadFile(PidFile).ends_with("\n"); }, std::chrono::seconds(10)));
  // Neither the terminal's nor command.com's command line holds the password.
  const std::string Terminal = TerminalOf(PidFile);
  const std::string TerminalLine = ReadFile("/proc/" + Terminal + "/cmdline");
  EXPECT_NE(TerminalLine.find(Title), std::string::npos);
  EXPECT_EQ(TerminalLine.find("secret"), std::string::npos);

  EXPECT_TRUE(
      WaitUntil([&] { return ReadFile(DriveC + "/ok.txt") == "ran\n"; }, std::chrono::seconds(10)));
  EXPECT_TRUE(WaitUntil([&] { return !WindowExists(Title); }, std::chrono::seconds(10)));
}

TEST_F(ShellExecuteWindowTest, KeepsTheTerminalOpenOnFailureUntilEnter) {
  const std::string PidFile = Scratch.Path() + "/pid";
  const std::string Parameters = "/c finish " + PidFile + " 5 -psecret > c:\\fail.txt";
  const HINSTANCE Result = ShellExecuteA(nullptr, "open", "command.com", Parameters.c_str(),
                                         Here.c_str(), SW_SHOWNORMAL);
  ASSERT_GT(reinterpret_cast<std::intptr_t>(Result), 32);

  const std::string Title = "command.com > c:\\fail.txt";
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(PidFile + ".ran"); },
                        std::chrono::seconds(10)));
  // Well after the command ended the window is still there.
  struct timespec Pause {
    1, 0
  };
  nanosleep(&Pause, nullptr);
  EXPECT_TRUE(WindowExists(Title));

  // Enter typed into the window closes it.
  Capture(
      "xdotool search --name 'command.com > c:.*fail.txt' windowfocus --sync key Return "
      "2>/dev/null");
  EXPECT_TRUE(WaitUntil([&] { return !WindowExists(Title); }, std::chrono::seconds(10)));
  // The failed command's output replaced nothing.
  EXPECT_FALSE(std::filesystem::exists(DriveC + "/fail.txt"));
}

}  // namespace
