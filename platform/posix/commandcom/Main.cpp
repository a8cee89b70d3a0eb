// command.com for POSIX: `command.com /c COMMAND` runs that one command, with
// its redirections, and ends with its exit status.
//
// The parameter text comes from the file that --parameters-from=FILE names
// (how our ShellExecuteA hands it over without putting it on any command
// line), else from the arguments joined by single spaces. The file also
// says where drive C: is and which drive program the launch names, in place
// of the environment (TakeHandOver.h checks it, DriveRoot.h says what the
// environment gives otherwise). The file, and the private folder it is in,
// are removed before anything runs.
// Drive C: is prepared before every command, so a fresh machine needs no
// manual step. With --hold-on-error (a window of its own) a failed command
// waits for Enter so its error stays readable, under a note that says what
// became of the file it was to replace.
//
// In a window of its own it titles the window by the file it writes, as
// the launch does.
//
// command.com never prints its parameters or the command: they hold a
// password. It knows no built-in commands, pipes or command chaining.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "posix/commandcom/Notice.h"
#include "posix/commandcom/PosixCommandSystem.h"
#include "posix/commandcom/StopSignals.h"
#include "posix/commandcom/TakeHandOver.h"
#include "posix/commandcom/TerminalWrite.h"
#include "posix/shell/DrivePath.h"
#include "posix/shell/DrivePrepare.h"
#include "posix/shell/DriveRoot.h"
#include "shared/SecretText.h"
#include "shared/commandcom/CommandMessages.h"
#include "shared/commandcom/CommandRun.h"
#include "shared/shell/CommandLine.h"
#include "shared/shell/LaunchProtocol.h"
#include "shared/shell/LaunchTitle.h"

