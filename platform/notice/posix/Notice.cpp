#include "notice/posix/Notice.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include "notice/posix/NoticeStart.h"
#include "system/posix/ArgumentVector.h"
#include "system/posix/OwnPath.h"

namespace {

[[nodiscard]] std::optional<std::string> NoticeProgram() {
  const std::optional<std::string> Executable = OwnExecutablePath();
  if (!Executable)
    return std::nullopt;
  return NoticeProgramBeside(*Executable);
}

}  // namespace

void SendNotice(const TNoticeText& Text, const std::string& Saved) {
  if (!HasSessionBus())
    return;
  const std::optional<std::string> Program = NoticeProgram();
  if (!Program)
    return;
  std::vector<std::string> Words = {*Program, Text.Summary, Text.Body};
  if (!Saved.empty()) {
    Words.push_back(std::filesystem::path(Saved).parent_path().string());
    Words.push_back(Saved);
  }
  const TArgumentVector Argv(std::move(Words));
  // A child of its own session, and that child's child runs the notice, so
  // that it outlives command.com and its terminal, and nobody waits for it.
  const pid_t Middle = fork();
  if (Middle == 0) {
    setsid();
    if (fork() == 0) {
      sigset_t None;
      sigemptyset(&None);
      sigprocmask(SIG_SETMASK, &None, nullptr);
      for (const int Signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE})
        signal(Signal, SIG_DFL);
      const int Nowhere = open("/dev/null", O_RDWR);
      for (int Descriptor = 0; Descriptor <= 2; ++Descriptor)
        dup2(Nowhere, Descriptor);
      execv(Argv.Data()[0], Argv.Data());
      _exit(127);
    }
    _exit(0);
  }
  // A notice that could not even be started is no error of the command's.
  if (Middle > 0) {
    while (waitpid(Middle, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}
