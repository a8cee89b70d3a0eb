// Running the program of a command: CreateProcess with the redirected files
// as its standard input and output, and waiting for it.
//
// Its arguments reach it exactly as the command's words: each is quoted by
// the C runtime's rules for argv. It inherits the handles meant for it and
// no other, and runs in a job that ends it, and whatever it started, once
// command.com is gone, so it never outlives command.com. Its standard error
// is a pipe that command.com copies to its own as it comes, out of the
// progress line's way, keeping the last line (ErrorTail.h) for the note; a
// password prompt the program writes to the console itself stays the
// console's. Told to stop (StopEvents.h), command.com ends the program and
// everything it started.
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
};

// What a program that command.com stopped ends with, as one ended by
// Ctrl+C does: STATUS_CONTROL_C_EXIT.
inline constexpr unsigned long StoppedStatus = 0xC000013A;

// The program's status is its exit status; 1 when it could not be
// started, with *Error set to one sentence.
TProgramEnd RunProgram(const TProgram& Program, const TRedirectedFiles& Files, std::string* Error);
