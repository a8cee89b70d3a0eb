#include "commandcom/ProgressLine.h"

#include "commandcom/CommandMessages.h"

#include <optional>
#include <utility>

namespace {

// Back to the start of the line, and everything after the cursor erased.
constexpr const char* LineStart = "\r";
constexpr const char* EraseToEnd = "\033[K";

// A program may be slow to write its first byte; only a longer silence is
// shown as a wait.
constexpr std::chrono::seconds ShownWait(1);

}  // namespace

TProgressLine::TProgressLine(TOutputSize OutputSize, std::int64_t OutputStart,
                             TTerminalWrite Terminal, bool Enabled, std::string_view Program)
    : OutputSize(std::move(OutputSize)),
      OutputStart(OutputStart),
      Terminal(std::move(Terminal)),
      IsEnabled(Enabled && this->OutputSize && this->Terminal),
      Program(Program),
      StartedAt(std::chrono::steady_clock::now()) {}

std::string TProgressLine::Text(std::int64_t Written, std::chrono::seconds Elapsed) {
  return WrittenSoFarText(Written, Elapsed.count());
}

std::string TProgressLine::WaitingText(std::string_view Program, std::chrono::seconds Elapsed) {
  // The command's folders ("c:\mysql\bin\") tell a person nothing here.
  Program.remove_prefix(Program.find_last_of("\\/:") + 1);  // npos + 1 is 0
  return WaitingForProgramText(std::string(Program), Elapsed.count());
}

void TProgressLine::Tick(bool HidesTyping, std::chrono::steady_clock::time_point Now) {
  if (!IsEnabled || !AtLineStart)
    return;
  const std::optional<std::int64_t> Size = OutputSize();
  if (!Size)
    return;
  const auto Elapsed = std::chrono::duration_cast<std::chrono::seconds>(Now - StartedAt);
  if (*Size > OutputStart)
    Write(LineStart + Text(*Size - OutputStart, Elapsed) + EraseToEnd);
  else if (Elapsed >= ShownWait && !HidesTyping)
    DrawWait(Elapsed);
  else
    return;
  Shown = true;
}

void TProgressLine::DrawWait(std::chrono::seconds Elapsed) {
  if (Elapsed >= LongWait && !HintShown) {
    Erase();
    Write(LongWaitHint() + "\n");
    HintShown = true;
  }
  Write(LineStart + WaitingText(Program, Elapsed) + EraseToEnd);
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

void TProgressLine::Write(const std::string& Text) { Terminal(Text); }
