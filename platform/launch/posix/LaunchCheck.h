// What decides a launch before anything starts (CheckShellExecuteA in
// launch/ShellApi.h): the operation and the program found, by the one
// call that ShellExecuteA decides by too, so the check and the launch cannot
// tell different stories; and a private memory-backed folder that takes a
// hand-over, which the check tries with an empty one and the launch with its
// own (HandOverFile.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "handover/posix/HandOverFile.h"
#include "launch/posix/Terminal.h"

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

// The terminals to show a program in for ShowCommand, in the order they are
// tried (TerminalCandidates); nothing when it runs without a window: hidden,
// or with no display to show one on. None at all refuses the launch, with
// NoTerminalRefused(PassedOver): a program to be shown never runs without a
// window. An empty *PassedOver is set to why the first terminal others could
// change was passed over, which the refusal's reason ends with.
[[nodiscard]] std::optional<std::vector<TTerminal>> LaunchTerminals(
    int ShowCommand, std::string* PassedOver = nullptr);
TOutcome NoTerminalRefused(std::string PassedOver);