namespace {

struct TInvocation {
  std::string Parameters;
  bool HoldOnError = false;
  // Why the handed-over parameters could not be read, or empty.
  std::string Error;
};

// The switches ShellExecuteA gives, then either the hand-over file or the
// arguments joined.
TInvocation TakeParameters(int argc, char** argv) {
  TInvocation Invocation;
  int First = 1;
  if (First < argc && argv[First] == HoldOnErrorSwitch) {
    Invocation.HoldOnError = true;
    ++First;
  }
  if (First < argc && std::string_view(argv[First]).starts_with(ParametersFromSwitch)) {
    // From here on the hand-over alone says where drive C: is, even when
    // nothing could be taken: the environment is maybe not the launch's.
    UseHandedOverDrive({});
    std::optional<THandOver> HandOver =
        TakeHandOver(argv[First] + ParametersFromSwitch.size(), &Invocation.Error);
    if (HandOver) {
      UseHandedOverDrive({HandOver->DriveC, HandOver->DriveProgram});
      Invocation.Parameters = std::move(HandOver->Parameters);
    }
    return Invocation;
  }
  for (int i = First; i < argc; ++i) {
    if (i > First)
      Invocation.Parameters += ' ';
    Invocation.Parameters += argv[i];
  }
  return Invocation;
}

// A window of its own is titled by what runs, as the launch titles it: not
// every terminal takes a title from its command line. A terminal that is
// not its own (started by hand) keeps its title.
void TitleOwnWindow(const TInvocation& Invocation) {
  if (Invocation.HoldOnError && isatty(STDERR_FILENO) == 1)
    WriteToTerminal(STDERR_FILENO,
                    TitleSequence(LaunchTitle("command.com", Invocation.Parameters.c_str())));
}

struct TCommandResult {
  int Status = 1;
  // command.com was told to stop while the program ran.
  bool Stopped = false;
  // The last ">" target, as it stood before the command.
  std::optional<TOutputTarget> Replaced;
  // command.com's own sentence when it failed the command itself.
  std::string Reason;
  // The program's last line of error output when it failed.
  std::string ProgramSaid;
  // Where the dump is at the end and its size, when it was saved.
  std::optional<TSettledTarget> Saved;
  // How long the program ran.
  std::chrono::seconds Elapsed{0};
};

TCommandResult Fail(TCommandResult Result, const std::string& Error) {
  std::cerr << Error << std::endl;
  Result.Status = 1;
  Result.Reason = Error;
  return Result;
}

// The last ">" target of a command and whether something is at its place.
std::optional<TOutputTarget> LastReplaced(const TCommand& Command) {
  const TRedirection* Last = LastRedirection(Command, TRedirectionKind::Output);
  if (!Last)
    return std::nullopt;
  std::optional<std::string> Path = Last->Target;
  if (IsDrivePath(Last->Target))
    Path = MapDrivePath(Last->Target, nullptr);
  struct stat Status {};
  return TOutputTarget{Last->Target, Path && lstat(Path->c_str(), &Status) == 0,
                       IsDrivePath(Last->Target) && Path ? *Path : ""};
}

// What the end words say of the ">" target comes from where its folder's
// handle found it once settled, not from the path it had at the start: the
// folder may have been moved, with something else put at its old path, or
// removed with the earlier file in it.
void SettleReplaced(const TRunOutcome& Outcome, TCommandResult* Result) {
  if (!Outcome.Settled || !Result->Replaced)
    return;
  TOutputTarget& Replaced = *Result->Replaced;
  if (!Replaced.Real.empty() && !Outcome.Settled->Path.empty() &&
      Outcome.Settled->Path != Replaced.Real)
    Replaced.MovedTo = Outcome.Settled->Path;
  if (Outcome.Status == 0)
    Result->Saved = Outcome.Settled;
  else
    Replaced.Gone = Replaced.Existed && !Outcome.Settled->Exists;
}

TCommandResult RunCommand(const std::string& Parameters) {
  TCommandResult Result;
  std::string Error;
  std::optional<TCommand> Parsed = CommandOf(Parameters, &Error);
  if (!Parsed)
    return Fail(Result, Error);
  const TWipeAtExit CommandWipe(*Parsed);
  // Shown, and otherwise ignored: a command that does not use drive C:
  // still runs, and one that does reports its own failure.
  std::string DriveError;
  if (!PrepareDriveC(&DriveError))
    std::cerr << DriveError << std::endl;
  Result.Replaced = LastReplaced(*Parsed);

  TPosixCommandSystem System(DriveError);
  // In a window of its own the first line says where drive C:'s file is.
  if (Result.Replaced && !Result.Replaced->Real.empty() && isatty(STDERR_FILENO) == 1)
    System.ShowOnceOpen(TargetLine(*Result.Replaced));
  const TRunOutcome Outcome = RunParsedCommand(System, *Parsed);
  Result.Status = Outcome.Status;
  Result.Stopped = Outcome.Stopped;
  Result.ProgramSaid = Outcome.ProgramSaid;
  Result.Elapsed = System.Elapsed();
  SettleReplaced(Outcome, &Result);
  if (Outcome.Error.empty())
    return Result;
  if (System.ErrorShown()) {
    Result.Reason = Outcome.Error;
    return Result;
  }
  return Fail(Result, Outcome.Error);
}

// The desktop notice of a command whose output went to a file on drive C:.
void NoticeOfEnd(const TCommandResult& Result) {
  if (!Result.Replaced || Result.Replaced->Real.empty())
    return;
  const TOutputTarget& Replaced = *Result.Replaced;
  const std::string& Place = Replaced.MovedTo.empty() ? Replaced.Real : Replaced.MovedTo;
  if (Result.Status == 0) {
    // The size of the file written, through its own handle, never of
    // whatever is at a path now.
    const long long Size = Result.Saved ? Result.Saved->Size : 0;
    SendNotice(SuccessNotice(Place, Size, Result.Elapsed.count()), Place);
    return;
  }
  SendNotice(FailureNotice(Result.Status, Result.Stopped ? StoppedReason() : Result.Reason, Place,
                           EarlierFileOf(Replaced), Result.ProgramSaid),
             "");
}

// Waits for a line (or the end) on standard input.
void WaitForEnter() {
  char c;
  ssize_t Got;
  while ((Got = read(STDIN_FILENO, &c, 1)) > 0 || (Got < 0 && errno == EINTR)) {
    if (Got > 0 && c == '\n')
      return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  HoldStopSignals();
  TInvocation Invocation = TakeParameters(argc, argv);
  const TWipeAtExit ParametersWipe(Invocation.Parameters);
  TitleOwnWindow(Invocation);
  const bool HoldOnError = Invocation.HoldOnError;
  const TCommandResult Result = Invocation.Error.empty() ? RunCommand(Invocation.Parameters)
                                                         : Fail(TCommandResult{}, Invocation.Error);
  // Before a stop takes effect, so that a backup cut short says so too.
  NoticeOfEnd(Result);
  // A stop that came while nothing ran takes effect here.
  ReleaseStopSignals();
  // Told to stop, or its window gone: nobody is there to press Enter.
  if (HoldOnError && Result.Status != 0 && !Result.Stopped) {
    std::cerr << FailureNote(Result.Status, Result.Replaced, Result.ProgramSaid) << std::flush;
    WaitForEnter();
  }
  return Result.Status;
}
