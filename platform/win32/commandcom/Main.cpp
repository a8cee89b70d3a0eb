// command.com for Windows: `command.com /c COMMAND` runs that one command,
// with its redirections, and ends with its exit status.
//
// The parameters are command.com's whole command line after its own name,
// taken as the system gave it (the wide line: the ANSI copy of a line over
// 65,535 bytes of UTF-8 comes cut), so the grammar that splits it is ours
// (CommandLine.h) rather than the C runtime's. Drive paths are the system's
// own. When command.com has its console to itself (it was started in a
// window of its own, as ShellExecuteA does), a failed command waits for
// Enter so its error stays readable, under a note that says what became of
// the file it was to replace; started from a console others use (a prompt),
// it never waits. In a window of its own, too, a command whose output
// went to a file ends with a notice from the notification area that says
// what became of it (Notice.h).
//
// The password on the command line reaches the dump utility as typed: a
// process's command line is readable by its own user and administrators
// alone, as no other user may open the process to read its memory.
//
// command.com never prints its parameters or the command: they hold a
// password. It knows no built-in commands, pipes or command chaining.
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "shared/SecretText.h"
#include "shared/commandcom/CommandMessages.h"
#include "shared/commandcom/CommandRun.h"
#include "shared/shell/CommandLine.h"
#include "shared/shell/LaunchTitle.h"
#include "win32/commandcom/Notice.h"
#include "win32/commandcom/StopEvents.h"
#include "win32/commandcom/TerminalWrite.h"
#include "win32/commandcom/Win32CommandSystem.h"
#include "win32/forms/WideText.h"

namespace {

// The text after the program's name, by the system's rule for that name:
// to the closing quote when it starts with one, else to the first blank.
std::string_view ParametersOf(std::string_view CommandLine) {
  std::size_t End = CommandLine.find_first_of(" \t");
  if (CommandLine.starts_with('"')) {
    End = CommandLine.find('"', 1);
    End = End == std::string_view::npos ? End : End + 1;
  }
  return End == std::string_view::npos ? std::string_view() : CommandLine.substr(End);
}

// Started in a console of its own: nobody else is attached to it.
bool OwnsItsConsole() {
  DWORD Attached[2];
  return GetConsoleProcessList(Attached, 2) == 1;
}

// A console of its own is titled by what runs, as a launch titles the
// terminal on other systems: the file it writes, not this program's path.
void TitleConsole(std::string_view Parameters) {
  std::string Given(Parameters);
  const TWipeAtExit GivenWipe(Given);
  const std::string Title = LaunchTitle("command.com", Given.c_str());
  SetConsoleTitleW(WideFromUtf8(Title).c_str());
}

void ShowError(const std::string& Text) {
  WriteToTerminal(GetStdHandle(STD_ERROR_HANDLE), Text + "\n");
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
  // The last ">" target once settled: where it is, and the size written.
  std::optional<TSettledTarget> Settled;
  // How long the program ran.
  std::chrono::seconds Elapsed{0};
};

bool IsThere(const std::string& Path) {
  return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TCommandResult Fail(TCommandResult Result, const std::string& Error) {
  ShowError(Error);
  Result.Status = 1;
  Result.Reason = Error;
  return Result;
}

// The last ">" target of a command and whether something is at its place.
std::optional<TOutputTarget> LastReplaced(const TCommand& Command) {
  const TRedirection* Last = LastRedirection(Command, TRedirectionKind::Output);
  if (!Last)
    return std::nullopt;
  return TOutputTarget{Last->Target, IsThere(Last->Target)};
}

TCommandResult RunCommand(std::string_view Parameters) {
  TCommandResult Result;
  std::string Error;
  std::optional<TCommand> Parsed = CommandOf(Parameters, &Error);
  if (!Parsed)
    return Fail(Result, Error);
  const TWipeAtExit CommandWipe(*Parsed);
  Result.Replaced = LastReplaced(*Parsed);
  // From here until the files are settled a stop removes the temporaries
  // rather than ending command.com at once.
  const TStopGuard Guard;
  TWin32CommandSystem System;
  const auto Start = std::chrono::steady_clock::now();
  const TRunOutcome Outcome = RunParsedCommand(System, *Parsed);
  Result.Elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - Start);
  Result.Status = Outcome.Status;
  Result.Stopped = Outcome.Stopped;
  Result.ProgramSaid = Outcome.ProgramSaid;
  Result.Settled = Outcome.Settled;
  // The note claims an earlier file only where one is there still.
  if (Result.Replaced && Result.Replaced->Existed)
    Result.Replaced->Gone = !IsThere(Result.Replaced->Typed);
  if (!Outcome.Error.empty())
    return Fail(Result, Outcome.Error);
  return Result;
}

// The notice of a command whose output went to a file.
void NoticeOfEnd(const TCommandResult& Result) {
  if (!Result.Replaced)
    return;
  const std::string Place = Result.Settled && !Result.Settled->Path.empty()
                                ? Result.Settled->Path
                                : Result.Replaced->Typed;
  if (Result.Status == 0) {
    const long long Size = Result.Settled ? Result.Settled->Size : 0;
    SendNotice(BalloonText(SuccessNotice(Place, Size, Result.Elapsed.count()), Place), false);
    return;
  }
  const TNoticeText Text =
      FailureNotice(Result.Status, Result.Stopped ? StoppedReason() : Result.Reason, Place,
                    EarlierFileOf(*Result.Replaced), Result.ProgramSaid);
  SendNotice(BalloonText(Text, Place), true);
}

// Waits for a line (or the end) on standard input.
void WaitForEnter() {
  const HANDLE Input = GetStdHandle(STD_INPUT_HANDLE);
  char c = 0;
  DWORD Got = 0;
  while (ReadFile(Input, &c, 1, &Got, nullptr) && Got == 1) {
    if (c == '\n')
      return;
  }
}

}  // namespace

int main() {
  HoldStopEvents();
  const bool OwnConsole = OwnsItsConsole();
  std::string CommandLine = Utf8FromWide(GetCommandLineW());
  const TWipeAtExit CommandLineWipe(CommandLine);
  const std::string_view Parameters = ParametersOf(CommandLine);
  if (Parameters == std::string(" ") + NoticeSwitch) {
    const int Shown = NoticeOfInput();
    if (Shown != 2)
      return Shown;
  }
  if (OwnConsole)
    TitleConsole(Parameters);
  const TCommandResult Result = RunCommand(Parameters);
  if (OwnConsole)
    NoticeOfEnd(Result);
  // Its window closing: nobody is there to press Enter.
  if (OwnConsole && Result.Status != 0 && StopReason() != TStop::Close) {
    WriteToTerminal(GetStdHandle(STD_ERROR_HANDLE),
                    FailureNote(Result.Status, Result.Replaced, Result.ProgramSaid));
    WaitForEnter();
  }
  return Result.Status;
}
