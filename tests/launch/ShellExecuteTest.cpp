// ShellExecuteA without a window: it starts the real command.com (found
// beside this test, as dbbackup finds it beside itself) detached, returns
// without waiting, and hands over the parameters off every command line,
// with drive C:'s folder, only in a folder that is the user's alone, and
// removes a hand-over that nobody takes; and the terminal a window opens in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "commandcom/LaunchTitle.h"
#include "drive/DriveProgram.h"
#include "launch/ShellApi.h"
#include "launch/posix/ShellExecuteHook.h"
#include "launch/posix/Terminal.h"
#include "tests/commandcom/TestProcess.h"
#include "tests/common/ProcessState.h"
#include "tests/common/TestFiles.h"

namespace {

// True when CommandLine (NUL-separated, as /proc shows it) is command.com
// and one "--parameters-from=RUNTIME/dbbackup-XXXXXX/parameters-<32 hex>".
bool NamesOnlyAHandOverFile(const std::string& CommandLine, const std::string& Runtime) {
  const std::string Program = std::filesystem::canonical(COMMAND_COM_PATH).string();
  const std::string Start = "--parameters-from=" + Runtime + "/dbbackup-";
  if (!CommandLine.starts_with(Program + '\0' + Start) || !CommandLine.ends_with('\0'))
    return false;
  const std::string Rest =
      CommandLine.substr(Program.size() + 1 + Start.size(),
                         CommandLine.size() - Program.size() - 1 - Start.size() - 1);
  auto All = [](std::string_view Text, std::size_t Count, auto Allowed) {
    return Text.size() == Count && std::all_of(Text.begin(), Text.end(), Allowed);
  };
  const std::string_view Folder = std::string_view(Rest).substr(0, 6);
  const std::string_view Name =
      std::string_view(Rest).substr(std::min<std::size_t>(Rest.size(), 6));
  return All(Folder, 6, [](char C) { return std::isalnum(static_cast<unsigned char>(C)) != 0; }) &&
         Name.starts_with("/parameters-") && All(Name.substr(12), 32, [](char C) {
           return std::isxdigit(static_cast<unsigned char>(C)) != 0 &&
                  !std::isupper(static_cast<unsigned char>(C));
         });
}

constexpr char DriveProgramText[] = "c:\\mysql\\bin\\mysqldump|mysqldump|mariadb-dump";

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
    // No notice of these launches on the desktop of whoever runs the tests.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // A runtime folder of the test's own, memory-backed as the user's is.
    std::string Template = "/dev/shm/shell-execute-test-XXXXXX";
    ASSERT_TRUE(mkdtemp(Template.data()));
    Runtime = Template;
    setenv("XDG_RUNTIME_DIR", Runtime.c_str(), 1);
    ProvideDriveProgram({"c:\\mysql\\bin\\mysqldump", {"mysqldump", "mariadb-dump"}});
  }

  void TearDown() override { std::filesystem::remove_all(Runtime); }

  // What the launches left in the runtime folder.
  std::vector<std::string> LeftInRuntime() const {
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Runtime))
      Names.push_back(Entry.path().filename());
    return Names;
  }

  TScratchFolder Scratch;
  std::string Here, Bin, DriveC, Runtime;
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

  ASSERT_TRUE(
      WaitUntil([&] { return ReadFile(PidFile).ends_with("\n"); }, std::chrono::seconds(10)));
  const pid_t Pid = std::stoi(ReadFile(PidFile));
  // Its command line names only the hand-over file: no parameter, no password.
  const std::string CommandLine = ReadFile("/proc/" + std::to_string(Pid) + "/cmdline");
  EXPECT_TRUE(NamesOnlyAHandOverFile(CommandLine, Runtime)) << CommandLine;
  // command.com took the file, and its folder, before its program ran.
  EXPECT_EQ(LeftInRuntime(), std::vector<std::string>{});
  const std::optional<TProcessStat> Stat = ReadProcessStat(Pid);
  ASSERT_TRUE(Stat);
  EXPECT_NE(Stat->Parent, getpid());    // reparented
  EXPECT_NE(Stat->Session, getsid(0));  // a session of its own
  // The watcher the launch left, a copy of this program, ends once the
  // hand-over is taken, and command.com is reparented again.
  const auto ProgramOf = [](pid_t Process) {
    std::error_code Gone;
    return std::filesystem::read_symlink("/proc/" + std::to_string(Process) + "/exe", Gone);
  };
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::optional<TProcessStat> Now = ReadProcessStat(Pid);
        return Now && ProgramOf(Now->Parent) != ProgramOf(getpid());
      },
      std::chrono::seconds(10)));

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
  bool KnownBefore;  // CheckShellExecuteA tells it too; else only the start
};

