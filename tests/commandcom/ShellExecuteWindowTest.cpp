// ShellExecuteA with a display: a private Xvfb (scripts/private-xvfb), the
// real terminal (x-terminal-emulator or xterm) and the real command.com.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "shared/shell/ShellApi.h"
#include "tests/commandcom/TestProcess.h"
#include "tests/common/ProcessState.h"
#include "tests/common/TestFiles.h"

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

// Text as one shell word; for paths of the build and the scratch folder,
// which hold no quote.
std::string Quoted(const std::string& Text) { return "'" + Text + "'"; }

class ShellExecuteWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartXvfb();
    ASSERT_FALSE(Display.empty()) << "Xvfb did not start (log: " << XvfbFolder << "/xvfb.log)";
    setenv("DISPLAY", Display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    // No notice of these launches on the desktop of whoever runs the tests
    // (whose bus is found in the runtime folder too): the hand-over goes to
    // /dev/shm.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_RUNTIME_DIR");
    Here = Scratch.Path() + "/here";
    Bin = Scratch.Path() + "/bin";
    DriveC = Scratch.Path() + "/drive_c";
    std::filesystem::create_directories(Here);
    // Tells command.com's pid, waits until the test has seen the window
    // and made "$1.go", then ends with the status asked for.
    WriteScript(Bin + "/finish", R"(echo $PPID > "$1"
while [ ! -e "$1.go" ]; do /bin/sleep 0.02; done
echo ran; : > "$1.ran"; exit "$2")");
    // The desktop's choice of terminal is xterm here, whatever the
    // machine has chosen: the test reads xterm's window.
    std::filesystem::create_directories(Bin);
    std::filesystem::create_symlink("/usr/bin/xterm", Bin + "/x-terminal-emulator");
    setenv("PATH", (Bin + ":/usr/bin:/bin").c_str(), 1);
    setenv("DBBACKUP_DRIVE_C", DriveC.c_str(), 1);
  }

  // The terminal and command.com go with the X server: the terminal loses
  // its display and a held command.com its terminal.
  void TearDown() override {
    Capture(Quoted(PRIVATE_XVFB) + " stop " + Quoted(XvfbFolder) + " >&2");
  }

  // The server picks a free display and tells it on the script's output;
  // given this test's pid it ends by itself should the test die.
  void StartXvfb() {
    XvfbFolder = Scratch.Path() + "/xvfb";
    std::filesystem::create_directories(XvfbFolder);
    const std::string Command =
        Quoted(PRIVATE_XVFB) + " start " + Quoted(XvfbFolder) + " " + std::to_string(getpid());
    FILE* Pipe = popen(Command.c_str(), "r");
    if (!Pipe)
      return;
    // One line, not to the end: pclose waits for the script alone.
    char Line[64] = "";
    if (!fgets(Line, sizeof Line, Pipe))
      Line[0] = '\0';
    const std::string Shown = Line;
    if (pclose(Pipe) == 0 && Shown.starts_with(":") && Shown.ends_with("\n"))
      Display = Shown.substr(0, Shown.size() - 1);
  }

  // True while the window titled exactly Title is mapped. Without a window
  // manager the terminal's window is a child of the root.
  bool WindowMapped(const std::string& Title) {
    const std::string Tree = Capture("xwininfo -root -tree 2>/dev/null");
    const std::size_t Name = Tree.find(" \"" + Title + "\":");
    if (Name == std::string::npos)
      return false;
    const std::size_t Start = Tree.rfind('\n', Name) + 1;  // npos + 1: the first line
    std::string Id;
    std::istringstream(Tree.substr(Start, Name - Start)) >> Id;
    if (!Id.starts_with("0x") || Id.find_first_not_of("0123456789abcdef", 2) != std::string::npos)
      return false;
    return Capture("xwininfo -id " + Id + " 2>/dev/null").find("Map State: IsViewable") !=
           std::string::npos;
  }

  // command.com's pid, which the script tells once it runs.
  pid_t CommandComOf(const std::string& PidFile) {
    if (!WaitUntil([&] { return ReadFile(PidFile).ends_with("\n"); }, std::chrono::seconds(20)))
      return -1;
    return std::stoi(ReadFile(PidFile));
  }

  TScratchFolder Scratch;
  std::string XvfbFolder, Display, Here, Bin, DriveC;
};

