// command.com for Windows: `command.com /c COMMAND` runs that one command,
// with its redirections, and ends with its exit status (CommandMain.h).
//
// The parameters are command.com's whole command line after its own name,
// taken as the system gave it (the wide line: the ANSI copy of a line over
// 65,535 bytes of UTF-8 comes cut), so the grammar that splits it is ours
// (CommandLine.h) rather than the C runtime's. Drive paths are the system's
// own. Its window is its own when it has its console to itself (it was
// started in a window of its own, as ShellExecuteA does); started from a
// console others use (a prompt), it never waits. In a window of its own,
// too, a command whose output went to a file ends with a notice from the
// notification area that says what became of it (Notice.h).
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
#include "shared/commandcom/CommandMain.h"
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

bool IsThere(const std::string& Path) {
  return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The last ">" target of a command and whether something is at its place.
std::optional<TOutputTarget> LastReplaced(const TCommand& Command) {
  const TRedirection* Last = LastRedirection(Command, TRedirectionKind::Output);
  if (!Last)
    return std::nullopt;
  return TOutputTarget{Last->Target, IsThere(Last->Target)};
}

class TWin32CommandHost : public TCommandHost {
 public:
  TWin32CommandHost() : OwnConsole(OwnsItsConsole()) {}

  bool OwnsWindow() const override { return OwnConsole; }
  void Write(const std::string& Text) override {
    WriteToTerminal(GetStdHandle(STD_ERROR_HANDLE), Text);
  }
  // By what runs, as a launch titles the terminal on other systems: the
  // file it writes, not this program's path.
  void Title(const std::string& Title) override { SetConsoleTitleW(WideFromUtf8(Title).c_str()); }

  TCommandEnd Run(const TCommand& Command, bool* /*ErrorShown*/) override {
    TCommandEnd End;
    End.Replaced = LastReplaced(Command);
    // From here until the files are settled a stop removes the temporaries
    // rather than ending command.com at once.
    const TStopGuard Guard;
    TWin32CommandSystem System;
    const auto Start = std::chrono::steady_clock::now();
    static_cast<TRunOutcome&>(End) = RunParsedCommand(System, Command);
    End.Elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - Start);
    // The note claims an earlier file only where one is there still.
    if (End.Replaced && End.Replaced->Existed)
      End.Replaced->Gone = !IsThere(End.Replaced->Typed);
    return End;
  }

  bool Notices(const TOutputTarget& /*Replaced*/) const override { return OwnConsole; }
  void SendNotice(const TNoticeText& Text, const std::string& Place, bool Failed) override {
    ::SendNotice(BalloonText(Text, Place), Failed);
  }

  // Its window closing: nobody is there to press Enter.
  bool NobodyToPressEnter(const TCommandEnd& /*End*/) const override {
    return StopReason() == TStop::Close;
  }
  void WaitForEnter() override {
    const HANDLE Input = GetStdHandle(STD_INPUT_HANDLE);
    char c = 0;
    DWORD Got = 0;
    while (ReadFile(Input, &c, 1, &Got, nullptr) && Got == 1) {
      if (c == '\n')
        return;
    }
  }

 private:
  bool OwnConsole;
};

}  // namespace

int main() {
  HoldStopEvents();
  std::string CommandLine = Utf8FromWide(GetCommandLineW());
  const TWipeAtExit CommandLineWipe(CommandLine);
  std::string Parameters(ParametersOf(CommandLine));
  const TWipeAtExit ParametersWipe(Parameters);
  if (Parameters == std::string(" ") + NoticeSwitch) {
    const int Shown = NoticeOfInput();
    if (Shown != 2)
      return Shown;
  }
  TWin32CommandHost Host;
  return CommandMain(Host, Parameters);
}