// CheckShellExecuteA answers as the launch does for each failure it can
// know without starting anything, and lets the others pass; it leaves no
// hand-over behind either way.
TEST_F(ShellExecuteTest, ReturnsWin32CodesOnFailure) {
  WriteFile(Scratch.Path() + "/garbage", "neither a script nor a program\n", 0755);
  const std::string Status = "/c status 0";
  const std::vector<TFailureCase> Cases = {
      {"a missing program", "open", "nosuch.com", Status, "", 2, 2,
       "找不到程式檔案。\nThe program file was not found.", true},
      {"no program named", "open", "", Status, "", 2, 2,
       "找不到程式檔案。\nThe program file was not found.", true},
      {"a folder is not a program", "open", "@", Status, "", 2, 2,
       "找不到程式檔案。\nThe program file was not found.", true},
      {"a missing folder to start in", nullptr, "command.com", Status, "@/missing", 3, 3,
       "找不到要在其中啟動程式的資料夾。\nThe folder to start the program in was not found.",
       false},
      {"a file that is no program", "open", "@/garbage", Status, "", 11, 11,
       "程式檔案不是有效的執行檔。\nThe program file is not a valid executable.", false},
      {"an operation other than open", "print", "command.com", Status, "", 31, 1155,
       "沒有程式與這項操作關聯。\nNo program is associated with this operation.", true},
  };
  for (const TFailureCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    auto Expand = [&](const std::string& Text) {
      return Text.starts_with("@") ? Scratch.Path() + Text.substr(1) : Text;
    };
    SetLastError(0);
    const std::intptr_t Checked =
        Code(CheckShellExecuteA(Case.Operation, Expand(Case.File).c_str(), Case.Parameters.c_str(),
                                Expand(Case.Directory).c_str(), SW_HIDE));
    EXPECT_EQ(Checked, Case.KnownBefore ? Case.Expected : 42);
    EXPECT_EQ(GetLastError(), Case.KnownBefore ? Case.LastError : 0);
    EXPECT_EQ(LeftInRuntime(), std::vector<std::string>{});
    SetLastError(0);
    const std::intptr_t Result =
        Code(ShellExecuteA(nullptr, Case.Operation, Expand(Case.File).c_str(),
                           Case.Parameters.c_str(), Expand(Case.Directory).c_str(), SW_HIDE));
    const unsigned long LastError = GetLastError();
    EXPECT_EQ(Result, Case.Expected);
    EXPECT_EQ(LastError, Case.LastError);
    EXPECT_EQ(DescribeShellExecuteError(Result, LastError), Case.Description);
    // A launch that failed takes its hand-over back.
    EXPECT_EQ(LeftInRuntime(), std::vector<std::string>{});
  }
  waitpid(-1, nullptr, WNOHANG);
}

struct TLengthCase {
  const char* Name;
  std::size_t Length;
};

