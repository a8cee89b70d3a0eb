#include "commandcom/CommandMain.h"

#include "commandcom/LaunchTitle.h"
#include "system/SecretText.h"

namespace {

// command.com fails the command itself: its sentence shown, on one line.
TCommandEnd Fail(TCommandHost& Host, TCommandEnd End, const std::string& Error) {
  Host.Write(Error + "\n");
  End.Status = 1;
  End.Error = Error;
  return End;
}

// The notice of a command whose output went to a file.
void NoticeOfEnd(TCommandHost& Host, const TCommandEnd& End) {
  if (!End.Replaced || !Host.Notices(*End.Replaced))
    return;
  const TOutputTarget& Replaced = *End.Replaced;
  // Where its folder's handle found the file once settled, not the path it
  // had at the start: the folder may have been moved meanwhile.
  const std::string Place = End.Settled && !End.Settled->Path.empty() ? End.Settled->Path
                            : Replaced.Real.empty()                   ? Replaced.Typed
                                                                      : Replaced.Real;
  if (End.Status == 0) {
    // The size of the file written, through its own handle, never of
    // whatever is at a path now.
    const long long Size = End.Settled ? End.Settled->Size : 0;
    Host.SendNotice(SuccessNotice(Place, Size, End.Elapsed.count()), Place, false);
    return;
  }
  Host.SendNotice(FailureNotice(End.Status, End.Stopped ? StoppedReason() : End.Error, Place,
                                EarlierFileOf(Replaced), End.LastErrorLine),
                  Place, true);
}

TCommandEnd RunCommand(TCommandHost& Host, const std::string& Parameters) {
  std::string Error;
  std::optional<TCommand> Parsed = CommandOf(Parameters, &Error);
  if (!Parsed)
    return Fail(Host, TCommandEnd{}, Error);
  const TWipeAtExit CommandWipe(*Parsed);
  bool ErrorShown = false;
  TCommandEnd End = Host.Run(*Parsed, &ErrorShown);
  if (End.Error.empty() || ErrorShown)
    return End;
  return Fail(Host, End, End.Error);
}

}  // namespace

int CommandMain(TCommandHost& Host, const std::string& Parameters,
                const std::string& InvocationError) {
  if (Host.OwnsWindow())
    Host.Title(LaunchTitle("command.com", Parameters.c_str()));
  const TCommandEnd End = InvocationError.empty() ? RunCommand(Host, Parameters)
                                                  : Fail(Host, TCommandEnd{}, InvocationError);
  // Before a stop takes effect, so that a backup cut short says so too.
  NoticeOfEnd(Host, End);
  // A stop that came while nothing ran takes effect here.
  Host.ReleaseStops();
  if (Host.OwnsWindow() && End.Status != 0 && !Host.NobodyToPressEnter(End)) {
    Host.Write(FailureNote(End.Status, End.Replaced, End.LastErrorLine));
    Host.WaitForEnter();
  }
  return End.Status;
}
