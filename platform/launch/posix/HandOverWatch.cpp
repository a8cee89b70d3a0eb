#include "launch/posix/HandOverWatch.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "launch/posix/DetachedStart.h"

#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

namespace {

constexpr int StopSignals[] = {SIGTERM, SIGINT, SIGHUP};

long long NowMs() {
  struct timespec Now {};
  clock_gettime(CLOCK_MONOTONIC, &Now);
  return static_cast<long long>(Now.tv_sec) * 1000 + Now.tv_nsec / 1'000'000;
}

bool SameName(const char* One, const char* Other) {
  while (*One && *One == *Other) {
    ++One;
    ++Other;
  }
  return *One == *Other;
}

// Descriptor by descriptor, for a system without close_range.
void CloseEach(int First, int Last) {
  for (int Descriptor = First; Descriptor <= Last; ++Descriptor)
    close(Descriptor);
}

void CloseRange(int First, int Last) {
  if (First > Last)
    return;
#ifdef CLOSE_RANGE_CLOEXEC
  if (close_range(static_cast<unsigned>(First), static_cast<unsigned>(Last), 0) == 0)
    return;
#endif
  CloseEach(First, Last);
}

// Everything above the standard streams except Keep (each -1 or open).
template <int Count>
void CloseAllBut(int (&Keep)[Count], int Highest) {
  // Few enough to sort by insertion.
  for (int i = 1; i < Count; ++i)
    for (int j = i; j > 0 && Keep[j - 1] > Keep[j]; --j) {
      const int Swapped = Keep[j];
      Keep[j] = Keep[j - 1];
      Keep[j - 1] = Swapped;
    }
  int Next = STDERR_FILENO + 1;
  for (const int Descriptor : Keep) {
    if (Descriptor < Next)
      continue;
    CloseRange(Next, Descriptor - 1);
    Next = Descriptor + 1;
  }
  CloseRange(Next, Highest);
}

// True once the inotify events waiting on Removals tell that FileName (or
// the whole folder) has gone.
bool Taken(int Removals, const char* FileName) {
  alignas(struct inotify_event) char Events[4096];
  const ssize_t Got = read(Removals, Events, sizeof Events);
  for (ssize_t At = 0; Got > 0 && At < Got;) {
    const auto* Event = reinterpret_cast<const struct inotify_event*>(Events + At);
    if ((Event->mask & (IN_DELETE_SELF | IN_IGNORED)) != 0)
      return true;
    if ((Event->mask & IN_DELETE) != 0 && Event->len > 0 && SameName(Event->name, FileName))
      return true;
    At += static_cast<ssize_t>(sizeof(struct inotify_event) + Event->len);
  }
  return false;
}

// Into Failure: the start and the end of what the program wrote to its
// standard error.
void ErrorsOf(int Errors, TStartFailure& Failure) {
  struct stat Status {};
  if (Errors < 0 || fstat(Errors, &Status) != 0)
    return;
  Failure.ErrorsSize = Status.st_size;
  const auto End = static_cast<long long>(sizeof Failure.ErrorsEnd);
  [[maybe_unused]] ssize_t Got = pread(Errors, Failure.ErrorsStart, sizeof Failure.ErrorsStart, 0);
  Got = pread(Errors, Failure.ErrorsEnd, sizeof Failure.ErrorsEnd,
              Status.st_size > End ? Status.st_size - End : 0);
}

// Tells the launch, still waiting, that the program ended with Status
// before it took the hand-over.
void ReportEnded(int Report, int Errors, int Status) {
  TStartFailure Failure{TStartStage::Ended, 0, Status};
  ErrorsOf(Errors, Failure);
  [[maybe_unused]] const ssize_t Wrote = write(Report, &Failure, sizeof Failure);
}

}  // namespace

int WatchFolder(const std::string& Folder) {
  const int Removals = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (Removals < 0)
    return -1;
  if (inotify_add_watch(Removals, Folder.c_str(),
                        IN_DELETE | IN_DELETE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW) < 0) {
    close(Removals);
    return -1;
  }
  return Removals;
}

int WatcherSignals() {
  sigset_t Waited;
  sigemptyset(&Waited);
  sigaddset(&Waited, SIGCHLD);
  for (const int Signal : StopSignals)
    sigaddset(&Waited, Signal);
  // An ignored signal would never arrive, and an ignored SIGCHLD would
  // leave no status to read.
  struct sigaction Default {};
  Default.sa_handler = SIG_DFL;
  sigaction(SIGCHLD, &Default, nullptr);
  for (const int Signal : StopSignals)
    sigaction(Signal, &Default, nullptr);
  // A launch that stopped listening must not end the watcher as it reports.
  struct sigaction Ignore {};
  Ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &Ignore, nullptr);
  sigprocmask(SIG_BLOCK, &Waited, nullptr);
  return signalfd(-1, &Waited, SFD_CLOEXEC);
}

void WatchHandOver(const TWatcherStart& Start, int Signals, pid_t Program, int LifetimeMs) {
  for (int Standard = STDIN_FILENO; Standard <= STDERR_FILENO; ++Standard)
    dup2(Start.Null, Standard);
  int Keep[6] = {Start.HandOver.Base, Start.HandOver.Folder, Start.Removals, Signals,
                 Start.Report,        Start.Errors};
  CloseAllBut(Keep, Start.HighestDescriptor);

  const long long Started = NowMs();
  const long long Deadline = Started + LifetimeMs;
  const long long ReportDeadline = Started + StartWaitMs;
  int Report = Start.Report;
  bool ProgramRuns = true;
  bool Stopped = false;
  int Failed = -1;  // the wait status of a program that ended with a failure
  for (;;) {
    const long long Now = NowMs();
    if (Report >= 0 && Now >= ReportDeadline) {
      // Still up and not failed: the launch counts it as started.
      close(Report);
      Report = -1;
    }
    const long long Left = (Report >= 0 ? ReportDeadline : Deadline) - Now;
    if (Now >= Deadline)
      break;
    struct pollfd Waits[2] = {{Start.Removals, POLLIN, 0}, {Signals, POLLIN, 0}};
    const int Ready = poll(Waits, 2, static_cast<int>(Left > 0 ? Left : 0));
    if (Ready < 0 && errno == EINTR)
      continue;
    if (Ready < 0)
      break;
    if ((Waits[0].revents & POLLIN) != 0 && Taken(Start.Removals, Start.HandOver.FileName))
      _exit(0);
    if ((Waits[1].revents & POLLIN) == 0)
      continue;
    struct signalfd_siginfo Signal {};
    if (read(Signals, &Signal, sizeof Signal) != static_cast<ssize_t>(sizeof Signal))
      continue;
    if (Signal.ssi_signo != SIGCHLD) {
      Stopped = true;
      break;
    }
    int Status = 0;
    if (ProgramRuns && waitpid(Program, &Status, WNOHANG) == Program) {
      ProgramRuns = false;
      if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
        Failed = Status;
        break;
      }
    }
  }
  RemoveHandOver(Start.HandOver);
  // The launch tells of a failure it still waits for; the notice of others.
  if (Failed >= 0 && Report >= 0) {
    ReportEnded(Report, Start.Errors, Failed);
    _exit(0);
  }
  if (!Stopped && Start.NotStarted) {
    sigset_t None;
    sigemptyset(&None);
    sigprocmask(SIG_SETMASK, &None, nullptr);
    execv(Start.NotStarted[0], Start.NotStarted);
  }
  _exit(0);
}
