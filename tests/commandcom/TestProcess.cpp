#include "tests/commandcom/TestProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "system/posix/ArgumentVector.h"
#include "tests/common/ProcessState.h"

extern char** environ;

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& Set,
                                         const std::vector<std::string>& Remove) {
  auto NameOf = [](const std::string& Entry) { return Entry.substr(0, Entry.find('=')); };
  std::vector<std::string> Result;
  for (char** Entry = environ; *Entry; ++Entry) {
    const std::string Name = NameOf(*Entry);
    bool Drop = false;
    for (const std::string& Other : Set)
      Drop = Drop || NameOf(Other) == Name;
    for (const std::string& Other : Remove)
      Drop = Drop || Other == Name;
    if (!Drop)
      Result.emplace_back(*Entry);
  }
  Result.insert(Result.end(), Set.begin(), Set.end());
  return Result;
}

namespace {

int Decode(int RawStatus) {
  if (WIFEXITED(RawStatus))
    return WEXITSTATUS(RawStatus);
  if (WIFSIGNALED(RawStatus))
    return 128 + WTERMSIG(RawStatus);
  return -1;
}

}  // namespace

TChildProcess::TChildProcess(const TProcessSpec& Spec) {
  const TArgumentVector Argv(Spec.Arguments);
  const TArgumentVector Envp(Spec.Environment);
  int In[2], Out[2], Err[2];
  if (pipe2(In, O_CLOEXEC) || pipe2(Out, O_CLOEXEC) || pipe2(Err, O_CLOEXEC))
    throw std::runtime_error("pipe failed");
  Pid = fork();
  if (Pid == 0) {
    dup2(In[0], 0);
    dup2(Out[1], 1);
    dup2(Err[1], 2);
    if (!Spec.Folder.empty() && chdir(Spec.Folder.c_str()) != 0)
      _exit(125);
    execve(Argv.Data()[0], Argv.Data(), Envp.Data());
    _exit(126);
  }
  close(In[0]);
  close(Out[1]);
  close(Err[1]);
  Input = In[1];
  Output = Out[0];
  Error = Err[0];
  signal(SIGPIPE, SIG_IGN);  // a child that ends early must not kill the test
}

TChildProcess::~TChildProcess() {
  if (!Reaped && Pid > 0) {
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
  }
  for (int Descriptor : {Input, Output, Error})
    if (Descriptor >= 0)
      close(Descriptor);
}

void TChildProcess::Write(const std::string& Text) {
  if (Input >= 0 && write(Input, Text.data(), Text.size()) < 0) {
    // The child may have closed its input already; the status tells.
  }
}

void TChildProcess::CloseInput() {
  if (Input >= 0)
    close(Input);
  Input = -1;
}

bool TChildProcess::ReadMoreError(std::chrono::steady_clock::time_point Deadline) {
  if (Error < 0)
    return false;
  const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
      Deadline - std::chrono::steady_clock::now());
  pollfd End{Error, POLLIN, 0};
  if (Left.count() <= 0 || poll(&End, 1, static_cast<int>(Left.count())) <= 0)
    return false;
  char Buffer[4096];
  const ssize_t Got = read(Error, Buffer, sizeof Buffer);
  if (Got <= 0)
    return false;  // closed: Finish() sees the end again
  ErrorSoFar.append(Buffer, static_cast<std::size_t>(Got));
  return true;
}

TProcessResult TChildProcess::Finish(std::chrono::milliseconds Limit) {
  CloseInput();
  TProcessResult Result;
  Result.Err = ErrorSoFar;
  const auto Deadline = std::chrono::steady_clock::now() + Limit;
  bool Killed = false;
  while (Output >= 0 || Error >= 0) {
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Deadline - std::chrono::steady_clock::now());
    if (Left.count() <= 0) {
      kill(Pid, SIGKILL);
      Killed = true;
      break;
    }
    pollfd Ends[2] = {{Output, POLLIN, 0}, {Error, POLLIN, 0}};
    if (poll(Ends, 2, static_cast<int>(Left.count())) < 0 && errno != EINTR)
      break;
    for (int i = 0; i < 2; ++i) {
      int& Descriptor = i == 0 ? Output : Error;
      if (Descriptor < 0 || !(Ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
        continue;
      char Buffer[4096];
      const ssize_t Got = read(Descriptor, Buffer, sizeof Buffer);
      if (Got > 0) {
        (i == 0 ? Result.Out : Result.Err).append(Buffer, static_cast<std::size_t>(Got));
      } else {
        close(Descriptor);
        Descriptor = -1;
      }
    }
  }
  if (!Reaped) {
    if (!Killed && !WaitUntil([&] { return waitpid(Pid, &RawStatus, WNOHANG) == Pid; },
                              std::chrono::duration_cast<std::chrono::milliseconds>(
                                  Deadline - std::chrono::steady_clock::now()))) {
      kill(Pid, SIGKILL);
      Killed = true;
    }
    if (Killed)
      waitpid(Pid, &RawStatus, 0);
    Reaped = true;
  }
  Result.Status = Killed ? -1 : Decode(RawStatus);
  return Result;
}

TProcessResult RunProcess(const TProcessSpec& Spec, const std::string& Input) {
  TChildProcess Child(Spec);
  Child.Write(Input);
  return Child.Finish();
}

bool WaitUntilSleepsReading(pid_t Pid, int Descriptor, std::chrono::milliseconds Limit) {
  bool Sleeps = false;
  WaitUntil(
      [&] {
        Sleeps = SleepsReading(Pid, Descriptor);
        return Sleeps || HasEnded(Pid);
      },
      Limit);
  return Sleeps;
}
