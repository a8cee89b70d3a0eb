// The system's ShellExecuteA, with what the system would get wrong or say
// too little about decided here first (see ShellApi.h).
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "shared/shell/ShellApi.h"
#include "win32/forms/WideText.h"
#include "win32/shell/CommandLineLimit.h"
#include "win32/shell/SystemShell.h"

namespace {

HINSTANCE Refused(int Code, DWORD Reason) {
  SetLastError(Reason);
  return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(Code));
}

bool NamesAFolder(const std::wstring& File) {
  return File.find_first_of(L"\\/:") != std::wstring::npos;
}

// Where the system finds a program named without a folder: this program's
// own folder first, then its system folders, the current folder and PATH.
std::optional<std::wstring> SearchProgram(const std::wstring& Name) {
  std::wstring Found(MAX_PATH, L'\0');
  for (;;) {
    const DWORD Length = SearchPathW(nullptr, Name.c_str(), nullptr,
                                     static_cast<DWORD>(Found.size()), Found.data(), nullptr);
    if (Length == 0)
      return std::nullopt;
    if (Length < Found.size()) {
      Found.resize(Length);
      return Found;
    }
    Found.resize(Length);  // too small: Length counts the null too
  }
}

// The system's line: the program's path in quotes, then a blank and the
// parameters. GetCommandLineW in the program started gives back exactly
// this, at any length of the path.
std::wstring SystemCommandLine(const std::wstring& Program, const std::wstring& Parameters) {
  return L"\"" + Program + L"\"" + (Parameters.empty() ? L"" : L" " + Parameters);
}

std::wstring Wide(const char* Text) { return WideFromUtf8(Text ? Text : ""); }

}  // namespace

HINSTANCE ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile,
                        const char* lpParameters, const char* lpDirectory, int nShowCmd) {
  std::wstring Program = Wide(lpFile);
  if (!NamesAFolder(Program)) {
    std::optional<std::wstring> Found = SearchProgram(Program);
    if (!Found)
      return Refused(ERROR_FILE_NOT_FOUND, DBB_ERROR_NOT_BESIDE_PROGRAM);
    Program = std::move(*Found);
  }
  const std::wstring Parameters = Wide(lpParameters);
  if (!FitsCommandLine(SystemCommandLine(Program, Parameters)))
    return Refused(SE_ERR_OOM, ERROR_FILENAME_EXCED_RANGE);
  const std::wstring Operation = Wide(lpOperation);
  const std::wstring Directory = Wide(lpDirectory);
  return SystemShellExecuteW(hwnd, lpOperation ? Operation.c_str() : nullptr, Program.c_str(),
                             Parameters.c_str(), Directory.empty() ? nullptr : Directory.c_str(),
                             nShowCmd);
}
