#include "commandcom/win32/TerminalWrite.h"

#include <windows.h>

#include <optional>
#include <string>

#include "system/win32/WideText.h"

namespace {

bool IsUtf8(std::string_view Text) {
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(),
                             static_cast<int>(Text.size()), nullptr, 0) > 0;
}

// Writes all of Text by WriteSome(Data, Count, &Wrote), as the system's
// calls write: a part at a time.
template <typename TChar, typename TWriteSome>
bool WriteInParts(std::basic_string_view<TChar> Text, TWriteSome WriteSome) {
  std::size_t Done = 0;
  while (Done < Text.size()) {
    DWORD Wrote = 0;
    if (!WriteSome(Text.data() + Done, static_cast<DWORD>(Text.size() - Done), &Wrote) ||
        Wrote == 0)
      return false;
    Done += Wrote;
  }
  return true;
}

bool WriteWhole(HANDLE Console, std::wstring_view Text) {
  return WriteInParts(Text, [Console](const wchar_t* Data, DWORD Count, DWORD* Wrote) {
    return WriteConsoleW(Console, Data, Count, Wrote, nullptr);
  });
}

// The erase is done with the console's own calls, so that a console that
// draws escapes as characters (older Windows, Wine) shows the line right.
bool WriteToConsole(HANDLE Console, std::wstring_view Text) {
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

}  // namespace

bool WriteToTerminal(void* Terminal, std::string_view Text) {
  DWORD Mode = 0;
  if (!Text.empty() && GetConsoleMode(Terminal, &Mode) && IsUtf8(Text))
    return WriteToConsole(Terminal, WideFromUtf8(Text));
  return WriteInParts(std::string_view(Text),
                      [Terminal](const char* Data, DWORD Count, DWORD* Wrote) {
                        return WriteFile(Terminal, Data, Count, Wrote, nullptr);
                      });
}

TProgressLine ProgressLineOn(void* Output, std::int64_t OutputStart, void* Terminal, bool Enabled,
                             std::string_view Program) {
  TOutputSize Size;
  if (Output != nullptr && Output != INVALID_HANDLE_VALUE)
    Size = [Output]() -> std::optional<std::int64_t> {
      LARGE_INTEGER Bytes{};
      if (!GetFileSizeEx(Output, &Bytes))
        return std::nullopt;
      return Bytes.QuadPart;
    };
  // A window that is gone has nobody left to read it: nothing to report.
  return TProgressLine(
      std::move(Size), OutputStart,
      // A window that is gone has nobody to read the line: nothing to do.
      [Terminal](std::string_view Text) { (void)WriteToTerminal(Terminal, Text); }, Enabled,
      Program);
}