TEST_F(ShellExecuteWindowTest, ShowsTheCommandInATerminalThatClosesOnSuccess) {
  const std::string PidFile = Scratch.Path() + "/pid";
  const std::string Parameters = "/c finish " + PidFile + " 0 -psecret > c:\\ok.txt";
  const HINSTANCE Result = ShellExecuteA(nullptr, "open", "command.com", Parameters.c_str(),
                                         Here.c_str(), SW_SHOWNORMAL);
  ASSERT_GT(reinterpret_cast<std::intptr_t>(Result), 32);

  const std::string Title = "command.com > c:\\ok.txt";
  EXPECT_TRUE(WaitUntil([&] { return WindowMapped(Title); }, std::chrono::seconds(20)));
  const pid_t CommandCom = CommandComOf(PidFile);
  ASSERT_GT(CommandCom, 0);
  // Neither the terminal's nor command.com's command line holds the password.
  const std::optional<TProcessStat> Stat = ReadProcessStat(CommandCom);
  ASSERT_TRUE(Stat);
  const std::string TerminalLine = ReadFile("/proc/" + std::to_string(Stat->Parent) + "/cmdline");
  EXPECT_NE(TerminalLine.find(Title), std::string::npos);
  EXPECT_EQ(TerminalLine.find("secret"), std::string::npos);
  EXPECT_EQ(ReadFile("/proc/" + std::to_string(CommandCom) + "/cmdline").find("secret"),
            std::string::npos);

  WriteFile(PidFile + ".go", "");
  // command.com ends by itself, never waiting for Enter, and its window goes.
  ASSERT_TRUE(
      WaitUntil([&] { return HasEnded(CommandCom) || SleepsReading(CommandCom, STDIN_FILENO); },
                std::chrono::seconds(20)));
  EXPECT_TRUE(HasEnded(CommandCom)) << "it waits for Enter";
  EXPECT_EQ(ReadFile(DriveC + "/ok.txt"), "ran\n");
  EXPECT_TRUE(WaitUntil([&] { return !WindowMapped(Title); }, std::chrono::seconds(20)));
}

TEST_F(ShellExecuteWindowTest, KeepsTheTerminalOpenOnFailureUntilEnter) {
  const std::string PidFile = Scratch.Path() + "/pid";
  const std::string Parameters = "/c finish " + PidFile + " 5 -psecret > c:\\fail.txt";
  const HINSTANCE Result = ShellExecuteA(nullptr, "open", "command.com", Parameters.c_str(),
                                         Here.c_str(), SW_SHOWNORMAL);
  ASSERT_GT(reinterpret_cast<std::intptr_t>(Result), 32);

  const std::string Title = "command.com > c:\\fail.txt";
  ASSERT_TRUE(WaitUntil([&] { return WindowMapped(Title); }, std::chrono::seconds(20)));
  const pid_t CommandCom = CommandComOf(PidFile);
  ASSERT_GT(CommandCom, 0);
  WriteFile(PidFile + ".go", "");
  // After the command, and the note under it, command.com waits for Enter
  // on its terminal, and the window is still there.
  EXPECT_TRUE(WaitUntilSleepsReading(CommandCom, STDIN_FILENO));
  EXPECT_TRUE(std::filesystem::exists(PidFile + ".ran"));
  std::error_code Gone;
  EXPECT_TRUE(std::filesystem::read_symlink("/proc/" + std::to_string(CommandCom) + "/fd/0", Gone)
                  .string()
                  .starts_with("/dev/pts/"));
  EXPECT_TRUE(WindowMapped(Title));

  // Enter typed into the window closes it.
  Capture(
      "xdotool search --name 'command.com > c:.*fail.txt' windowfocus --sync key Return "
      "2>/dev/null");
  EXPECT_TRUE(WaitUntil([&] { return !WindowMapped(Title); }, std::chrono::seconds(20)));
  // The failed command's output replaced nothing.
  EXPECT_FALSE(std::filesystem::exists(DriveC + "/fail.txt"));
}

// A terminal planted in the folder the program runs in, which an empty PATH
// entry names, is never started: it would be handed the parameters.
TEST_F(ShellExecuteWindowTest, NeverStartsATerminalFromTheCurrentFolder) {
  // Named as a known terminal, so that it would be taken as the desktop's
  // choice; it tells that it ran, then runs the command as a terminal does.
  const std::string Planted = Here + "/planted.ran";
  WriteScript(Here + "/planted/xterm", "printf '%s\\n' \"$*\" > " + Planted + R"(
while [ "$1" != -e ]; do shift; done; shift; exec "$@")");
  std::filesystem::create_symlink(Here + "/planted/xterm", Here + "/x-terminal-emulator");
  setenv("PATH", (":" + Bin + ":/usr/bin:/bin").c_str(), 1);
  const std::string PidFile = Scratch.Path() + "/pid";
  const std::string Parameters = "/c finish " + PidFile + " 0 -psecret > c:\\chosen.txt";
  const std::filesystem::path Started = std::filesystem::current_path();
  std::filesystem::current_path(Here);
  const HINSTANCE Result = ShellExecuteA(nullptr, "open", "command.com", Parameters.c_str(),
                                         Here.c_str(), SW_SHOWNORMAL);
  std::filesystem::current_path(Started);
  ASSERT_GT(reinterpret_cast<std::intptr_t>(Result), 32);

  // Whichever terminal ran, command.com runs in it; the planted one would
  // have told before starting it.
  const pid_t CommandCom = CommandComOf(PidFile);
  ASSERT_GT(CommandCom, 0);
  EXPECT_FALSE(std::filesystem::exists(Planted)) << ReadFile(Planted);
  const std::optional<TProcessStat> Stat = ReadProcessStat(CommandCom);
  ASSERT_TRUE(Stat);
  std::error_code Unreadable;
  EXPECT_EQ(
      std::filesystem::read_symlink("/proc/" + std::to_string(Stat->Parent) + "/exe", Unreadable),
      std::filesystem::path("/usr/bin/xterm"));
  WriteFile(PidFile + ".go", "");
  EXPECT_TRUE(WaitUntil([&] { return HasEnded(CommandCom); }, std::chrono::seconds(20)));
  EXPECT_EQ(ReadFile(DriveC + "/chosen.txt"), "ran\n");
}

}  // namespace
