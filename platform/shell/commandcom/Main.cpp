// command.com for POSIX: `command.com /c COMMAND` runs that one command, with
// its redirections, and ends with its exit status.
//
// The parameter text comes from DBBACKUP_COMMAND_LINE when set (how our
// ShellExecuteA hands it over without putting it on any command line), else
// from the arguments joined by single spaces. The variable is taken out of
// the environment before anything runs, so the program never inherits it.
// Drive C: is prepared before every command, so a fresh machine needs no
// manual step. With DBBACKUP_HOLD_ON_ERROR=1 (a window of its own) a failed
// command waits for Enter so its error stays readable.
//
// command.com never prints its parameters or the command: they hold a
// password. It knows no built-in commands, pipes or command chaining.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "CommandLine.h"
#include "DrivePrepare.h"
#include "ProgramLookup.h"
#include "Redirections.h"
#include "RunProgram.h"

namespace {

constexpr const char* CommandLineVariable = "DBBACKUP_COMMAND_LINE";
constexpr const char* HoldOnErrorVariable = "DBBACKUP_HOLD_ON_ERROR";

// Reads DBBACKUP_COMMAND_LINE and removes it, wiping the value where the
// process's environment block keeps it; else joins the arguments.
std::string TakeParameters(int argc, char** argv) {
  if (char* Value = std::getenv(CommandLineVariable)) {
    std::string Parameters = Value;
    std::fill(Value, Value + std::strlen(Value), '\0');
    unsetenv(CommandLineVariable);
    return Parameters;
  }
  std::string Parameters;
  for (int i = 1; i < argc; ++i) {
    if (i > 1)
      Parameters += ' ';
    Parameters += argv[i];
  }
  return Parameters;
}

bool TakeHoldOnError() {
  const char* Value = std::getenv(HoldOnErrorVariable);
  const bool Hold = Value && std::strcmp(Value, "1") == 0;
  unsetenv(HoldOnErrorVariable);
  return Hold;
}

int Fail(const std::string& Error) {
  std::cerr << Error << std::endl;
  return 1;
}

int RunCommand(const std::string& Parameters) {
  const std::optional<std::string_view> Command = CommandOfParameters(Parameters);
  if (!Command)
    return Fail("Usage: command.com /c COMMAND");
  std::string Error;
  const std::optional<TCommand> Parsed = ParseCommand(*Command, &Error);
  if (!Parsed)
    return Fail(Error);
  // Ignored on purpose apart from the note: a command that does not use
  // drive C: still runs, and one that does reports its own failure.
  if (!PrepareDriveC(&Error))
    std::cerr << Error << std::endl;

  // The program is found before any file is opened, so a command that
  // cannot run leaves no empty dump file behind.
  std::optional<std::string> Program;
  if (!Parsed->Words.empty()) {
    Program = FindProgram(Parsed->Words.front(), &Error);
    if (!Program)
      return Fail(Error);
  }
  const std::optional<TRedirectedFiles> Files = OpenRedirections(Parsed->Redirections, &Error);
  if (!Files)
    return Fail(Error);
  if (!Program)
    return 0;  // only redirections: the files are made, as cmd does
  std::string RunError;
  const int Status = RunProgram(*Program, Parsed->Words, *Files, &RunError);
  if (!RunError.empty())
    std::cerr << RunError << std::endl;
  return Status;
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
  const std::string Parameters = TakeParameters(argc, argv);
  const bool HoldOnError = TakeHoldOnError();
  const int Status = RunCommand(Parameters);
  if (HoldOnError && Status != 0) {
    std::cerr << "命令失敗 (結束代碼 " << Status << ")。按 Enter 關閉此視窗。\n"
              << "The command failed (exit code " << Status
              << "). Press Enter to close this window." << std::endl;
    WaitForEnter();
  }
  return Status;
}
