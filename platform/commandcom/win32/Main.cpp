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

#include <string>
#include <string_view>

#include "commandcom/CommandMain.h"
#include "commandcom/win32/StopEvents.h"
#include "commandcom/win32/Win32CommandHost.h"
#include "notice/win32/Notice.h"
#include "system/SecretText.h"
#include "system/win32/WideText.h"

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
