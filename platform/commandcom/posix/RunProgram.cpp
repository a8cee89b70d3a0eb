#include "commandcom/posix/RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "commandcom/CommandMessages.h"
#include "commandcom/ErrorTail.h"
#include "commandcom/posix/Redirections.h"
#include "commandcom/posix/StopSignals.h"
#include "commandcom/posix/TerminalEcho.h"
#include "commandcom/posix/TerminalWrite.h"
#include "system/Error.h"
#include "system/posix/ArgumentVector.h"
#include "system/posix/Descriptor.h"

namespace {

// Written pages are sent to the disk at every tick; the progress line is
// redrawn at every fifth, twice a second.
constexpr auto TickInterval = std::chrono::milliseconds(100);
constexpr int TicksPerRedraw = 5;

// In the child: tells the parent why it cannot exec, then ends. The parent
// sees status 127 even if this write fails.
[[noreturn]] void ReportAndEnd(int ReportFd) {
  const int Errno = errno;
  [[maybe_unused]] ssize_t Ignored = write(ReportFd, &Errno, sizeof Errno);
  _exit(127);
}

// In the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void ExecChild(const char* Path, char* const* Argv, int Input, int Output, int ErrorFd,
                            int Inherited, int ReportFd, pid_t Interpreter) {
  // command.com killed outright can neither stop the program nor remove
  // its temporary, and the program would write on into a file nobody will
  // save: the kernel kills it when command.com goes (KILL, as nobody is left
  // to send a second stop). The signal follows the thread that forked,
  // command.com's only one, and survives the exec (a set-user-ID program
  // would drop it; a dump utility is none). Had command.com gone before it
  // was set, the child has another parent already and must not run.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
    ReportAndEnd(ReportFd);
  if (getppid() != Interpreter)
    _exit(127);
  for (const int Signal : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD})
    signal(Signal, SIG_DFL);
  sigprocmask(SIG_SETMASK, &OriginalSignalMask(), nullptr);
  if ((Input >= 0 && dup2(Input, STDIN_FILENO) < 0) ||
      (Output >= 0 && dup2(Output, STDOUT_FILENO) < 0) ||
      (ErrorFd >= 0 && dup2(ErrorFd, STDERR_FILENO) < 0) ||
      (Inherited >= 0 && fcntl(Inherited, F_SETFD, 0) < 0))
    ReportAndEnd(ReportFd);
  execv(Path, Argv);
  ReportAndEnd(ReportFd);
}

int StatusOf(int WaitStatus) {
  if (WIFEXITED(WaitStatus))
    return WEXITSTATUS(WaitStatus);
  if (WIFSIGNALED(WaitStatus))
    return 128 + WTERMSIG(WaitStatus);
  return 1;
}

// The program's error output as it comes: shown, and its end kept.
void Relay(TProgressLine& Progress, TErrorTail& Tail, const char* Data, std::size_t Size) {
  Progress.Relay(Data, Size);
  Tail.Add(std::string_view(Data, Size));
}

