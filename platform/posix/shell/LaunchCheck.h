// What decides a launch before anything starts (CheckShellExecuteA in
// shared/shell/ShellApi.h): the operation and the program found, by the one
// call that ShellExecuteA decides by too, so the check and the launch cannot
// tell different stories; and a private memory-backed folder that takes a
// hand-over, which the check tries with an empty one and the launch with its
// own (HandOverFile.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "posix/shell/HandOverFile.h"

// A launch's result code and, when it failed, the last error to set.
struct TOutcome {
  std::intptr_t Code;
  unsigned long LastError;
};

// A launch refused with Code, and the last error Win32 sets with it.
TOutcome Refused(std::intptr_t Code);

// Why a hand-over could not be written, as a launch's result.
TOutcome HandOverRefused(THandOverFailure Failure);

struct TLaunchCheck {
  std::string Program;  // the program file to start, absolute, unless refused
  TOutcome Outcome;     // a code above 32 when nothing refused
};

// The program to start for File with Operation, or why there is none.
TLaunchCheck CheckLaunch(const char* Operation, const char* File);