// The file carries parameters of any length whole, past Win32's limit of
// 32,767 characters and the kernel's for one argument string (128 KiB):
// each word of 999 characters reaches the program, and the last, shorter one.
TEST_F(ShellExecuteTest, HandsOverParametersOfAnyLengthWhole) {
  WriteScript(Bin + "/note", R"(out=$1; shift; n=0
for a in "$@"; do n=$((n + ${#a})); done
echo "$# $n $a" > "$out")");
  const std::vector<TLengthCase> Cases = {
      {"40,000 characters", 40'000},
      {"200,000 characters", 200'000},
  };
  for (const TLengthCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Noted = Scratch.Path() + "/noted-" + std::to_string(Case.Length);
    std::string Parameters = "/c note " + Noted;
    std::size_t Words = 0, Characters = 0;
    while (Parameters.size() + 1 + 999 + 4 <= Case.Length) {
      Parameters += " " + std::string(999, 'x');
      ++Words;
      Characters += 999;
    }
    const std::string Last(Case.Length - Parameters.size() - 1, 'e');
    Parameters += " " + Last;
    ASSERT_EQ(Parameters.size(), Case.Length);
    const std::intptr_t Result = Code(
        ShellExecuteA(nullptr, "open", "command.com", Parameters.c_str(), Here.c_str(), SW_HIDE));
    EXPECT_GT(Result, 32);
    const std::string Expected = std::to_string(Words + 1) + " " +
                                 std::to_string(Characters + Last.size()) + " " + Last + "\n";
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(Noted) == Expected; }, std::chrono::seconds(10)))
        << ReadFile(Noted);
  }
}

struct TRuntimeCase {
  const char* Name;
  std::string RuntimeFolder;  // XDG_RUNTIME_DIR, or empty for none
  std::string Holder;         // the folder the hand-over's own folder is in
  bool NeedsRoot = false;     // makes a folder of another user
};

// A folder for XDG_RUNTIME_DIR, memory-backed, with Mode and Owner.
std::string RuntimeFolderWith(const std::string& Name, unsigned Mode, uid_t Owner) {
  std::string Folder = "/dev/shm/" + Name;
  std::filesystem::create_directories(Folder);
  chmod(Folder.c_str(), Mode);
  // Fails without root, whose rows are then left out.
  [[maybe_unused]] const int Given = chown(Folder.c_str(), Owner, Owner);
  return Folder;
}

// Seen by a program that takes the hand-over itself: one argument
// naming a private file, 0600 in a 0700 folder of its own in the runtime
// folder, that holds the parameters, drive C:'s folder and the drive
// program. A runtime folder on a disk, or none, gives way to /dev/shm, so
// the password reaches no disk; so does one that another user could change
// (theirs, or open to others), where the hand-over could be swapped.
TEST_F(ShellExecuteTest, HandsOverInAPrivateFileInMemory) {
  const std::string OnDisk = std::filesystem::current_path();  // the build's folder
  struct statfs Status {};
  ASSERT_EQ(statfs(OnDisk.c_str(), &Status), 0);
  const bool DiskFolder = Status.f_type != TMPFS_MAGIC && Status.f_type != RAMFS_MAGIC;
  const std::string Prefix = std::filesystem::path(Runtime).filename().string();
  const std::vector<TRuntimeCase> Cases = {
      {"the user's runtime folder", Runtime, Runtime},
      {"a runtime folder on a disk", OnDisk, "/dev/shm"},
      {"no runtime folder", "", "/dev/shm"},
      {"a runtime folder open to others", RuntimeFolderWith(Prefix + "-open", 0755, geteuid()),
       "/dev/shm"},
      {"another user's runtime folder", RuntimeFolderWith(Prefix + "-theirs", 0700, 65534),
       "/dev/shm", true},
  };
  const std::string Parameters = "/c x -psecret > c:\\out.sql";
  const std::string Program = Scratch.Path() + "/inspect";
  for (const TRuntimeCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    if (Case.RuntimeFolder == OnDisk && !DiskFolder)
      continue;  // the build's folder is memory-backed here
    if (Case.NeedsRoot && geteuid() != 0)
      continue;  // the folder could not be given to another user
    // The program tells what it saw in the file "$0.seen", whole at once.
    const std::string Seen = Program + ".seen";
    std::filesystem::remove(Seen);
    WriteScript(Program, R"(f=${1#--parameters-from=}
{ echo "$#"; /usr/bin/dirname "${f%/*}"; /usr/bin/stat -c '%a %F' "${f%/*}" "$f"; /bin/cat "$f"
} > "$0.part"; /bin/rm -r "${f%/*}"; /bin/mv "$0.part" "$0.seen")");
    if (Case.RuntimeFolder.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", Case.RuntimeFolder.c_str(), 1);
    ASSERT_GT(Code(ShellExecuteA(nullptr, "open", Program.c_str(), Parameters.c_str(), Here.c_str(),
                                 SW_HIDE)),
              32);
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Seen); }, std::chrono::seconds(10)));
    const std::string Shown = ReadFile(Seen);
    EXPECT_EQ(Shown, "1\n" + Case.Holder + "\n700 directory\n600 regular file\ndrive-c=" + DriveC +
                         std::string(1, '\0') + "drive-program=" + DriveProgramText +
                         std::string(1, '\0') + "parameters=" + Parameters + std::string(1, '\0'));
    // Nothing was made in a runtime folder passed over.
    if (!Case.RuntimeFolder.empty() && Case.Holder != Case.RuntimeFolder) {
      for (const auto& Entry : std::filesystem::directory_iterator(Case.RuntimeFolder))
        EXPECT_FALSE(Entry.path().filename().string().starts_with("dbbackup-")) << Entry.path();
    }
  }
  for (const char* Suffix : {"-open", "-theirs"})
    std::filesystem::remove_all("/dev/shm/" + Prefix + Suffix);
}

