// command.com for POSIX: `command.com /c COMMAND` runs that one command, with
// its redirections, and ends with its exit status (CommandMain.h).
//
// The parameter text comes from the file that --parameters-from=FILE names
// (how our ShellExecuteA hands it over without putting it on any command
// line), else from the arguments joined by single spaces. The file also
// says where drive C: is and which drive program the launch names, in place
// of the environment (TakeHandOver.h checks it, DriveRoot.h says what the
// environment gives otherwise). The file, and the private folder it is in,
// are removed before anything runs.
// Drive C: is prepared before every command, so a fresh machine needs no
// manual step. With --hold-on-error its window is its own: a failed command
// waits for Enter so its error stays readable.
//
// In a window of its own it titles the window by the file it writes, as
// the launch does.
//
// command.com never prints its parameters or the command: they hold a
// password. It knows no built-in commands, pipes or command chaining.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
#include "shared/commandcom/CommandMain.h"
#include "shared/shell/LaunchProtocol.h"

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
void SettleReplaced(TCommandEnd* End) {
  if (!End->Settled || !End->Replaced)
    return;
  TOutputTarget& Replaced = *End->Replaced;
  if (!Replaced.Real.empty() && !End->Settled->Path.empty() && End->Settled->Path != Replaced.Real)
    Replaced.MovedTo = End->Settled->Path;
  if (End->Status != 0)
    Replaced.Gone = Replaced.Existed && !End->Settled->Exists;
}

class TPosixCommandHost : public TCommandHost {
 public:
  explicit TPosixCommandHost(bool HoldOnError) : HoldOnError(HoldOnError) {}

  bool OwnsWindow() const override { return HoldOnError; }
  void Write(const std::string& Text) override { std::cerr << Text << std::flush; }
  // A terminal that is not its own (started by hand) keeps its title; not
  // every terminal takes one from its command line.
  void Title(const std::string& Title) override {
    if (isatty(STDERR_FILENO) == 1)
      WriteToTerminal(STDERR_FILENO, TitleSequence(Title));
  }

  TCommandEnd Run(const TCommand& Command, bool* ErrorShown) override {
    TCommandEnd End;
    // Shown, and otherwise ignored: a command that does not use drive C:
    // still runs, and one that does reports its own failure.
    std::string DriveError;
    if (!PrepareDriveC(&DriveError))
      std::cerr << DriveError << std::endl;
    End.Replaced = LastReplaced(Command);
    TPosixCommandSystem System(DriveError);
    // In a window of its own the first line says where drive C:'s file is.
    if (End.Replaced && !End.Replaced->Real.empty() && isatty(STDERR_FILENO) == 1)
      System.ShowOnceOpen(TargetLine(*End.Replaced));
    static_cast<TRunOutcome&>(End) = RunParsedCommand(System, Command);
    End.Elapsed = System.Elapsed();
    SettleReplaced(&End);
    *ErrorShown = System.ErrorShown();
    return End;
  }

  // The desktop notice of a command whose output went to a file on drive C:.
  bool Notices(const TOutputTarget& Replaced) const override { return !Replaced.Real.empty(); }
  void SendNotice(const TNoticeText& Text, const std::string& Place, bool Failed) override {
    ::SendNotice(Text, Failed ? "" : Place);
  }

  void ReleaseStops() override { ReleaseStopSignals(); }
  bool NobodyToPressEnter(const TCommandEnd& End) const override { return End.Stopped; }
  void WaitForEnter() override {
    char c;
    ssize_t Got;
    while ((Got = read(STDIN_FILENO, &c, 1)) > 0 || (Got < 0 && errno == EINTR)) {
      if (Got > 0 && c == '\n')
        return;
    }
  }

 private:
  bool HoldOnError;
};

}  // namespace

int main(int argc, char** argv) {
  HoldStopSignals();
  TInvocation Invocation = TakeParameters(argc, argv);
  const TWipeAtExit ParametersWipe(Invocation.Parameters);
  TPosixCommandHost Host(Invocation.HoldOnError);
  return CommandMain(Host, Invocation.Parameters, Invocation.Error);
}
