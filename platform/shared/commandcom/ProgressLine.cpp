#include "ProgressLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Back to the start of the line, and everything after the cursor erased.
constexpr const char* LineStart = "\r";
constexpr const char* EraseToEnd = "\033[K";

}  // namespace

TProgressLine::TProgressLine(int OutputFd, off_t OutputStart, int TerminalFd, bool Enabled)
    : OutputFd(OutputFd),
      OutputStart(OutputStart),
      TerminalFd(TerminalFd),
      IsEnabled(Enabled && OutputFd >= 0),
      Started(std::chrono::steady_clock::now()) {}

std::string TProgressLine::Text(off_t Written, std::chrono::seconds Elapsed) {
  char Line[96];
  std::snprintf(Line, sizeof Line, "已寫入 %.1f MB，%lld 秒", static_cast<double>(Written) / 1e6,
                static_cast<long long>(Elapsed.count()));
  return Line;
}

void TProgressLine::Tick() {
  if (!IsEnabled || !AtLineStart)
    return;
  struct stat Status {};
  if (fstat(OutputFd, &Status) != 0 || Status.st_size <= OutputStart)
    return;
  const auto Elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - Started);
  Write(LineStart + Text(Status.st_size - OutputStart, Elapsed) + EraseToEnd);
  Shown = true;
}

void TProgressLine::Relay(const char* Data, std::size_t Size) {
  if (Size == 0)
    return;
  Erase();
  Write(std::string(Data, Size));
  AtLineStart = Data[Size - 1] == '\n';
}

void TProgressLine::Erase() {
  if (!Shown)
    return;
  Write(std::string(LineStart) + EraseToEnd);
  Shown = false;
}

void TProgressLine::Write(const std::string& Text) {
  std::size_t Done = 0;
  while (Done < Text.size()) {
    const ssize_t Wrote = write(TerminalFd, Text.data() + Done, Text.size() - Done);
    if (Wrote < 0 && errno == EINTR)
      continue;
    if (Wrote <= 0)
      return;  // the window is gone: nobody is left to read it
    Done += static_cast<std::size_t>(Wrote);
  }
}
