// A hand-over that nobody takes is removed: the launch leaves a watcher
// behind, a process of its own that starts the program (the terminal, or
// command.com itself) as its child and ends as soon as command.com has
// taken the file. It removes file and folder when the program ends with a
// failure before that (a terminal that cannot open its display exits 1 at
// once), when HandOverLifetimeMs pass (a terminal that hands the command to
// a server of its own, which never runs it), and when it is told to stop
// (TERM, INT, HUP: a session's end). The launching program never waits
// for it.
//
// When it removes a hand-over that the program left untaken (not when told
// to stop), it becomes the notice program (NoticeStart.h) that tells the
// user the backup did not start.
//
// The watcher is forked from the launching program, which may have
// threads: everything here is async-signal-safe, and whatever needs
// allocation is made before the fork.
#pragma once

#include <sys/types.h>

#include <string>

#include "handover/posix/HandOverFile.h"

inline constexpr int HandOverLifetimeMs = 60'000;
// How long a launch waits for command.com to take its hand-over: xterm
// takes it in a fraction of a second; a terminal still up, and not failed,
// after this counts as started, since the call returns to a window.
inline constexpr int StartWaitMs = 3'000;

// Before the fork: a descriptor that tells of names removed from Folder
// (inotify), or -1, when the watcher then waits for the rest alone.
int WatchFolder(const std::string& Folder);

// The parts a watcher is forked with: the descriptors it keeps, and the
// highest one there may be, for closing all the others.
struct TWatcherStart {
  TPlacedHandOver HandOver;
  int Removals = -1;  // from WatchFolder
  int Null = -1;      // /dev/null, which becomes its standard streams
  int Report = -1;    // the start's report pipe (TStartFailure, DetachedStart.h)
  int Errors = -1;    // the program's standard error, in memory, or -1
  int HighestDescriptor = 1024;
  // The notice program's arguments for a backup that never started, or
  // null for no notice.
  char* const* NotStarted = nullptr;
};

// In the forked watcher, before it starts the program: the signals it
// waits for arrive on the descriptor returned (-1 when none can), and the
// program, a child of the watcher, is told by SIGCHLD when it ends.
int WatcherSignals();

// In the forked watcher once the program is started: watches until one of
// the ends above, then exits. Descriptors other than its own are closed
// first, so that it holds nothing of the launching program's (its display
// connection, say) while it waits.
[[noreturn]] void WatchHandOver(const TWatcherStart& Start, int Signals, pid_t Program,
                                int LifetimeMs);
