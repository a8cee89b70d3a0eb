// Running the program of a command: fork, hand it the redirected files as
// its descriptors 0 and 1, execv, and wait for it.
//
// Its standard error is a pipe that command.com copies to its own as it
// comes, out of the progress line's way, keeping the last line
// (ErrorTail.h) for the note and the notice. Its terminal stays its own: a
// program that asks for a password there (the MySQL clients open /dev/tty
// for it, as getpass does) asks in the window as before.
// While the program runs, INT and QUIT from the terminal are left to the
// program, as a shell does, so Ctrl-C stops the program and command.com
// reports its status. HUP (the window closed) and TERM are passed on to the
// program, and a second one kills it: either way command.com waits for it
// and reports that it was told to stop, so its caller can clean up. Killed
// outright, command.com takes the program with it: the program never
// outlives command.com to write on unseen. The program inherits
// command.com's environment and the original signal mask.
#pragma once

#include <string>
#include <vector>

#include "commandcom/CommandSystem.h"
#include "commandcom/RedirectedFiles.h"

struct TProgram {
  std::string Name;  // as the command names it, for messages
  std::string Path;
  // The words after the program's name.
  std::vector<std::string> Arguments;
  // A descriptor the program inherits (-1: none), e.g. an option file.
  int Inherited = -1;
};

// The program's status is its exit status, or 128 + the signal that ended
// it; 1 when it could not be started, with *Error set to one sentence.
TProgramEnd RunProgram(const TProgram& Program, const TRedirectedFiles& Files, std::string* Error);
