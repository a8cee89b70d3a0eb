// The system's ShellExecuteA, with what the system would get wrong or say
// too little about decided here first (see ShellApi.h).
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "launch/ShellApi.h"
#include "launch/win32/SystemShell.h"
#include "system/SecretText.h"
#include "system/win32/CommandLineLimit.h"
#include "system/win32/WideText.h"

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
[[nodiscard]] std::optional<std::wstring> SearchProgram(const std::wstring& Name) {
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
// Made at its final size: a line that grows leaves the password behind in
// freed memory.
std::wstring SystemCommandLine(const std::wstring& Program, const std::wstring& Parameters) {
  std::wstring Line;
  Line.reserve(Program.size() + 3 + Parameters.size());
  Line += L'"';
  Line += Program;
  Line += L'"';
  if (!Parameters.empty()) {
    Line += L' ';
    Line += Parameters;
  }
  return Line;
}

std::wstring Wide(const char* Text) { return WideFromUtf8(Text ? Text : ""); }

// What the system is to be given once the checks of ours pass, or the
// result code and last error a refusal gives. The parameters hold the
// password: whoever holds them wipes them.
struct TChecked {
  std::wstring Program;
  std::wstring Parameters;
  int Code = 0;  // 0: nothing refused
  DWORD Reason = 0;
};

TChecked Check(const char* File, const char* Parameters) {
  TChecked Checked{Wide(File), Wide(Parameters)};
  if (!NamesAFolder(Checked.Program)) {
    std::optional<std::wstring> Found = SearchProgram(Checked.Program);
    if (!Found) {
      WipeSecret(Checked.Parameters);
      return {{}, {}, ERROR_FILE_NOT_FOUND, DBB_ERROR_NOT_BESIDE_PROGRAM};
    }
    Checked.Program = std::move(*Found);
  }
  std::wstring Line = SystemCommandLine(Checked.Program, Checked.Parameters);
  const bool Fits = FitsCommandLine(Line);
  WipeSecret(Line);
  if (!Fits) {
    WipeSecret(Checked.Parameters);
    return {{}, {}, SE_ERR_OOM, ERROR_FILENAME_EXCED_RANGE};
  }
  return Checked;
}

// Win32 promises only "greater than 32" for a launch that goes ahead.
constexpr std::intptr_t NotRefused = 42;

}  // namespace

HINSTANCE CheckShellExecuteA(const char*, const char* lpFile, const char* lpParameters, const char*,
                             int) {
  TChecked Checked = Check(lpFile, lpParameters);
  WipeSecret(Checked.Parameters);
  if (Checked.Code != 0)
    return Refused(Checked.Code, Checked.Reason);
  return reinterpret_cast<HINSTANCE>(NotRefused);
}

HINSTANCE ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile,
                        const char* lpParameters, const char* lpDirectory, int nShowCmd) {
  TChecked Checked = Check(lpFile, lpParameters);
  const TWipeAtExit ParametersWipe(Checked.Parameters);
  if (Checked.Code != 0)
    return Refused(Checked.Code, Checked.Reason);
  const std::wstring Operation = Wide(lpOperation);
  const std::wstring Directory = Wide(lpDirectory);
  return SystemShellExecuteW(hwnd, lpOperation ? Operation.c_str() : nullptr,
                             Checked.Program.c_str(), Checked.Parameters.c_str(),
                             Directory.empty() ? nullptr : Directory.c_str(), nShowCmd);
}
