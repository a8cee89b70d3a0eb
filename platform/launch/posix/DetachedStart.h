// Starts a program detached from the launching one: a double fork, with
// the program in a session of its own and reparented, so that the launching
// program reaps only the short-lived middle child and never waits for the
// program. With a hand-over the middle child forks a watcher
// (HandOverWatch.h) instead, which forks the program and stays its parent
// until the hand-over is taken.
//
// The call returns once the program's exec has failed, or, without a
// hand-over, succeeded: the forked children report a failure through a pipe
// closed on exec. With a hand-over the watcher holds the pipe further, until
// the hand-over is taken, the program ends with a failure before that
// (reported, with the first line of its error output) or StartWaitMs
// (HandOverWatch.h) pass: a terminal that is up and has not failed by then
// counts as started.
#pragma once

#include <string>

#include "handover/posix/HandOverFile.h"
#include "system/posix/ArgumentVector.h"

// Where a start failed: in this process before or at the first fork
// (descriptors, the report pipe, the fork itself), in a forked child's
// fork, changing to the program's folder, in exec, or the program ended
// with a failure before it took the hand-over.
enum class TStartStage : int { Setup, Fork, Directory, Exec, Ended };

// Written whole through a pipe by a forked child, so of fixed size.
struct TStartFailure {
  TStartStage Stage;
  int Errno;
  int Status = 0;  // Ended: the program's wait status
  // Ended: the start and the end of what it wrote to its standard error,
  // which are the same bytes when it wrote less than either holds.
  long long ErrorsSize = 0;
  char ErrorsStart[120] = {};
  char ErrorsEnd[120] = {};
};

// What a terminal said as it ended: its first line of error and, when it
// wrote more, its last, so that a warning first still shows the error.
std::string EndWords(const TStartFailure& Failure);

// Starts Argv[0] with Argv and Envp, in Directory when not null, with
// /dev/null as standard input. With HandOver, the watcher removes it when
// nobody takes it and, with NotStarted (the notice program's arguments),
// tells so on the desktop. With CaptureErrors (a terminal) the program's
// standard error is kept in memory for the watcher to tell from, and no
// longer goes to this program's. False, with *Failure saying where and
// why, when the program was not started.
[[nodiscard]] bool StartDetached(const TArgumentVector& Argv, const TArgumentVector& Envp,
                                 const char* Directory, const THandOverFile* HandOver,
                                 const TArgumentVector* NotStarted, bool CaptureErrors,
                                 TStartFailure* Failure);