struct TDriveCase {
  const char* Name;
  std::vector<std::string> Set;     // this program's environment
  std::vector<std::string> Remove;  // names taken out of it
  std::string DriveC;               // "@" for the scratch folder
};

// The drive C: folder handed over is the one this program uses, which is
// the one it asked about before replacing a file: from its own environment,
// made absolute, since command.com may start in another folder or with
// another environment.
TEST_F(ShellExecuteTest, HandsOverTheDriveTheProgramUses) {
  const std::vector<TDriveCase> Cases = {
      {"DBBACKUP_DRIVE_C as set", {"DBBACKUP_DRIVE_C=@/set_c"}, {}, "@/set_c"},
      {"a relative DBBACKUP_DRIVE_C, from this program's folder",
       {"DBBACKUP_DRIVE_C=relative/c"},
       {},
       std::filesystem::current_path().string() + "/relative/c"},
      {"the default under the data folder",
       {"XDG_DATA_HOME=@/data"},
       {"DBBACKUP_DRIVE_C"},
       "@/data/dbbackup/drive_c"},
  };
  const std::string Program = Scratch.Path() + "/inspect";
  WriteScript(Program, R"(f=${1#--parameters-from=}
/usr/bin/tr '\0' '\n' < "$f" | /bin/sed -n 's/^drive-c=//p' > "$0.part"; /bin/rm -r "${f%/*}"
/bin/mv "$0.part" "$0.seen")");
  const std::string Seen = Program + ".seen";
  auto Expand = [&](const std::string& Text) {
    return Text.starts_with("@") ? Scratch.Path() + Text.substr(1) : Text;
  };
  for (const TDriveCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::filesystem::remove(Seen);
    for (const std::string& Entry : Case.Set) {
      const std::size_t Equals = Entry.find('=');
      setenv(Entry.substr(0, Equals).c_str(), Expand(Entry.substr(Equals + 1)).c_str(), 1);
    }
    for (const std::string& Name : Case.Remove)
      unsetenv(Name.c_str());
    ASSERT_GT(Code(ShellExecuteA(nullptr, "open", Program.c_str(), "/c x", Here.c_str(), SW_HIDE)),
              32);
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Seen); }, std::chrono::seconds(10)));
    EXPECT_EQ(ReadFile(Seen), Expand(Case.DriveC) + "\n");
  }
}

struct TPlaceCase {
  const char* Name;
  const char* RuntimeOptions;  // a tmpfs for XDG_RUNTIME_DIR, or nullptr for none
  bool RuntimeReadOnly;
  bool SharedOnDisk;  // /dev/shm a folder on a disk; else a read-only tmpfs
  std::string Outcome;
};

