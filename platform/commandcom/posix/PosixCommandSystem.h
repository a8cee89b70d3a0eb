// command.com's system on POSIX (CommandSystem.h): programs found on PATH or
// on drive C:, a MySQL client given its password through an option file on a
// pipe (ClientHandover.h), files opened as Redirections.h says, and the
// program run as RunProgram.h says.
#pragma once

#include <chrono>
#include <string>
#include <utility>

#include "commandcom/CommandSystem.h"
#include "commandcom/posix/RunProgram.h"

class TPosixCommandSystem : public TCommandSystem {
 public:
  // DriveError: why drive C: could not be made ready, already shown, or
  // empty when it is ready.
  explicit TPosixCommandSystem(std::string DriveError) : DriveError(std::move(DriveError)) {}
  TPosixCommandSystem(const TPosixCommandSystem&) = delete;
  TPosixCommandSystem& operator=(const TPosixCommandSystem&) = delete;
  ~TPosixCommandSystem() override;

  [[nodiscard]] bool FindProgram(const TCommand& Command, std::string* Error) override;
  TProgramEnd Run(const TRedirectedFiles& Files) override;

  // Shown first once the files are open: where drive C:'s file is.
  void ShowOnceOpen(std::string Line) { Heading = std::move(Line); }
  // The error FindProgram gave has been shown already.
  bool ErrorShown() const { return Shown; }
  // How long the program ran.
  std::chrono::seconds Elapsed() const { return RunFor; }

 private:
  std::string DriveError;
  std::string Heading;
  TProgram Program;
  bool Shown = false;
  std::chrono::seconds RunFor{0};
};
