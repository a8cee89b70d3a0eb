// Running the program of a command: fork, hand it the redirected files as
// its descriptors 0 and 1 (its standard error stays command.com's), execv,
// and wait for it.
//
// While the program runs command.com ignores SIGINT and SIGQUIT, as a shell
// does, so Ctrl-C in the window stops the program and command.com reports
// its status. The program inherits command.com's environment.
#pragma once

#include <string>
#include <vector>

#include "Redirections.h"

// The program's exit status, or 128 + the signal that ended it. When the
// program cannot be started, returns 1 with *Error set to one sentence.
int RunProgram(const std::string& Path, const std::vector<std::string>& Arguments,
               const TRedirectedFiles& Files, std::string* Error);
