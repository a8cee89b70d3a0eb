/*
 * Looks up a command's program, keeps it in Program with its arguments, and runs it on the
 * redirected files; FindProgram has to come before Run, which reads only what it stored.
 */
#include "commandcom/win32/Win32CommandSystem.h"

#include <windows.h>

#include <optional>
#include <utility>

#include "commandcom/CommandLine.h"
#include "commandcom/win32/ProgramLookup.h"
#include "commandcom/win32/TerminalWrite.h"
#include "system/SecretText.h"

// The arguments are copies of the command's words, so they need a wipe of their own.
TWin32CommandSystem::~TWin32CommandSystem() {
  for (std::string& Argument : Program.Arguments)
    WipeSecret(Argument);
}

bool TWin32CommandSystem::FindProgram(const TCommand& Command, std::string* Error) {
  // Succeeds with Path still empty, which Run takes as nothing to start.
  if (Command.Words.empty())
    return true;
  std::optional<std::string> Found = ::FindProgram(Command.Words.front(), Error);
  if (!Found)
    return false;
  // Filled only once the look-up has succeeded; a failed one leaves Program as it was.
  Program.Name = Command.Words.front();
  Program.Path = std::move(*Found);
  Program.Arguments.assign(Command.Words.begin() + 1, Command.Words.end());
  return true;
}

TProgramEnd TWin32CommandSystem::Run(const TRedirectedFiles& Files) {
  if (Program.Path.empty())
    return {0, false};  // only redirections: the files are made, as cmd does
  std::string RunError;
  const TProgramEnd End = RunProgram(Program, Files, &RunError);
  if (!RunError.empty())
    // A console that is gone has nobody to read it.
    (void)WriteToTerminal(GetStdHandle(STD_ERROR_HANDLE), RunError + "\n");
  return End;
}
