// ShellExecuteA with a display: a private Xvfb (scripts/private-xvfb), the
// real terminal (x-terminal-emulator or xterm) and the real command.com.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "launch/ShellApi.h"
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
  // A password no folder of the tree's would be named.
  const std::string Password = "pw-Q7tX2k";
  const std::string Parameters = "/c finish " + PidFile + " 0 -p" + Password + " > c:\\ok.txt";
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
  EXPECT_EQ(TerminalLine.find(Password), std::string::npos);
  EXPECT_EQ(ReadFile("/proc/" + std::to_string(CommandCom) + "/cmdline").find(Password),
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

// A terminal that takes no title from its command line still shows the
// launch's: command.com titles its own window. The stand-in drops -T and
// runs the command in a real xterm, which would be titled "command.com".
TEST_F(ShellExecuteWindowTest, TitlesAWindowWhoseTerminalTakesNoTitle) {
  const std::string StandIn = Scratch.Path() + "/terminals/untitled";
  WriteScript(StandIn,
              R"(while [ "$1" != -e ]; do shift; done; shift; exec /usr/bin/xterm -e "$@")");
  std::filesystem::remove(Bin + "/x-terminal-emulator");
  std::filesystem::create_symlink(StandIn, Bin + "/x-terminal-emulator");
  const std::string PidFile = Scratch.Path() + "/pid";
  const std::string Parameters = "/c finish " + PidFile + " 0 -psecret > c:\\titled.txt";
  // No xterm on the launch's search path to follow the stand-in: a title
  // from -T could come only from that, and a stand-in that fails says why.
  const std::string Path = std::getenv("PATH");
  setenv("PATH", Bin.c_str(), 1);
  const auto Result = reinterpret_cast<std::intptr_t>(ShellExecuteA(
      nullptr, "open", "command.com", Parameters.c_str(), Here.c_str(), SW_SHOWNORMAL));
  setenv("PATH", Path.c_str(), 1);
  ASSERT_GT(Result, 32) << DescribeShellExecuteError(Result, GetLastError());

  const pid_t CommandCom = CommandComOf(PidFile);
  ASSERT_GT(CommandCom, 0);
  const std::optional<TProcessStat> Stat = ReadProcessStat(CommandCom);
  ASSERT_TRUE(Stat);
  EXPECT_EQ(ReadFile("/proc/" + std::to_string(Stat->Parent) + "/cmdline").find("-T"),
            std::string::npos);
  EXPECT_TRUE(WaitUntil([&] { return WindowMapped("command.com > c:\\titled.txt"); },
                        std::chrono::seconds(20)));
  WriteFile(PidFile + ".go", "");
  EXPECT_TRUE(WaitUntil([&] { return HasEnded(CommandCom); }, std::chrono::seconds(20)));
  EXPECT_EQ(ReadFile(DriveC + "/titled.txt"), "ran\n");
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

// A terminal only in a folder of another user's is passed over: the launch,
// and its check before any question, are refused, naming that folder.
TEST_F(ShellExecuteWindowTest, NamesTheFolderOfATerminalItPassesOver) {
  const std::string Planted = Scratch.Path() + "/planted";
  WriteScript(Planted + "/x-terminal-emulator", "exit 0");
  std::filesystem::permissions(Planted, std::filesystem::perms::all);
  ASSERT_EQ(chown(Planted.c_str(), 65534, 65534), 0);
  setenv("PATH", Planted.c_str(), 1);
  const std::string Expected =
      "找不到可以開啟視窗的終端機：搜尋路徑上沒有 x-terminal-emulator，也沒有 xterm。請安裝 "
      "Debian 套件 xterm（sudo apt install xterm）。\nNo terminal was found to open a window in: "
      "neither x-terminal-emulator nor xterm is on the search path. Install the Debian package "
      "xterm (sudo apt install xterm).\n通往 " +
      Planted + "/x-terminal-emulator 的資料夾 " + Planted +
      " 屬於其他使用者，所以不執行這個程式；請把該資料夾從 PATH 中移除。\nThe folder " + Planted +
      " on the way to " + Planted +
      "/x-terminal-emulator belongs to another user, so that program is not run; remove the "
      "folder from PATH.";
  const char* Parameters = "/c finish x 0 > c:\\planted.txt";
  const auto Checked = reinterpret_cast<std::intptr_t>(
      CheckShellExecuteA("open", "command.com", Parameters, Here.c_str(), SW_SHOWNORMAL));
  EXPECT_EQ(Checked, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(DescribeShellExecuteError(Checked, GetLastError()), Expected);
  SetLastError(0);
  const auto Result = reinterpret_cast<std::intptr_t>(
      ShellExecuteA(nullptr, "open", "command.com", Parameters, Here.c_str(), SW_SHOWNORMAL));
  EXPECT_EQ(Result, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(DescribeShellExecuteError(Result, GetLastError()), Expected);
  EXPECT_FALSE(std::filesystem::exists(DriveC + "/planted.txt"));
}

struct TStandInCase {
  const char* Name;
  const char* Terminal;  // the stand-in's script, or nullptr for no terminal at all
  bool Xterm;            // xterm on the search path besides
  std::intptr_t Result;  // 42 for started
  std::string Reason;    // what the window's box gives as the reason, for a failure
  bool Dumped;           // the command ran and wrote its file
};

// What the user gets with each kind of terminal as the desktop's choice: the
// command run, in it or in xterm, or the window's box with the terminal's
// own words; a terminal still up without having run it counts as started,
// and its hand-over stays watched.
TEST_F(ShellExecuteWindowTest, TellsWhatEachKindOfTerminalDid) {
  // Every stand-in first tells its watcher, itself and its arguments.
  const std::string Tell =
      R"(printf '%s\n' "$PPID" "$$" "$@" > "$0.part"; /bin/mv "$0.part" "$0.seen"
)";
  const std::string RunCommand = R"(while [ "$1" != -e ]; do shift; done; shift; exec "$@")";
  const std::string Ended =
      "終端機在執行 command.com 之前就結束了。請確認桌面可以開啟視窗，或以 sudo "
      "update-alternatives --config x-terminal-emulator 選擇另一個終端機。\nThe terminal ended "
      "before it ran command.com. Check that the desktop can open windows, or choose another "
      "terminal with sudo update-alternatives --config x-terminal-emulator.";
  const std::vector<TStandInCase> Cases = {
      {"rejects -T, with xterm",
       "case \" $* \" in *' -T '*) echo 'Unknown option -T' >&2; exit 1 ;; esac", true, 42, "",
       true},
      {"rejects -T, alone",
       "echo 'a warning first' >&2; echo 'Unknown option -T' >&2; echo >&2; exit 1", false, 29,
       Ended + "\nrejects -T, alone: a warning first … Unknown option -T", false},
      {"ends silently, alone", "exit 3", false, 29,
       Ended + "\nends silently, alone: (結束代碼 3，沒有訊息 exit code 3, no message)", false},
      {"ignores the title", RunCommand.c_str(), false, 42, "", true},
      {"exits 0 without running anything", "exit 0", true, 42, "", false},
      {"never runs it", "exec /bin/sleep infinity", true, 42, "", false},
      {"no terminal at all", nullptr, false, 2,
       "找不到可以開啟視窗的終端機：搜尋路徑上沒有 x-terminal-emulator，也沒有 xterm。請安裝 "
       "Debian 套件 xterm（sudo apt install xterm）。\nNo terminal was found to open a window in: "
       "neither x-terminal-emulator nor xterm is on the search path. Install the Debian package "
       "xterm (sudo apt install xterm).",
       false},
  };
  int Row = 0;
  for (const TStandInCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ++Row;
    // The stand-in, started through the link, tells beside the link.
    const std::string Told = Bin + "/x-terminal-emulator.seen";
    std::filesystem::remove(Bin + "/x-terminal-emulator");
    std::filesystem::remove(Told);
    const std::string StandIn = Scratch.Path() + "/terminals/" + Case.Name;
    if (Case.Terminal) {
      std::string Script = Tell;
      Script.append(Case.Terminal).append("\n").append(RunCommand);
      WriteScript(StandIn, Script);
      std::filesystem::create_symlink(StandIn, Bin + "/x-terminal-emulator");
    }
    setenv("PATH", (Case.Xterm ? Bin + ":/usr/bin:/bin" : Bin).c_str(), 1);
    const std::string PidFile = Scratch.Path() + "/pid" + std::to_string(Row);
    const std::string Target = "row" + std::to_string(Row) + ".txt";
    std::string Parameters = "/c finish " + PidFile;
    Parameters.append(" 0 -psecret > c:\\").append(Target);
    // Only the lack of any terminal is known before the start.
    const auto Checked = reinterpret_cast<std::intptr_t>(
        CheckShellExecuteA("open", "command.com", Parameters.c_str(), Here.c_str(), SW_SHOWNORMAL));
    EXPECT_EQ(std::min<std::intptr_t>(Checked, 42), Case.Result == 2 ? 2 : 42);
    EXPECT_EQ(Checked <= 32 ? GetLastError() : 0, Checked <= 32 ? DBB_ERROR_NO_TERMINAL : 0);
    SetLastError(0);
    const auto Result = reinterpret_cast<std::intptr_t>(ShellExecuteA(
        nullptr, "open", "command.com", Parameters.c_str(), Here.c_str(), SW_SHOWNORMAL));
    const unsigned long LastError = GetLastError();
    EXPECT_EQ(std::min<std::intptr_t>(Result, 42), Case.Result);
    EXPECT_EQ(Result > 32 ? "" : DescribeShellExecuteError(Result, LastError), Case.Reason);
    if (Case.Dumped) {
      const pid_t CommandCom = CommandComOf(PidFile);
      ASSERT_GT(CommandCom, 0);
      WriteFile(PidFile + ".go", "");
      EXPECT_TRUE(WaitUntil([&] { return ReadFile(DriveC + "/" + Target) == "ran\n"; },
                            std::chrono::seconds(20)));
      EXPECT_TRUE(WaitUntil([&] { return HasEnded(CommandCom); }, std::chrono::seconds(20)));
      continue;
    }
    EXPECT_FALSE(std::filesystem::exists(PidFile));
    EXPECT_FALSE(std::filesystem::exists(DriveC + "/" + Target));
    if (Result <= 32)
      continue;
    // Started as far as the launch can tell: the watcher holds the hand-over
    // until the terminal fails, or its time is over (here, it is stopped).
    std::istringstream Seen(ReadFile(Told));
    pid_t Watcher = 0, Terminal = 0;
    Seen >> Watcher >> Terminal;
    std::string Word, HandOver;
    while (Seen >> Word)
      if (Word.starts_with("--parameters-from="))
        HandOver = Word.substr(Word.find('=') + 1);
    ASSERT_FALSE(HandOver.empty());
    EXPECT_TRUE(std::filesystem::exists(HandOver));
    const std::optional<TProcessStat> Stat = ReadProcessStat(Watcher);
    ASSERT_TRUE(Stat);
    // One that is still up fails at last; the other's watcher is told to stop.
    if (std::filesystem::exists("/proc/" + std::to_string(Terminal)))
      EXPECT_EQ(kill(Terminal, SIGKILL), 0);
    else
      EXPECT_EQ(kill(Watcher, SIGTERM), 0);
    EXPECT_TRUE(
        WaitUntil([&] { return !std::filesystem::exists(HandOver); }, std::chrono::seconds(20)));
  }
}

}  // namespace
