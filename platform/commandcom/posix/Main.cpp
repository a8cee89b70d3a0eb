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
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "commandcom/CommandMain.h"
#include "commandcom/posix/PosixCommandHost.h"
#include "commandcom/posix/StopSignals.h"
#include "drive/posix/DriveRoot.h"
#include "handover/LaunchProtocol.h"
#include "handover/posix/TakeHandOver.h"
#include "system/SecretText.h"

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

}  // namespace

int main(int argc, char** argv) {
  HoldStopSignals();
  TInvocation Invocation = TakeParameters(argc, argv);
  const TWipeAtExit ParametersWipe(Invocation.Parameters);
  TPosixCommandHost Host(Invocation.HoldOnError);
  return CommandMain(Host, Invocation.Parameters, Invocation.Error);
}
