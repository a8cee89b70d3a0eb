// What Linux's /proc tells of a running process: its state, parent and
// session, the system call it sleeps in, and which processes hold a file.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// Fields of /proc/PID/stat.
struct TProcessStat {
  char State = '?';  // R running, S sleeping, Z ended but not yet reaped, ...
  pid_t Parent = 0;
  pid_t Session = 0;
};

// Nothing once the process is gone.
std::optional<TProcessStat> ReadProcessStat(pid_t Pid);

// True once Pid has ended: gone, or a zombie its parent has not reaped yet.
bool HasEnded(pid_t Pid);

// True while Pid sleeps inside read() on its descriptor Descriptor, that is
// waits for input there. /proc/PID/syscall names the call and its first
// argument for a process asleep in one ("running" otherwise); reading it
// takes the right to trace Pid, which a process of the same user has unless
// Yama limits tracing to descendants.
bool SleepsReading(pid_t Pid, int Descriptor);

// True while some process whose descriptors this one may see (its own
// user's) has the file at Path open, whatever name it opened it by.
bool AnyProcessHolds(const std::string& Path);
