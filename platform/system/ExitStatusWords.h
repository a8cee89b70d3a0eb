// An exit status as command.com's notes give it. A program's own status is
// its number ("2"); one the system gave a program it ended, a Windows
// NTSTATUS, is in hex, which is how it is looked up, with what it means
// where a user may meet it:
//   0xC000013A：被 Ctrl+C 中斷
//   0xC000013A: interrupted by Ctrl+C
// On POSIX every status is a number from 0 to 255.
#pragma once

#include <string>

struct TExitStatusWords {
  std::string Chinese;
  std::string English;
};

TExitStatusWords ExitStatusWords(int Status);
