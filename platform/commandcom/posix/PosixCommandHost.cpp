#include "commandcom/posix/PosixCommandHost.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <optional>

#include "commandcom/posix/PosixCommandSystem.h"
#include "commandcom/posix/StopSignals.h"
#include "commandcom/posix/TerminalWrite.h"
#include "drive/posix/DrivePath.h"
#include "drive/posix/DrivePrepare.h"
#include "drive/posix/DriveRoot.h"
#include "notice/posix/Notice.h"

namespace {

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

}  // namespace

void TPosixCommandHost::Write(const std::string& Text) { std::cerr << Text << std::flush; }

// A terminal that is not its own (started by hand) keeps its title; not
// every terminal takes one from its command line.
void TPosixCommandHost::Title(const std::string& Title) {
  if (isatty(STDERR_FILENO) == 1)
    // A terminal that cannot be written to shows no title either way.
    (void)WriteToTerminal(STDERR_FILENO, TitleSequence(Title));
}

TCommandEnd TPosixCommandHost::Run(const TCommand& Command, bool* ErrorShown) {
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

void TPosixCommandHost::SendNotice(const TNoticeText& Text, const std::string& Place, bool Failed) {
  // A failure's notice has no file to show in its folder.
  ::SendNotice(Text, Failed ? "" : Place);
}

void TPosixCommandHost::ReleaseStops() { ReleaseStopSignals(); }

void TPosixCommandHost::WaitForEnter() {
  char c;
  ssize_t Got;
  while ((Got = read(STDIN_FILENO, &c, 1)) > 0 || (Got < 0 && errno == EINTR)) {
    if (Got > 0 && c == '\n')
      return;
  }
}
