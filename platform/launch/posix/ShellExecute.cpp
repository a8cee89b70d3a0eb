// ShellExecuteA for POSIX: finds the program as Windows would and decides
// whatever else refuses a launch before it starts (LaunchCheck.h), picks a
// terminal to show it in, hands the parameters over to command.com
// (LaunchHandOver.h) and starts it detached (DetachedStart.h), in the next
// terminal when one ends before command.com has taken them, answering with
// the result codes and last errors Win32 gives.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commandcom/CommandMessages.h"
#include "commandcom/LaunchTitle.h"
#include "handover/LaunchProtocol.h"
#include "handover/posix/HandOverFile.h"
#include "handover/posix/LaunchHandOver.h"
#include "launch/ShellApi.h"
#include "launch/posix/DetachedStart.h"
#include "launch/posix/HandOverWatch.h"
#include "launch/posix/LaunchCheck.h"
#include "launch/posix/ShellExecuteHook.h"
#include "launch/posix/Terminal.h"
#include "notice/posix/NoticeStart.h"
#include "system/posix/ArgumentVector.h"
#include "system/posix/ExecutableSearch.h"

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
    THandOverFailure Failure{};
    if (!WriteLaunchHandOver(Parameters, HandOver, &Failure))
      return {HandOverRefused(Failure), std::nullopt};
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
  TStartFailure Failure{};
  if (StartDetached(TArgumentVector(std::move(Arguments)), TArgumentVector(std::move(Environment)),
                    Folder, HandsOver ? &HandOver : nullptr, NotStarted ? &*NotStarted : nullptr,
                    Terminal != nullptr, &Failure)) {
    // Once started, command.com takes the hand-over, or the watcher removes it.
    HandOver.Kept();
    return {};
  }
  // Where the program failed in exec or ended, another terminal may do.
  if (Terminal && (Failure.Stage == TStartStage::Exec || Failure.Stage == TStartStage::Ended) &&
      Failure.Errno != E2BIG)
    return {std::nullopt, Failure};
  return {FailureOutcome(Failure), std::nullopt};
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
  // Decided as the check before a launch decides it.
  const TLaunchCheck Checked = CheckLaunch(Operation, File);
  if (Checked.Outcome.Code <= 32)
    return Checked.Outcome;
  const std::string& Program = Checked.Program;
  // A launch killed before its hand-over was taken left it behind.
  RemoveAbandonedHandOvers(HandOverLifetimeMs);
  // Hidden, or with no display to show a window on, the program runs
  // without one; to be shown, it runs in a window or not at all.
  std::string PassedOver;
  const std::optional<std::vector<TTerminal>> Terminals = LaunchTerminals(ShowCommand, &PassedOver);
  if (!Terminals) {
    const TAttempt Attempt = StartOnce(Program, nullptr, File, Parameters, Directory);
    return Attempt.Refusal ? *Attempt.Refusal : TOutcome{StartedResult, 0};
  }
  if (Terminals->empty())
    return NoTerminalRefused(std::move(PassedOver));
  std::string Words;
  for (const TTerminal& Terminal : *Terminals) {
    const TAttempt Attempt = StartOnce(Program, &Terminal, File, Parameters, Directory);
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