// With no memory-backed folder that is the user's alone and takes a new
// folder, the launch is refused with the true reason, and nothing is made
// or started; a runtime folder that cannot be written gives way to
// /dev/shm. Each row runs in a child with a mount namespace of its own, in
// which the folders are what the row says; that takes root.
TEST_F(ShellExecuteTest, PlacesTheHandOverOnlyWherePrivateOrRefuses) {
  if (geteuid() != 0)
    GTEST_SKIP() << "replacing /dev/shm in a mount namespace of its own needs root";
  const std::string OnDisk = Scratch.Path() + "/on-disk";
  std::filesystem::create_directories(OnDisk);
  chmod(OnDisk.c_str(), 01777);
  struct statfs Disk {};
  ASSERT_EQ(statfs(OnDisk.c_str(), &Disk), 0);
  if (Disk.f_type == TMPFS_MAGIC || Disk.f_type == RAMFS_MAGIC)
    GTEST_SKIP() << "the scratch folder is memory-backed here";
  const std::string RuntimeMount = Scratch.Path() + "/runtime";
  std::filesystem::create_directories(RuntimeMount);
  const std::string NoFolder =
      "code 5\n沒有可存放命令的私人記憶體資料夾：XDG_RUNTIME_DIR 必須指向自己的、權限為 0700 "
      "且位於 "
      "tmpfs 上的資料夾，否則 /dev/shm 必須可以使用。\nNo private memory-backed folder can hold "
      "the command: XDG_RUNTIME_DIR must name a folder of yours with mode 0700 on tmpfs, or "
      "/dev/shm must be usable.\n";
  const std::vector<TPlaceCase> Cases = {
      {"no runtime folder, /dev/shm on a disk", nullptr, false, true, NoFolder},
      {"another user's runtime folder, /dev/shm on a disk", "mode=0700,uid=65534", false, true,
       NoFolder},
      {"a runtime folder open to others, /dev/shm on a disk", "mode=0777", false, true, NoFolder},
      {"a read-only runtime folder and a read-only /dev/shm", "mode=0700", true, false,
       "code 5\n無法寫入存放命令的私人資料夾：XDG_RUNTIME_DIR 和 /dev/shm 都無法建立新資料夾。\n"
       "The private folder for the command cannot be written: neither XDG_RUNTIME_DIR nor "
       "/dev/shm takes a new folder.\n"},
      {"a read-only runtime folder", "mode=0700", true, false, "code 42\nin /dev/shm\n"},
  };
  const std::string Program = Scratch.Path() + "/inspect";
  WriteScript(Program, R"(f=${1#--parameters-from=}; d=$(/usr/bin/dirname "${f%/*}")
/bin/rm -r "${f%/*}"; echo "in $d" > "$0.part"; /bin/mv "$0.part" "$0.seen")");
  const std::string Seen = Program + ".seen";
  for (const TPlaceCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::filesystem::remove(Seen);
    const bool Refused = !Case.Outcome.starts_with("code 42");
    int Told[2];
    ASSERT_EQ(pipe(Told), 0);
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
      close(Told[0]);
      auto Mounted = [&] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
          return false;
        if (Case.RuntimeOptions &&
            mount("tmpfs", RuntimeMount.c_str(), "tmpfs", Case.RuntimeReadOnly ? MS_RDONLY : 0,
                  Case.RuntimeOptions) != 0)
          return false;
        if (Case.SharedOnDisk)
          return mount(OnDisk.c_str(), "/dev/shm", nullptr, MS_BIND, nullptr) == 0;
        // Read-only for the refused row only; writable but fresh for the other.
        return mount("tmpfs", "/dev/shm", "tmpfs", Refused ? MS_RDONLY : 0, "mode=1777") == 0;
      };
      std::string Report = "no namespace\n";
      if (Mounted()) {
        if (Case.RuntimeOptions)
          setenv("XDG_RUNTIME_DIR", RuntimeMount.c_str(), 1);
        else
          unsetenv("XDG_RUNTIME_DIR");
        // The check before a launch knows the same, and leaves nothing.
        const std::intptr_t Checked =
            Code(CheckShellExecuteA("open", Program.c_str(), "/c status 0 -psecret", "", SW_HIDE));
        const unsigned long CheckedError = Checked <= 32 ? GetLastError() : 0;
        std::string Told;
        for (const std::string& Folder : {RuntimeMount, std::string("/dev/shm")})
          for (const auto& Entry : std::filesystem::directory_iterator(Folder))
            Told += "the check left " + Entry.path().string() + "\n";
        const std::intptr_t Result = Code(
            ShellExecuteA(nullptr, "open", Program.c_str(), "/c status 0 -psecret", "", SW_HIDE));
        const unsigned long LaunchError = Result <= 32 ? GetLastError() : 0;
        if (Checked != Result || CheckedError != LaunchError)
          Told += "the check said " + std::to_string(Checked) + " " + std::to_string(CheckedError) +
                  "\n";
        Report = Told + "code " + std::to_string(Result) + "\n";
        if (Result <= 32)
          Report += DescribeShellExecuteError(Result, GetLastError()) + "\n";
        else if (WaitUntil([&] { return std::filesystem::exists(Seen); }, std::chrono::seconds(10)))
          Report += ReadFile(Seen);
        // Nothing is left where a hand-over could have gone.
        for (const std::string& Folder : {RuntimeMount, std::string("/dev/shm")})
          for (const auto& Entry : std::filesystem::directory_iterator(Folder))
            Report += "left " + Entry.path().string() + "\n";
      }
      [[maybe_unused]] const ssize_t Wrote = write(Told[1], Report.data(), Report.size());
      _exit(0);
    }
    close(Told[1]);
    std::string Report;
    char Buffer[4096];
    ssize_t Got;
    while ((Got = read(Told[0], Buffer, sizeof Buffer)) > 0)
      Report.append(Buffer, static_cast<std::size_t>(Got));
    close(Told[0]);
    waitpid(Child, nullptr, 0);
    EXPECT_EQ(Report, Case.Outcome);
    EXPECT_FALSE(std::filesystem::exists(DriveC));  // command.com never ran
  }
}

// A launch whose watcher was killed before its hand-over was taken leaves
// the password in the clear; the next launch removes it, but not one that
// a live launch holds, however old it looks, nor one younger than a launch
// watches. The ages are set back rather than waited for.
TEST_F(ShellExecuteTest, RemovesHandOversThatNoLiveLaunchHolds) {
  // Tells its watcher and its hand-over's folder, waits at its gate, then
  // takes the hand-over as command.com would.
  const std::string Hold = R"(f=${1#--parameters-from=}; echo "$PPID ${f%/*}" > "$0.part"
/bin/mv "$0.part" "$0.seen"; read -r _ < "$0.gate"; /bin/rm -rf "${f%/*}")";
  struct TLaunch {
    std::string Program;
    std::thread Caller;
    std::intptr_t Result = 0;
    pid_t Watcher = 0;
    std::string Folder;
  };
  auto Start = [&](TLaunch& Launch, const std::string& Name) {
    Launch.Program = Scratch.Path() + "/" + Name;
    WriteScript(Launch.Program, Hold);
    ASSERT_EQ(mkfifo((Launch.Program + ".gate").c_str(), 0600), 0);
    Launch.Caller = std::thread([&Launch, this] {
      Launch.Result = Code(ShellExecuteA(nullptr, "open", Launch.Program.c_str(), "/c x -psecret",
                                         Here.c_str(), SW_HIDE));
    });
    const std::string Seen = Launch.Program + ".seen";
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Seen); }, std::chrono::seconds(10)));
    std::istringstream(ReadFile(Seen)) >> Launch.Watcher >> Launch.Folder;
  };
  auto SetBack = [](const std::string& Folder) {
    struct timespec Times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 2L * 60, 0}};
    return utimensat(AT_FDCWD, Folder.c_str(), Times, 0) == 0;
  };
  // Each launch looks, so the ages are set back once all three are there.
  TLaunch Live, Young, Killed;
  Start(Live, "live");
  for (TLaunch* Launch : {&Young, &Killed}) {
    Start(*Launch, Launch == &Young ? "young" : "killed");
    ASSERT_EQ(kill(Launch->Watcher, SIGKILL), 0);
    Launch->Caller.join();
    EXPECT_GT(Launch->Result, 32);  // a watcher gone counts as started
  }
  ASSERT_TRUE(SetBack(Live.Folder));
  ASSERT_TRUE(SetBack(Killed.Folder));
  ASSERT_TRUE(std::filesystem::exists(Killed.Folder));

  // Another launch, whose program takes its hand-over at once.
  const std::string Taker = Scratch.Path() + "/taker";
  // It tells that it ran before it takes the hand-over, which ends the launch.
  WriteScript(Taker, R"(f=${1#--parameters-from=}; : > "$0.ran"; /bin/rm -r "${f%/*}")");
  EXPECT_GT(Code(ShellExecuteA(nullptr, "open", Taker.c_str(), "/c x", Here.c_str(), SW_HIDE)), 32);
  EXPECT_TRUE(std::filesystem::exists(Taker + ".ran"));
  EXPECT_FALSE(std::filesystem::exists(Killed.Folder));
  EXPECT_TRUE(std::filesystem::exists(Live.Folder + "/"));
  EXPECT_TRUE(std::filesystem::exists(Young.Folder + "/"));

  for (TLaunch* Launch : {&Killed, &Young, &Live})
    EXPECT_TRUE(Release(Launch->Program + ".gate"));
  Live.Caller.join();
  EXPECT_GT(Live.Result, 32);
  EXPECT_TRUE(WaitUntil([&] { return LeftInRuntime().empty(); }, std::chrono::seconds(10)));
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

TEST_F(ShellExecuteTest, CallsTheCheckHookInsteadWhileOneIsSet) {
  std::vector<std::string> Seen;
  const TShellExecuteCheckHook Previous =
      SetShellExecuteCheckHook([&](const char* Operation, const char* File, const char* Parameters,
                                   const char* Directory, int Show) {
        Seen = {Operation, File, Parameters, Directory, std::to_string(Show)};
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return reinterpret_cast<HINSTANCE>(std::intptr_t{8});  // NOLINT(performance-no-int-to-ptr)
      });
  EXPECT_FALSE(Previous);
  EXPECT_EQ(Code(CheckShellExecuteA("open", "command.com", "/c x", "d", SW_SHOWNORMAL)), 8);
  EXPECT_EQ(Seen, (std::vector<std::string>{"open", "command.com", "/c x", "d", "1"}));
  EXPECT_EQ(GetLastError(), 206ul);
  EXPECT_TRUE(SetShellExecuteCheckHook({}));
  // A hook of the launch leaves the check its own.
  SetShellExecuteHook([](HWND, const char*, const char*, const char*, const char*, int) {
    return reinterpret_cast<HINSTANCE>(std::intptr_t{42});  // NOLINT(performance-no-int-to-ptr)
  });
  EXPECT_EQ(Code(CheckShellExecuteA("open", "nosuch.com", "/c x", "", SW_HIDE)), 2);
  SetShellExecuteHook({});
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
      {"a title sequence of its own in a target",
       "/c x -psecret > \"c:\\g\033]0;evil\a\x9c\xc2\x9ch.sql\"",
       R"(command.com > c:\g]0;evilh.sql)"},
  };
  for (const TTitleCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(LaunchTitle("command.com", Case.Parameters), Case.Title);
  }
}

struct TControlCase {
  const char* Name;
  std::string Text;
  std::string Kept;
};

// A terminal takes a control character in a title as a command of its own,
// C1 ones and stray bytes included where it reads UTF-8.
TEST(WithoutControlCharacters, LeavesOutWhatATerminalWouldObey) {
  // Letters past "f", so that no \x escape runs on into them.
  const std::vector<TControlCase> Cases = {
      {"plain text", R"(command.com > c:\shop.sql)", R"(command.com > c:\shop.sql)"},
      {"C0 controls and DEL", "g\x01\th\ni\rj\033k\al\x7fm", "ghijklm"},
      {"C1 controls as UTF-8: CSI, ST, OSC", "g\xc2\x9bh\xc2\x9ci\xc2\x9dj", "ghij"},
      {"C1 controls as bytes", "g\x9bh\x9ci", "ghi"},
      {"the letters beside them kept", "\xc2\xa0\xc2\x80\xc3\xa9", "\xc2\xa0\xc3\xa9"},
      {"Chinese, Greek and U+2028 kept", "備份 αβ \xe2\x80\xa8", "備份 αβ \xe2\x80\xa8"},
      {"an overlong ESC", "g\xc0\x9bh", "gh"},
      {"a character cut short", "g\xe5\x82h\xe5", "gh"},
      {"a surrogate and past U+10FFFF", "g\xed\xa0\x80h\xf4\x90\x80\x80i", "ghi"},
      {"four bytes kept", "g\xf0\x9f\x98\x80h", "g\xf0\x9f\x98\x80h"},
      {"nothing", "", ""},
  };
  for (const TControlCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(WithoutControlCharacters(Case.Text), Case.Kept);
  }
}

struct TTerminalCase {
  const char* Name;
  std::vector<std::string> Arguments;
};

// Each terminal titles the window and runs the one command its own way;
// one not known here is asked the way Debian asks every x-terminal-emulator.
TEST(TerminalArguments, RunTheCommandTheTerminalsOwnWay) {
  const std::vector<std::string> Command = {"/opt/command.com", "--parameters-from=/run/f"};
  const std::string Title = R"(command.com > c:\shop.sql)";
  const std::vector<TTerminalCase> Cases = {
      {"xterm", {"/t", "-T", Title, "-e", "/opt/command.com", "--parameters-from=/run/f"}},
      {"uxterm", {"/t", "-T", Title, "-e", "/opt/command.com", "--parameters-from=/run/f"}},
      {"lxterm", {"/t", "-T", Title, "-e", "/opt/command.com", "--parameters-from=/run/f"}},
      {"xfce4-terminal",
       {"/t", "--title=" + Title, "-x", "/opt/command.com", "--parameters-from=/run/f"}},
      {"gnome-terminal", {"/t", "-t", Title, "--", "/opt/command.com", "--parameters-from=/run/f"}},
      {"mate-terminal", {"/t", "-t", Title, "-x", "/opt/command.com", "--parameters-from=/run/f"}},
      {"sakura", {"/t", "-t", Title, "-x", "'/opt/command.com' '--parameters-from=/run/f'"}},
      {"qterminal", {"/t", "-e", "/opt/command.com", "--parameters-from=/run/f"}},
      {"konsole",
       {"/t", "-p", "tabtitle=" + Title, "-e", "/opt/command.com", "--parameters-from=/run/f"}},
      {"tilix", {"/t", "--title=" + Title, "-e", "/opt/command.com", "--parameters-from=/run/f"}},
      {"x-terminal-emulator",
       {"/t", "-T", Title, "-e", "/opt/command.com", "--parameters-from=/run/f"}},
  };
  for (const TTerminalCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(TerminalArguments({"/t", Case.Name}, Title, Command), Case.Arguments);
  }
}

struct TChoiceCase {
  const char* Name;
  const char* LinkedTo;  // what x-terminal-emulator leads to, or nullptr for none
  bool Xterm;            // an xterm on the search path
  std::optional<std::pair<const char*, const char*>> Chosen;  // its path (in the folder), name
  const char* AlsoThere = nullptr;                            // another program on the search path
};

// x-terminal-emulator is known by the program its links lead to; one not
// known gets Debian's options for x-terminal-emulator, and xterm stands in
// only where there is no choice. For Debian's wrappers, which would look
// their terminal up through PATH themselves, it is the terminal they start,
// from the same folders.
TEST(ChosenTerminal, FollowsTheDesktopsChoice) {
  const std::pair Debian{"x-terminal-emulator", "x-terminal-emulator"};
  std::vector<TChoiceCase> Cases = {
      {"a known terminal", "xfce4-terminal", true,
       std::pair{"x-terminal-emulator", "xfce4-terminal"}},
      {"a terminal not known, with xterm", "someterm", true, Debian},
      {"a terminal not known, alone", "someterm", false, Debian},
      {"no choice", nullptr, true, std::pair{"xterm", "xterm"}},
      {"no terminal", nullptr, false, std::nullopt},
      {"gnome-terminal's wrapper", "gnome-terminal.wrapper", true,
       std::pair{"gnome-terminal", "gnome-terminal"}, "gnome-terminal"},
      {"xfce4-terminal's wrapper, with xterm", "xfce4-terminal.wrapper", true,
       std::pair{"xfce4-terminal", "xfce4-terminal"}, "xfce4-terminal"},
      {"mate-terminal's wrapper", "mate-terminal.wrapper", false,
       std::pair{"mate-terminal", "mate-terminal"}, "mate-terminal"},
      {"tilix's wrapper", "tilix.wrapper", false, std::pair{"tilix", "tilix"}, "tilix"},
      {"a wrapper whose terminal is not there, with xterm", "gnome-terminal.wrapper", true,
       std::pair{"xterm", "xterm"}},
      {"a wrapper whose terminal is not there, alone", "gnome-terminal.wrapper", false,
       std::nullopt},
  };
  // The other terminals that register as x-terminal-emulator in Debian.
  for (const char* Known : {"konsole", "qterminal", "sakura"})
    Cases.push_back({Known, Known, true, std::pair{"x-terminal-emulator", Known}});
  for (const char* Other : {"lxterminal", "terminator", "urxvt", "terminology", "kitty",
                            "alacritty", "stterm", "cool-retro-term", "deepin-terminal"})
    Cases.push_back({Other, Other, true, Debian});
  for (const TChoiceCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TScratchFolder Scratch;
    const std::string Bin = Scratch.Path() + "/bin", Real = Scratch.Path() + "/real";
    if (Case.LinkedTo) {
      // As Debian links it: through an alternatives link to the real program.
      WriteScript(Real + "/" + Case.LinkedTo, "exit 0");
      std::filesystem::create_directories(Scratch.Path() + "/alternatives");
      std::filesystem::create_symlink(Real + "/" + Case.LinkedTo,
                                      Scratch.Path() + "/alternatives/x-terminal-emulator");
      std::filesystem::create_directories(Bin);
      std::filesystem::create_symlink(Scratch.Path() + "/alternatives/x-terminal-emulator",
                                      Bin + "/x-terminal-emulator");
    }
    if (Case.Xterm)
      WriteScript(Bin + "/xterm", "exit 0");
    if (Case.AlsoThere)
      WriteScript(Bin + "/" + Case.AlsoThere, "exit 0");
    const std::optional<TTerminal> Chosen = ChosenTerminal({Bin});
    ASSERT_EQ(Chosen.has_value(), Case.Chosen.has_value());
    if (Chosen) {
      EXPECT_EQ(Chosen->Path, Bin + "/" + Case.Chosen->first);
      EXPECT_EQ(Chosen->Name, Case.Chosen->second);
    }
  }
}

}  // namespace
