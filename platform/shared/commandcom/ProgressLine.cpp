#include "shared/commandcom/ProgressLine.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <cstdio>
#include <optional>

namespace {

// Back to the start of the line, and everything after the cursor erased.
constexpr const char* LineStart = "\r";
constexpr const char* EraseToEnd = "\033[K";

// A program may be slow to write its first byte; only a longer silence is
// shown as a wait.
constexpr std::chrono::seconds ShownWait(1);

#ifdef _WIN32

bool IsFile(TSystemFile File) { return File != nullptr && File != INVALID_HANDLE_VALUE; }

std::optional<std::int64_t> SizeOf(TSystemFile File) {
  LARGE_INTEGER Size{};
  if (!GetFileSizeEx(File, &Size))
    return std::nullopt;
  return Size.QuadPart;
}

// UTF-8 Text as UTF-16, the console's own; nothing when it is not UTF-8.
std::optional<std::wstring> WideOf(std::string_view Text) {
  const int Length = static_cast<int>(Text.size());
  const int Wide =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), Length, nullptr, 0);
  if (Wide <= 0)
    return std::nullopt;
  std::wstring Converted(static_cast<std::size_t>(Wide), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), Length, Converted.data(), Wide);
  return Converted;
}

bool WriteWhole(TSystemFile Console, std::wstring_view Text) {
  std::size_t Done = 0;
  while (Done < Text.size()) {
    DWORD Wrote = 0;
    if (!WriteConsoleW(Console, Text.data() + Done, static_cast<DWORD>(Text.size() - Done), &Wrote,
                       nullptr) ||
        Wrote == 0)
      return false;
    Done += Wrote;
  }
  return true;
}

// The erase is done with the console's own calls, so that a console that
// draws escapes as characters (older Windows, Wine) shows the line right.
bool WriteToConsole(TSystemFile Console, std::wstring_view Text) {
  constexpr std::wstring_view Erase = L"\033[K";
  for (;;) {
    const std::size_t At = Text.find(Erase);
    if (!WriteWhole(Console, Text.substr(0, At)))
      return false;
    if (At == std::wstring_view::npos)
      return true;
    CONSOLE_SCREEN_BUFFER_INFO Screen{};
    if (GetConsoleScreenBufferInfo(Console, &Screen)) {
      const DWORD Rest = static_cast<DWORD>(Screen.dwSize.X - Screen.dwCursorPosition.X);
      DWORD Filled = 0;
      FillConsoleOutputCharacterW(Console, L' ', Rest, Screen.dwCursorPosition, &Filled);
      FillConsoleOutputAttribute(Console, Screen.wAttributes, Rest, Screen.dwCursorPosition,
                                 &Filled);
    }
    Text.remove_prefix(At + Erase.size());
  }
}

#else

bool IsFile(TSystemFile File) { return File >= 0; }

std::optional<std::int64_t> SizeOf(TSystemFile File) {
  struct stat Status {};
  if (fstat(File, &Status) != 0)
    return std::nullopt;
  return Status.st_size;
}

#endif

}  // namespace

#ifdef _WIN32

bool WriteToTerminal(TSystemFile Terminal, std::string_view Text) {
  DWORD Mode = 0;
  if (!Text.empty() && GetConsoleMode(Terminal, &Mode)) {
    if (const std::optional<std::wstring> Wide = WideOf(Text))
      return WriteToConsole(Terminal, *Wide);
  }
  std::size_t Done = 0;
  while (Done < Text.size()) {
    DWORD Wrote = 0;
    if (!WriteFile(Terminal, Text.data() + Done, static_cast<DWORD>(Text.size() - Done), &Wrote,
                   nullptr) ||
        Wrote == 0)
      return false;
    Done += Wrote;
  }
  return true;
}

#else

bool WriteToTerminal(TSystemFile Terminal, std::string_view Text) {
  std::size_t Done = 0;
  while (Done < Text.size()) {
    const ssize_t Wrote = write(Terminal, Text.data() + Done, Text.size() - Done);
    if (Wrote < 0 && errno == EINTR)
      continue;
    if (Wrote <= 0)
      return false;
    Done += static_cast<std::size_t>(Wrote);
  }
  return true;
}

#endif

TProgressLine::TProgressLine(TSystemFile Output, std::int64_t OutputStart, TSystemFile Terminal,
                             bool Enabled, std::string_view Program)
    : Output(Output),
      OutputStart(OutputStart),
      Terminal(Terminal),
      IsEnabled(Enabled && IsFile(Output)),
      Program(Program),
      StartedAt(std::chrono::steady_clock::now()) {}

std::string TProgressLine::Text(std::int64_t Written, std::chrono::seconds Elapsed) {
  char Line[96];
  std::snprintf(Line, sizeof Line, "已寫入 %.1f MB，%lld 秒", static_cast<double>(Written) / 1e6,
                static_cast<long long>(Elapsed.count()));
  return Line;
}

std::string TProgressLine::WaitingText(std::string_view Program, std::chrono::seconds Elapsed) {
  // The command's folders ("c:\mysql\bin\") tell a person nothing here.
  Program.remove_prefix(Program.find_last_of("\\/:") + 1);  // npos + 1 is 0
  return "等待 " + std::string(Program) + " 回應…" + std::to_string(Elapsed.count()) + " 秒";
}

void TProgressLine::Tick(bool HidesTyping, std::chrono::steady_clock::time_point Now) {
  if (!IsEnabled || !AtLineStart)
    return;
  const std::optional<std::int64_t> Size = SizeOf(Output);
  if (!Size)
    return;
  const auto Elapsed = std::chrono::duration_cast<std::chrono::seconds>(Now - StartedAt);
  if (*Size > OutputStart)
    Write(LineStart + Text(*Size - OutputStart, Elapsed) + EraseToEnd);
  else if (Elapsed >= ShownWait && !HidesTyping)
    Write(LineStart + WaitingText(Program, Elapsed) + EraseToEnd);
  else
    return;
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

// A window that is gone has nobody left to read it: nothing to report.
void TProgressLine::Write(const std::string& Text) { WriteToTerminal(Terminal, Text); }
