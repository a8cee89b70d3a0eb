#include "RunProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Sets SIGINT and SIGQUIT to Action; returns what they were.
struct TSavedSignals {
  struct sigaction Interrupt {};
  struct sigaction Quit {};
};

TSavedSignals SetInterruptSignals(void (*Action)(int)) {
  struct sigaction New {};
  New.sa_handler = Action;
  sigemptyset(&New.sa_mask);
  TSavedSignals Old;
  sigaction(SIGINT, &New, &Old.Interrupt);
  sigaction(SIGQUIT, &New, &Old.Quit);
  return Old;
}

void RestoreInterruptSignals(const TSavedSignals& Saved) {
  sigaction(SIGINT, &Saved.Interrupt, nullptr);
  sigaction(SIGQUIT, &Saved.Quit, nullptr);
}

// In the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void ExecChild(const char* Path, char* const* Argv, const TRedirectedFiles& Files,
                            int ReportFd) {
  signal(SIGINT, SIG_DFL);
  signal(SIGQUIT, SIG_DFL);
  if ((Files.Input >= 0 && dup2(Files.Input, STDIN_FILENO) < 0) ||
      (Files.Output >= 0 && dup2(Files.Output, STDOUT_FILENO) < 0)) {
    const int Errno = errno;
    [[maybe_unused]] ssize_t Ignored = write(ReportFd, &Errno, sizeof Errno);
    _exit(127);
  }
  execv(Path, Argv);
  const int Errno = errno;
  // The parent reads this; if the write fails it still sees status 127.
  [[maybe_unused]] ssize_t Ignored = write(ReportFd, &Errno, sizeof Errno);
  _exit(127);
}

int WaitStatus(pid_t Child) {
  int Status = 0;
  while (waitpid(Child, &Status, 0) < 0) {
    if (errno != EINTR)
      return 1;
  }
  if (WIFEXITED(Status))
    return WEXITSTATUS(Status);
  if (WIFSIGNALED(Status))
    return 128 + WTERMSIG(Status);
  return 1;
}

}  // namespace

int RunProgram(const std::string& Path, const std::vector<std::string>& Arguments,
               const TRedirectedFiles& Files, std::string* Error) {
  std::vector<char*> Argv;
  Argv.push_back(const_cast<char*>(Path.c_str()));
  for (std::size_t i = 1; i < Arguments.size(); ++i)
    Argv.push_back(const_cast<char*>(Arguments[i].c_str()));
  Argv.push_back(nullptr);

  // Closed by a successful exec: an errno read from it means exec failed.
  int Report[2];
  if (pipe2(Report, O_CLOEXEC) != 0) {
    *Error = std::string("Cannot start the program: ") + std::strerror(errno) + ".";
    return 1;
  }
  const TSavedSignals Saved = SetInterruptSignals(SIG_IGN);
  const pid_t Child = fork();
  if (Child == 0)
    ExecChild(Path.c_str(), Argv.data(), Files, Report[1]);
  const int ForkErrno = errno;
  close(Report[1]);
  if (Child < 0) {
    close(Report[0]);
    RestoreInterruptSignals(Saved);
    *Error = std::string("Cannot start the program: ") + std::strerror(ForkErrno) + ".";
    return 1;
  }
  int ExecErrno = 0;
  ssize_t Got;
  while ((Got = read(Report[0], &ExecErrno, sizeof ExecErrno)) < 0 && errno == EINTR) {
  }
  close(Report[0]);
  int Status = WaitStatus(Child);
  RestoreInterruptSignals(Saved);
  if (Got == static_cast<ssize_t>(sizeof ExecErrno)) {
    *Error = "Cannot run " + Arguments.front() + ": " + std::strerror(ExecErrno) + ".";
    Status = 1;
  }
  return Status;
}
