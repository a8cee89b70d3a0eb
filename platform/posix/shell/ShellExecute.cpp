#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "posix/shell/ArgumentVector.h"
#include "shared/commandcom/CommandMessages.h"
#include "shared/shell/DriveProgram.h"
#include "posix/shell/DriveRoot.h"
#include "posix/shell/ExecutableSearch.h"
#include "posix/shell/HandOverFile.h"
#include "shared/shell/HandOverText.h"
#include "posix/shell/HandOverWatch.h"
#include "shared/shell/LaunchProtocol.h"
#include "shared/shell/LaunchTitle.h"
#include "posix/shell/NoticeStart.h"
#include "shared/shell/ShellApi.h"
#include "posix/shell/Terminal.h"

#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

extern char** environ;

namespace {

// Win32 promises only "greater than 32" for a started program.
constexpr std::intptr_t StartedResult = 42;

// What GetLastError() gives: one per thread, as on Win32.
thread_local unsigned long LastError = 0;

TShellExecuteHook& Hook() {
  static TShellExecuteHook Current;
  return Current;
}

// Win32 hands back its result codes as an HINSTANCE.
HINSTANCE Result(std::intptr_t Code) {
  return reinterpret_cast<HINSTANCE>(Code);  // NOLINT(performance-no-int-to-ptr)
}

// A launch's result code and, when it failed, the last error to set.
struct TOutcome {
  std::intptr_t Code;
  unsigned long LastError;
};

// A launch refused with Code, and the last error Win32 sets with it.
TOutcome Refused(std::intptr_t Code) {
  switch (Code) {
    case SE_ERR_OUT_OF_RESOURCES:
      return {Code, ERROR_NOT_ENOUGH_MEMORY};
    case SE_ERR_NOASSOC:
      return {Code, ERROR_NO_ASSOCIATION};
    default:
      return {Code, static_cast<unsigned long>(Code)};
  }
}

bool IsSet(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value && *Value;
}

// The folder of this program's executable, searched before PATH as Windows
// searches the application's folder first.
std::optional<std::string> ProgramFolder() {
  char Path[PATH_MAX];
  const ssize_t Length = readlink("/proc/self/exe", Path, sizeof Path - 1);
  if (Length <= 0)
    return std::nullopt;
  const std::string Executable(Path, static_cast<std::size_t>(Length));
  return Executable.substr(0, std::max<std::size_t>(Executable.rfind('/'), 1));
}

// Where an installed dbbackup keeps command.com: a folder of its own, off
// the search path, found from the program's real folder so that an
// installation unpacked under any root finds its own. The program's folder
// holds no symbolic links, so the normal form names the same folder.
std::string HelperFolder(const std::string& OwnFolder) {
  return (std::filesystem::path(OwnFolder) / DBBACKUP_HELPER_FOLDER).lexically_normal();
}

std::optional<std::string> FindLaunchFile(std::string_view File) {
  if (File.empty())
    return std::nullopt;
  std::optional<std::string> Found;
  if (File.find('/') != std::string_view::npos) {
    Found = FindProgramFile(std::string(File), true);
  } else {
    std::vector<std::string> Folders = PathFolders();
    if (std::optional<std::string> Own = ProgramFolder())
      Folders.insert(Folders.begin(), {*Own, HelperFolder(*Own)});
    Found = FindInFolders(File, Folders, true);
  }
  // The child changes folder before exec, so a relative find must not stay relative.
  return Found ? std::optional(AbsolutePath(*Found)) : std::nullopt;
}

std::optional<TDriveProgram>& ProvidedDriveProgram() {
  static std::optional<TDriveProgram> Program;
  return Program;
}

// The folder standing for drive C: as this program uses it, absolute, since
// command.com starts in another folder, or in a terminal server's.
std::optional<std::string> LaunchDriveC() {
  const std::optional<std::string> Root = DriveCRoot(nullptr);
  return Root ? std::optional(AbsolutePath(*Root)) : std::nullopt;
}

// Why a hand-over could not be written, as a launch's result.
TOutcome HandOverRefused(THandOverFailure Failure) {
  switch (Failure) {
    case THandOverFailure::NoPrivateFolder:
      return {SE_ERR_ACCESSDENIED, DBB_ERROR_NO_PRIVATE_FOLDER};
    case THandOverFailure::NotWritable:
      return {SE_ERR_ACCESSDENIED, DBB_ERROR_PRIVATE_FOLDER_NOT_WRITABLE};
    case THandOverFailure::NoSpace:
      break;
  }
  return Refused(SE_ERR_OUT_OF_RESOURCES);
}

// Where the start failed, told from the grandchild through the pipe.
enum class TStage : int { Fork, Directory, Exec };
struct TFailure {
  TStage Stage;
  int Errno;
};

std::intptr_t FailureCode(const TFailure& Failure) {
  switch (Failure.Errno) {
    case ENOENT:
      return Failure.Stage == TStage::Exec ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case ETXTBSY:
    case EISDIR:
      return SE_ERR_ACCESSDENIED;
    case ENOMEM:
      return SE_ERR_OOM;
    case ENOEXEC:
    case ELIBBAD:
    case EINVAL:
      return ERROR_BAD_FORMAT;
    default:
      return SE_ERR_OUT_OF_RESOURCES;
  }
}

// E2BIG: the parameters' environment string, or all arguments and the
// environment together, are over the kernel's limits. Only exec can tell,
// since the limits depend on the kernel and on the stack size allowed.
TOutcome FailureOutcome(const TFailure& Failure) {
  if (Failure.Errno == E2BIG)
    return {SE_ERR_OOM, ERROR_FILENAME_EXCED_RANGE};
  return Refused(FailureCode(Failure));
}

// Keeps a descriptor off 0, 1 and 2, which the grandchild sets itself,
// even when this process was started with some of them closed.
int AboveStandard(int Descriptor) {
  if (Descriptor < 0 || Descriptor > STDERR_FILENO)
    return Descriptor;
  const int Moved = fcntl(Descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  close(Descriptor);
  return Moved;
}

// In a forked child: async-signal-safe calls only.
[[noreturn]] void ReportAndExit(int ReportFd, TStage Stage) {
  const TFailure Failure{Stage, errno};
  // The parent sees a closed pipe with no report only if this write fails;
  // nothing better can be done here.
  [[maybe_unused]] ssize_t Ignored = write(ReportFd, &Failure, sizeof Failure);
  _exit(127);
}

[[noreturn]] void ExecGrandchild(char* const* Argv, char* const* Envp, const char* Directory,
                                 int NullFd, int ReportFd) {
  // Signal dispositions and the mask are inherited through exec: give the
  // program the defaults a freshly started one expects.
  struct sigaction Default {};
  Default.sa_handler = SIG_DFL;
  for (int Signal = 1; Signal < NSIG; ++Signal)
    sigaction(Signal, &Default, nullptr);  // fails harmlessly for SIGKILL and SIGSTOP
  sigset_t None;
  sigemptyset(&None);
  sigprocmask(SIG_SETMASK, &None, nullptr);
  if (dup2(NullFd, STDIN_FILENO) < 0)
    ReportAndExit(ReportFd, TStage::Exec);
  if (Directory && chdir(Directory) != 0)
    ReportAndExit(ReportFd, TStage::Directory);
#ifdef CLOSE_RANGE_CLOEXEC
  // The program gets no descriptor of ours beyond 0, 1 and 2.
  close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
  execve(Argv[0], Argv, Envp);
  ReportAndExit(ReportFd, TStage::Exec);
}

// Double fork: the middle child starts a new session, forks the program and
// exits at once, so the program is reparented and this process reaps only
// the middle child. With a hand-over the middle child forks a watcher
// (HandOverWatch.h) instead, which forks the program and stays its parent
// until the hand-over is taken. Waits until the program's exec succeeded or
// failed.
TOutcome StartDetached(const TArgumentVector& Argv, const TArgumentVector& Envp,
                       const char* Directory, const THandOverFile* HandOver,
                       const TArgumentVector* NotStarted) {
  int Report[2];
  if (pipe2(Report, O_CLOEXEC) != 0)
    return Refused(SE_ERR_OUT_OF_RESOURCES);
  Report[0] = AboveStandard(Report[0]);
  Report[1] = AboveStandard(Report[1]);
  const int NullFd = AboveStandard(open("/dev/null", O_RDONLY | O_CLOEXEC));
  TWatcherStart Watcher;
  if (HandOver) {
    Watcher.HandOver = HandOver->Placed();
    Watcher.Removals = AboveStandard(WatchFolder(HandOver->FolderPath()));
    Watcher.Null = NullFd;
    Watcher.HighestDescriptor = static_cast<int>(std::min(sysconf(_SC_OPEN_MAX), 1L << 20));
    Watcher.NotStarted = NotStarted ? NotStarted->Data() : nullptr;
  }
  // The watcher's own are its copies; these are this process's.
  auto CloseAfterFork = [&] {
    for (int Descriptor : {Report[1], NullFd, Watcher.Removals})
      if (Descriptor >= 0)
        close(Descriptor);
  };
  if (Report[0] < 0 || Report[1] < 0 || NullFd < 0) {
    CloseAfterFork();
    if (Report[0] >= 0)
      close(Report[0]);
    return Refused(SE_ERR_OUT_OF_RESOURCES);
  }

  const pid_t Middle = fork();
  if (Middle == 0) {
    close(Report[0]);
    setsid();
    if (HandOver) {
      const pid_t Watching = fork();
      if (Watching < 0)
        ReportAndExit(Report[1], TStage::Fork);
      if (Watching > 0)
        _exit(0);
    }
    const int Signals = HandOver ? WatcherSignals() : -1;
    const pid_t Program = fork();
    if (Program < 0)
      ReportAndExit(Report[1], TStage::Fork);
    if (Program == 0)
      ExecGrandchild(Argv.Data(), Envp.Data(), Directory, NullFd, Report[1]);
    if (HandOver)
      WatchHandOver(Watcher, Signals, Program, HandOverLifetimeMs);
    _exit(0);
  }
  CloseAfterFork();
  if (Middle < 0) {
    close(Report[0]);
    return Refused(SE_ERR_OUT_OF_RESOURCES);
  }
  // ECHILD (SIGCHLD ignored by the application) means it is already reaped.
  while (waitpid(Middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  TFailure Failure{};
  ssize_t Got;
  while ((Got = read(Report[0], &Failure, sizeof Failure)) < 0 && errno == EINTR) {
  }
  close(Report[0]);
  if (Got == static_cast<ssize_t>(sizeof Failure))
    return FailureOutcome(Failure);
  return {StartedResult, 0};
}

TOutcome RealShellExecute(const char* Operation, const char* File, const char* Parameters,
                          const char* Directory, int ShowCommand) {
  if (Operation && *Operation && strcasecmp(Operation, "open") != 0)
    return Refused(SE_ERR_NOASSOC);
  const std::optional<std::string> Program = FindLaunchFile(File ? File : "");
  if (!Program)
    return Refused(ERROR_FILE_NOT_FOUND);
  const bool Display = IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
  // Without a terminal the program still runs, only without a window.
  const std::optional<TTerminal> Terminal =
      ShowCommand != SW_HIDE && Display ? ChosenTerminal(PathFolders()) : std::nullopt;

  std::vector<std::string> Command = {*Program};
  // In a window of its own a failed command waits for Enter.
  if (Terminal)
    Command.emplace_back(HoldOnErrorSwitch);
  THandOverFile HandOver;
  const bool HandsOver = Parameters && *Parameters;
  if (HandsOver) {
    std::string Text = EncodeHandOver({Parameters, LaunchDriveC(), ProvidedDriveProgram()});
    THandOverFailure Failure{};
    const bool Written = HandOver.Write(Text, &Failure);
    std::fill(Text.begin(), Text.end(), '\0');
    if (!Written)
      return HandOverRefused(Failure);
    Command.push_back(std::string(ParametersFromSwitch) + HandOver.Path());
  }
  std::vector<std::string> Arguments =
      Terminal ? TerminalArguments(*Terminal, LaunchTitle(File, Parameters), Command) : Command;
  const char* Folder = Directory && *Directory ? Directory : nullptr;
  std::vector<std::string> Environment;
  for (char** Entry = environ; Entry && *Entry; ++Entry)
    Environment.emplace_back(*Entry);
  // Should nobody take the hand-over, the watcher tells so on the desktop.
  std::optional<TArgumentVector> NotStarted;
  if (const std::optional<std::string> Notice = NoticeProgramBeside(*Program);
      HandsOver && Notice && HasSessionBus()) {
    const TNoticeText Text = NotStartedNotice();
    NotStarted.emplace(std::vector<std::string>{*Notice, Text.Summary, Text.Body});
  }
  const TOutcome Outcome =
      StartDetached(TArgumentVector(std::move(Arguments)), TArgumentVector(std::move(Environment)),
                    Folder, HandsOver ? &HandOver : nullptr, NotStarted ? &*NotStarted : nullptr);
  // Once started, command.com takes the hand-over, or the watcher removes it.
  if (Outcome.Code > 32)
    HandOver.Kept();
  return Outcome;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile,
                        const char* lpParameters, const char* lpDirectory, int nShowCmd) {
  if (Hook())
    return Hook()(hwnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd);
  const TOutcome Outcome =
      RealShellExecute(lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd);
  if (Outcome.Code <= 32)
    LastError = Outcome.LastError;
  return Result(Outcome.Code);
}

TShellExecuteHook SetShellExecuteHook(TShellExecuteHook NewHook) {
  TShellExecuteHook Previous = std::move(Hook());
  Hook() = std::move(NewHook);
  return Previous;
}

unsigned long GetLastError() { return LastError; }

void SetLastError(unsigned long Error) { LastError = Error; }

void ProvideDriveProgram(TDriveProgram Program) { ProvidedDriveProgram() = std::move(Program); }