// Waits for Child while drawing the progress line, relaying its error
// output from ErrorPipe (-1: none) and passing stop signals on. At every
// tick the pages written into Pending (-1: none) so far are sent on their
// way to the disk, so the flush before the rename has little left to do
// and the dump's own writes never wait for it.
TProgramEnd Supervise(pid_t Child, TProgressLine& Progress, int ErrorPipe, int Pending) {
  TProgramEnd End;
  TErrorTail Tail;
  // The signal that told command.com itself to stop, or 0.
  int StoppedBy = 0;
  const int Signals = StopSignalDescriptor();
  bool Reaped = false;
  auto NextTick = std::chrono::steady_clock::now() + TickInterval;
  int Ticks = 0;
  while (!Reaped) {
    pollfd Watched[2] = {{Signals, POLLIN, 0}, {ErrorPipe, POLLIN, 0}};
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
        NextTick - std::chrono::steady_clock::now());
    // Without a signal descriptor the child is looked for at every tick.
    const int Ready = poll(Watched, 2, static_cast<int>(std::max<long long>(Left.count(), 0)));
    if (Ready < 0 && errno != EINTR)
      break;
    if (Watched[1].revents & (POLLIN | POLLHUP)) {
      char Buffer[4096];
      const ssize_t Got = read(ErrorPipe, Buffer, sizeof Buffer);
      if (Got > 0)
        Relay(Progress, Tail, Buffer, static_cast<std::size_t>(Got));
      else if (Got == 0)
        ErrorPipe = -1;  // the program closed it; poll ignores -1
    }
    if (Watched[0].revents & POLLIN) {
      signalfd_siginfo Info{};
      if (read(Signals, &Info, sizeof Info) == static_cast<ssize_t>(sizeof Info)) {
        const int Signal = static_cast<int>(Info.ssi_signo);
        if (Signal == SIGHUP || Signal == SIGTERM) {
          // A second stop while the program lingers ends it for good.
          kill(Child, StoppedBy ? SIGKILL : Signal);
          StoppedBy = Signal;
          End.Stopped = true;
        }
        // INT and QUIT came from the terminal to the program as well.
      }
    }
    int WaitStatus = 0;
    const pid_t Done = waitpid(Child, &WaitStatus, WNOHANG);
    if (Done == Child) {
      End.Status = StatusOf(WaitStatus);
      Reaped = true;
    } else if (Done < 0 && errno != EINTR) {
      Reaped = true;
    }
    if (const auto Now = std::chrono::steady_clock::now(); Now >= NextTick) {
      if (Pending >= 0)
        sync_file_range(Pending, 0, 0, SYNC_FILE_RANGE_WRITE);  // only a head start
      if (++Ticks % TicksPerRedraw == 0)
        Progress.Tick(HidesTyping(STDERR_FILENO), Now);
      // After a stall the ticks go on from now rather than catching up.
      NextTick = std::max(NextTick + TickInterval, Now);
    }
  }
  // A stop that came before the program's end is one that came while it
  // ran, whichever of the two the loop saw first; only a later one is left
  // to end command.com once the files are settled.
  for (pollfd Left{Signals, POLLIN, 0}; Signals >= 0 && poll(&Left, 1, 0) == 1;) {
    signalfd_siginfo Info{};
    if (read(Signals, &Info, sizeof Info) != static_cast<ssize_t>(sizeof Info))
      break;
    if (Info.ssi_signo == SIGHUP || Info.ssi_signo == SIGTERM)
      End.Stopped = true;
  }
  // What the program wrote last, up to what is there now: a grandchild
  // holding the pipe must not keep command.com waiting.
  if (ErrorPipe >= 0) {
    fcntl(ErrorPipe, F_SETFL, O_NONBLOCK);
    char Buffer[4096];
    ssize_t Got;
    while ((Got = read(ErrorPipe, Buffer, sizeof Buffer)) > 0)
      Relay(Progress, Tail, Buffer, static_cast<std::size_t>(Got));
  }
  Progress.Erase();
  End.LastErrorLine = Tail.LastLine();
  return End;
}

}  // namespace

TProgramEnd RunProgram(const TProgram& Program, const TRedirectedFiles& Files, std::string* Error) {
  std::vector<std::string> Words = {Program.Path};
  Words.insert(Words.end(), Program.Arguments.begin(), Program.Arguments.end());
  const TArgumentVector Argv(std::move(Words));

  const int Input = DescriptorOf(Files.Input());
  const int Output = DescriptorOf(Files.Output());
  TProgressLine Progress = ProgressLineOn(Output, Files.OutputStart(), STDERR_FILENO,
                                          isatty(STDERR_FILENO) == 1, Program.Name);
  // Closed by a successful exec: an errno read from it means exec failed.
  int Report[2] = {-1, -1};
  int ErrorPipe[2] = {-1, -1};
  const bool Piped = pipe2(Report, O_CLOEXEC) == 0 && pipe2(ErrorPipe, O_CLOEXEC) == 0;
  TDescriptor ReportReader(Report[0]), ReportWriter(Report[1]);
  const TDescriptor ErrorReader(ErrorPipe[0]);
  TDescriptor ErrorWriter(ErrorPipe[1]);
  if (!Piped) {
    Fail(Error, CannotStartMessage(std::strerror(errno)));
    return {1, false};
  }
  const pid_t Interpreter = getpid();
  const pid_t Child = fork();
  if (Child == 0)
    ExecChild(Program.Path.c_str(), Argv.Data(), Input, Output, ErrorWriter.Get(),
              Program.Inherited, ReportWriter.Get(), Interpreter);
  const int ForkErrno = errno;
  ReportWriter.Close();
  ErrorWriter.Close();
  if (Child < 0) {
    Fail(Error, CannotStartMessage(std::strerror(ForkErrno)));
    return {1, false};
  }
  int ExecErrno = 0;
  ssize_t Got;
  while ((Got = read(ReportReader.Get(), &ExecErrno, sizeof ExecErrno)) < 0 && errno == EINTR) {
  }
  ReportReader.Close();
  TProgramEnd End =
      Supervise(Child, Progress, ErrorReader.Get(), Files.OutputIsPending() ? Output : -1);
  if (Got == static_cast<ssize_t>(sizeof ExecErrno)) {
    Fail(Error, CannotRunMessage(Program.Name, std::strerror(ExecErrno)));
    End.Status = 1;
  }
  return End;
}
