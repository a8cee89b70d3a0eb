// ShellExecuteA for POSIX: finds the program as Windows would, picks a
// terminal to show it in, hands the parameters over to command.com
// (LaunchHandOver.h) and starts it detached (DetachedStart.h), answering
// with the result codes and last errors Win32 gives.
#include <limits.h>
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
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "posix/shell/ArgumentVector.h"
#include "posix/shell/DetachedStart.h"
#include "posix/shell/ExecutableSearch.h"
#include "posix/shell/HandOverFile.h"
#include "posix/shell/HandOverWatch.h"
#include "posix/shell/LaunchHandOver.h"
#include "posix/shell/NoticeStart.h"
#include "posix/shell/Terminal.h"
#include "shared/commandcom/CommandMessages.h"
#include "shared/shell/LaunchProtocol.h"
#include "shared/shell/LaunchTitle.h"
#include "shared/shell/ShellApi.h"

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

std::intptr_t FailureCode(const TStartFailure& Failure) {
  // Out of descriptors or processes in this process itself.
  if (Failure.Stage == TStartStage::Setup)
    return SE_ERR_OUT_OF_RESOURCES;
  switch (Failure.Errno) {
    case ENOENT:
      return Failure.Stage == TStartStage::Exec ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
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
TOutcome FailureOutcome(const TStartFailure& Failure) {
  if (Failure.Stage != TStartStage::Setup && Failure.Errno == E2BIG)
    return {SE_ERR_OOM, ERROR_FILENAME_EXCED_RANGE};
  return Refused(FailureCode(Failure));
}

// One start of Program, in Terminal when there is one; nothing once
// started, else the outcome to return or, for a terminal that failed
// before the hand-over was taken, the failure.
struct TAttempt {
  std::optional<TOutcome> Refusal;
  std::optional<TStartFailure> Failure;
};

TAttempt StartOnce(const std::string& Program, const TTerminal* Terminal, const char* File,
                   const char* Parameters, const char* Directory) {
  std::vector<std::string> Command = {Program};
  // In a window of its own a failed command waits for Enter.
  if (Terminal)
    Command.emplace_back(HoldOnErrorSwitch);
  THandOverFile HandOver;
  const bool HandsOver = Parameters && *Parameters;
  if (HandsOver) {
    if (const std::optional<THandOverFailure> Failure = WriteLaunchHandOver(Parameters, HandOver))
      return {HandOverRefused(*Failure), std::nullopt};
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
  if (const std::optional<std::string> Notice = NoticeProgramBeside(Program);
      HandsOver && Notice && HasSessionBus()) {
    const TNoticeText Text = NotStartedNotice();
    NotStarted.emplace(std::vector<std::string>{*Notice, Text.Summary, Text.Body});
  }
  const std::optional<TStartFailure> Failure = StartDetached(
      TArgumentVector(std::move(Arguments)), TArgumentVector(std::move(Environment)), Folder,
      HandsOver ? &HandOver : nullptr, NotStarted ? &*NotStarted : nullptr, Terminal != nullptr);
  if (!Failure) {
    // Once started, command.com takes the hand-over, or the watcher removes it.
    HandOver.Kept();
    return {};
  }
  // Where the program failed in exec or ended, another terminal may do.
  if (Terminal && (Failure->Stage == TStartStage::Exec || Failure->Stage == TStartStage::Ended) &&
      Failure->Errno != E2BIG)
    return {std::nullopt, Failure};
  return {FailureOutcome(*Failure), std::nullopt};
}

// The terminal's program as the user knows it, whatever link leads there.
std::string ProgramName(const std::string& Path) {
  std::error_code Error;
  const std::filesystem::path Real = std::filesystem::canonical(Path, Error);
  return (Error ? std::filesystem::path(Path) : Real).filename().string();
}

// What a terminal said as it failed, as one line of the box.
std::string FailureWords(const std::string& Terminal, const TStartFailure& Failure) {
  std::string Words;
  if (Failure.Stage == TStartStage::Exec) {
    Words = std::strerror(Failure.Errno);
  } else {
    Words = EndWords(Failure);
    if (Words.empty())
      Words = WIFSIGNALED(Failure.Status)
                  ? "(被訊號 " + std::to_string(WTERMSIG(Failure.Status)) +
                        " 終止 killed by signal " + std::to_string(WTERMSIG(Failure.Status)) + ")"
                  : "(結束代碼 " + std::to_string(WEXITSTATUS(Failure.Status)) +
                        "，沒有訊息 exit code " + std::to_string(WEXITSTATUS(Failure.Status)) +
                        ", no message)";
  }
  return Terminal + ": " + Words;
}

TOutcome RealShellExecute(const char* Operation, const char* File, const char* Parameters,
                          const char* Directory, int ShowCommand) {
  if (Operation && *Operation && strcasecmp(Operation, "open") != 0)
    return Refused(SE_ERR_NOASSOC);
  const std::optional<std::string> Program = FindLaunchFile(File ? File : "");
  if (!Program)
    return Refused(ERROR_FILE_NOT_FOUND);
  // A launch killed before its hand-over was taken left it behind.
  RemoveAbandonedHandOvers(HandOverLifetimeMs);
  // Hidden, or with no display to show a window on, the program runs
  // without one; to be shown, it runs in a window or not at all.
  const bool Display = IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
  if (ShowCommand == SW_HIDE || !Display) {
    const TAttempt Attempt = StartOnce(*Program, nullptr, File, Parameters, Directory);
    return Attempt.Refusal ? *Attempt.Refusal : TOutcome{StartedResult, 0};
  }
  const std::vector<TTerminal> Terminals = TerminalCandidates(PathFolders());
  if (Terminals.empty())
    return {ERROR_FILE_NOT_FOUND, DBB_ERROR_NO_TERMINAL};
  std::string Words;
  for (const TTerminal& Terminal : Terminals) {
    const TAttempt Attempt = StartOnce(*Program, &Terminal, File, Parameters, Directory);
    if (Attempt.Refusal)
      return *Attempt.Refusal;
    if (!Attempt.Failure)
      return {StartedResult, 0};
    Words +=
        (Words.empty() ? "" : "\n") + FailureWords(ProgramName(Terminal.Path), *Attempt.Failure);
  }
  SetLaunchFailureWords(Words);
  return {SE_ERR_DDEFAIL, DBB_ERROR_TERMINAL_ENDED};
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
