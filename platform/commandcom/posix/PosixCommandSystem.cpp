#include "commandcom/posix/PosixCommandSystem.h"

#include <unistd.h>

#include <iostream>
#include <optional>
#include <utility>

#include "commandcom/CommandLine.h"
#include "commandcom/posix/ClientHandover.h"
#include "commandcom/posix/ProgramLookup.h"
#include "drive/posix/DrivePath.h"
#include "system/Error.h"
#include "system/SecretText.h"

// Its words may hold the password of a program that is no client.
TPosixCommandSystem::~TPosixCommandSystem() {
  if (Program.Inherited >= 0)
    close(Program.Inherited);
  for (std::string& Argument : Program.Arguments)
    WipeSecret(Argument);
}

bool TPosixCommandSystem::FindProgram(const TCommand& Command, std::string* Error) {
  if (Command.Words.empty())
    return true;
  std::optional<std::string> Found = ::FindProgram(Command.Words.front(), Error);
  // A program on drive C: that is missing because the drive could not be
  // made ready is that failure, already shown, rather than a missing program.
  if (!Found && !DriveError.empty() && IsDrivePath(Command.Words.front())) {
    Fail(Error, DriveError);
    Shown = true;
    return false;
  }
  if (!Found)
    return false;
  Program.Name = Command.Words.front();
  Program.Path = std::move(*Found);
  if (IsClientProgram(Program.Path)) {
    std::optional<TClientStart> Client = PrepareClientStart(Program.Path, Command.Words, Error);
    if (!Client)
      return false;
    Program.Arguments = std::move(Client->Arguments);
    Program.Inherited = Client->OptionFile;
  } else {
    Program.Arguments.assign(Command.Words.begin() + 1, Command.Words.end());
  }
  return true;
}

TProgramEnd TPosixCommandSystem::Run(const TRedirectedFiles& Files) {
  if (!Heading.empty())
    std::cerr << Heading << std::flush;
  if (Program.Path.empty())
    return {0, false};  // only redirections: the files are made, as cmd does
  std::string RunError;
  const auto Started = std::chrono::steady_clock::now();
  TProgramEnd End = RunProgram(Program, Files, &RunError);
  RunFor =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - Started);
  if (!RunError.empty())
    std::cerr << RunError << std::endl;
  return End;
}
