#include "launch/posix/DetachedStart.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "launch/posix/HandOverWatch.h"
#include "system/Error.h"

#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

namespace {

// Keeps a descriptor off 0, 1 and 2, which the grandchild sets itself,
// even when this process was started with some of them closed.
int AboveStandard(int Descriptor) {
  if (Descriptor < 0 || Descriptor > STDERR_FILENO)
    return Descriptor;
  const int Moved = fcntl(Descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  close(Descriptor);
  return Moved;
}

// In a forked child: async-signal-safe calls only.
[[noreturn]] void ReportAndExit(int ReportFd, TStartStage Stage) {
  const TStartFailure Failure{Stage, errno};
  // The parent sees a closed pipe with no report only if this write fails;
  // nothing better can be done here.
  [[maybe_unused]] ssize_t Ignored = write(ReportFd, &Failure, sizeof Failure);
  _exit(127);
}

[[noreturn]] void ExecGrandchild(char* const* Argv, char* const* Envp, const char* Directory,
                                 int NullFd, int ErrorsFd, int ReportFd) {
  // Signal dispositions and the mask are inherited through exec: give the
  // program the defaults a freshly started one expects.
  struct sigaction Default {};
  Default.sa_handler = SIG_DFL;
  for (int Signal = 1; Signal < NSIG; ++Signal)
    sigaction(Signal, &Default, nullptr);  // fails harmlessly for SIGKILL and SIGSTOP
  sigset_t None;
  sigemptyset(&None);
  sigprocmask(SIG_SETMASK, &None, nullptr);
  if (dup2(NullFd, STDIN_FILENO) < 0 || (ErrorsFd >= 0 && dup2(ErrorsFd, STDERR_FILENO) < 0))
    ReportAndExit(ReportFd, TStartStage::Exec);
  if (Directory && chdir(Directory) != 0)
    ReportAndExit(ReportFd, TStartStage::Directory);
#ifdef CLOSE_RANGE_CLOEXEC
  // The program gets no descriptor of ours beyond 0, 1 and 2.
  close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
  execve(Argv[0], Argv, Envp);
  ReportAndExit(ReportFd, TStartStage::Exec);
}

// Printable text of one line, whole characters only.
std::string CleanLine(std::string_view Line) {
  std::string Text;
  for (const char C : Line)
    Text += static_cast<unsigned char>(C) < 0x20 || C == 0x7f ? ' ' : C;
  while (!Text.empty() && (static_cast<unsigned char>(Text.back()) & 0xc0) == 0x80)
    Text.pop_back();
  if (!Text.empty() && static_cast<unsigned char>(Text.back()) >= 0xc0)
    Text.pop_back();
  const std::size_t First = Text.find_first_not_of(' ');
  const std::size_t Last = Text.find_last_not_of(' ');
  return First == std::string::npos ? "" : Text.substr(First, Last - First + 1);
}

}  // namespace

std::string EndWords(const TStartFailure& Failure) {
  const auto Held = [](const char* Text, std::size_t Room, long long Size) {
    return std::string_view(Text, std::min<std::size_t>(Room, static_cast<std::size_t>(Size)));
  };
  const std::string_view Start =
      Held(Failure.ErrorsStart, sizeof Failure.ErrorsStart, Failure.ErrorsSize);
  std::string_view End = Held(Failure.ErrorsEnd, sizeof Failure.ErrorsEnd, Failure.ErrorsSize);
  const std::size_t FirstEnd = Start.find('\n');
  const std::string First = CleanLine(Start.substr(0, FirstEnd));
  // The last line that holds something, begun within what is held.
  while (!End.empty() && (End.back() == '\n' || End.back() == '\r' || End.back() == ' '))
    End.remove_suffix(1);
  const std::size_t LastStart = End.rfind('\n');
  const bool OneLine = FirstEnd == std::string_view::npos ||
                       static_cast<long long>(FirstEnd) + 1 >= Failure.ErrorsSize ||
                       Start.find_first_not_of("\r\n ", FirstEnd) == std::string_view::npos;
  const std::string Last =
      OneLine ? ""
              : CleanLine(LastStart == std::string_view::npos ? End : End.substr(LastStart + 1));
  if (First.empty() || Last.empty() || Last == First)
    return First.empty() ? Last : First;
  return First + " … " + Last;
}

bool StartDetached(const TArgumentVector& Argv, const TArgumentVector& Envp, const char* Directory,
                   const THandOverFile* HandOver, const TArgumentVector* NotStarted,
                   bool CaptureErrors, TStartFailure* Failure) {
  int Report[2];
  if (pipe2(Report, O_CLOEXEC) != 0)
    return Fail(Failure, TStartFailure{TStartStage::Setup, errno});
  Report[0] = AboveStandard(Report[0]);
  Report[1] = AboveStandard(Report[1]);
  const int NullFd = AboveStandard(open("/dev/null", O_RDONLY | O_CLOEXEC));
  TWatcherStart Watcher;
  if (HandOver) {
    Watcher.HandOver = HandOver->Placed();
    Watcher.Removals = AboveStandard(WatchFolder(HandOver->FolderPath()));
    Watcher.Null = NullFd;
    Watcher.HighestDescriptor = static_cast<int>(std::min(sysconf(_SC_OPEN_MAX), 1L << 20));
    Watcher.NotStarted = NotStarted ? NotStarted->Data() : nullptr;
    Watcher.Report = Report[1];
    // In memory rather than a pipe: a terminal that writes a warning once
    // the watcher has gone must not meet a pipe without a reader.
    if (CaptureErrors)
      Watcher.Errors = AboveStandard(memfd_create("terminal-errors", MFD_CLOEXEC));
  }
  // The watcher's own are its copies; these are this process's.
  auto CloseAfterFork = [&] {
    for (int Descriptor : {Report[1], NullFd, Watcher.Removals, Watcher.Errors})
      if (Descriptor >= 0)
        close(Descriptor);
  };
  if (Report[0] < 0 || Report[1] < 0 || NullFd < 0) {
    const int SetupErrno = errno;
    CloseAfterFork();
    if (Report[0] >= 0)
      close(Report[0]);
    return Fail(Failure, TStartFailure{TStartStage::Setup, SetupErrno});
  }

  const pid_t Middle = fork();
  if (Middle == 0) {
    close(Report[0]);
    setsid();
    if (HandOver) {
      const pid_t Watching = fork();
      if (Watching < 0)
        ReportAndExit(Report[1], TStartStage::Fork);
      if (Watching > 0)
        _exit(0);
    }
    const int Signals = HandOver ? WatcherSignals() : -1;
    const pid_t Program = fork();
    if (Program < 0)
      ReportAndExit(Report[1], TStartStage::Fork);
    if (Program == 0)
      ExecGrandchild(Argv.Data(), Envp.Data(), Directory, NullFd, Watcher.Errors, Report[1]);
    if (HandOver)
      WatchHandOver(Watcher, Signals, Program, HandOverLifetimeMs);
    _exit(0);
  }
  const int ForkErrno = errno;
  CloseAfterFork();
  if (Middle < 0) {
    close(Report[0]);
    return Fail(Failure, TStartFailure{TStartStage::Setup, ForkErrno});
  }
  // ECHILD (SIGCHLD ignored by the application) means it is already reaped.
  while (waitpid(Middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  // The first report is the one that counts; the pipe closes once the
  // program runs (no hand-over), or the watcher is done telling.
  TStartFailure Reported{};
  ssize_t Got;
  while ((Got = read(Report[0], &Reported, sizeof Reported)) < 0 && errno == EINTR) {
  }
  close(Report[0]);
  return Got != static_cast<ssize_t>(sizeof Reported) || Fail(Failure, Reported);
}
