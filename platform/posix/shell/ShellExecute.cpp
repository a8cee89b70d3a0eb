// ShellExecuteA for POSIX: finds the program as Windows would and decides
// whatever else refuses a launch before it starts (LaunchCheck.h), picks a
// terminal to show it in, hands the parameters over to command.com
// (LaunchHandOver.h) and starts it detached (DetachedStart.h), answering
// with the result codes and last errors Win32 gives.
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "posix/shell/ArgumentVector.h"
#include "posix/shell/DetachedStart.h"
#include "posix/shell/ExecutableSearch.h"
#include "posix/shell/HandOverFile.h"
#include "posix/shell/LaunchCheck.h"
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

bool IsSet(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value && *Value;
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

TOutcome RealShellExecute(const char* Operation, const char* File, const char* Parameters,
                          const char* Directory, int ShowCommand) {
  // Decided as the check before a launch decides it.
  const TLaunchCheck Checked = CheckLaunch(Operation, File);
  if (Checked.Outcome.Code <= 32)
    return Checked.Outcome;
  const std::string& Program = Checked.Program;
  const bool Display = IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
  // Without a terminal the program still runs, only without a window.
  const std::optional<TTerminal> Terminal =
      ShowCommand != SW_HIDE && Display ? ChosenTerminal(PathFolders()) : std::nullopt;

  std::vector<std::string> Command = {Program};
  // In a window of its own a failed command waits for Enter.
  if (Terminal)
    Command.emplace_back(HoldOnErrorSwitch);
  THandOverFile HandOver;
  const bool HandsOver = Parameters && *Parameters;
  if (HandsOver) {
    if (const std::optional<THandOverFailure> Failure = WriteLaunchHandOver(Parameters, HandOver))
      return HandOverRefused(*Failure);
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
  const std::optional<TStartFailure> Failure =
      StartDetached(TArgumentVector(std::move(Arguments)), TArgumentVector(std::move(Environment)),
                    Folder, HandsOver ? &HandOver : nullptr, NotStarted ? &*NotStarted : nullptr);
  if (Failure)
    return FailureOutcome(*Failure);
  // Once started, command.com takes the hand-over, or the watcher removes it.
  HandOver.Kept();
  return {StartedResult, 0};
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
