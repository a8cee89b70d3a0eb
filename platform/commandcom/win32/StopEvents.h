// What tells command.com to stop: Ctrl+C and Ctrl+Break in its console, and
// the console closing (its window closed, the user logging off, the system
// shutting down).
//
// While a command's files are open (a TStopGuard lives) a stop is noted and
// its event set, and command.com stops the program, removes its temporary
// files and ends by itself; for a closing console the system waits for
// that (a few seconds at most) before it ends the process. At any other
// moment there is nothing to clean up and the system's usual ending applies.
#pragma once

enum class TStop { None, Interrupt, Close };

// Installs the console handler; call first in main.
void HoldStopEvents();
// Set (and staying set) once a stop has come while guarded: a HANDLE.
void* StopEvent();
TStop StopReason();

class TStopGuard {
 public:
  TStopGuard();
  ~TStopGuard();
  TStopGuard(const TStopGuard&) = delete;
  TStopGuard& operator=(const TStopGuard&) = delete;
};
