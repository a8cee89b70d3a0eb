// command.com's system on Windows (CommandSystem.h): programs found as cmd
// finds them (ProgramLookup.h), files opened as Redirections.h says, and
// the program run as RunProgram.h says.
#pragma once

#include <string>

#include "commandcom/CommandSystem.h"
#include "commandcom/win32/RunProgram.h"

class TWin32CommandSystem : public TCommandSystem {
 public:
  TWin32CommandSystem() = default;
  // Its words hold the password.
  ~TWin32CommandSystem() override;
  TWin32CommandSystem(const TWin32CommandSystem&) = delete;
  TWin32CommandSystem& operator=(const TWin32CommandSystem&) = delete;
  [[nodiscard]] bool FindProgram(const TCommand& Command, std::string* Error) override;
  TProgramEnd Run(const TRedirectedFiles& Files) override;

 private:
  TProgram Program;
};
