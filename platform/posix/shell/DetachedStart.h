// Starts a program detached from the launching one: a double fork, with
// the program in a session of its own and reparented, so that the launching
// program reaps only the short-lived middle child and never waits for the
// program. With a hand-over the middle child forks a watcher
// (HandOverWatch.h) instead, which forks the program and stays its parent
// until the hand-over is taken.
//
// The call returns once the program's exec has succeeded or failed: the
// forked children report a failure through a pipe closed on exec.
#pragma once

#include <optional>

#include "posix/shell/ArgumentVector.h"
#include "posix/shell/HandOverFile.h"

// Where a start failed: in this process before or at the first fork
// (descriptors, the report pipe, the fork itself), in a forked child's
// fork, changing to the program's folder, or in exec.
enum class TStartStage : int { Setup, Fork, Directory, Exec };

struct TStartFailure {
  TStartStage Stage;
  int Errno;
};

// Starts Argv[0] with Argv and Envp, in Directory when not null, with
// /dev/null as standard input. With HandOver, the watcher removes it when
// nobody takes it and, with NotStarted (the notice program's arguments),
// tells so on the desktop. Nothing when the program was started.
std::optional<TStartFailure> StartDetached(const TArgumentVector& Argv, const TArgumentVector& Envp,
                                           const char* Directory, const THandOverFile* HandOver,
                                           const TArgumentVector* NotStarted);
