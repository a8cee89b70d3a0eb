#include "launch/posix/LaunchCheck.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "launch/ShellApi.h"
#include "launch/posix/ShellExecuteHook.h"
#include "system/posix/ExecutableSearch.h"
#include "system/posix/OwnPath.h"

namespace {

// Win32 promises only "greater than 32" for a launch that goes ahead.
constexpr std::intptr_t NotRefused = 42;

// The folder of this program's executable, searched before PATH as Windows
// searches the application's folder first.
[[nodiscard]] std::optional<std::string> ProgramFolder() {
  const std::optional<std::string> Executable = OwnExecutablePath();
  if (!Executable)
    return std::nullopt;
  return Executable->substr(0, std::max<std::size_t>(Executable->rfind('/'), 1));
}

// Where an installed dbbackup keeps command.com: a folder of its own, off
// the search path, found from the program's real folder so that an
// installation unpacked under any root finds its own. The program's folder
// holds no symbolic links, so the normal form names the same folder.
std::string HelperFolder(const std::string& OwnFolder) {
  return (std::filesystem::path(OwnFolder) / DBBACKUP_HELPER_FOLDER).lexically_normal();
}

[[nodiscard]] std::optional<std::string> FindLaunchFile(std::string_view File) {
  if (File.empty())
    return std::nullopt;
  std::optional<std::string> Found;
  if (File.find('/') != std::string_view::npos) {
    Found = FindProgramFile(std::string(File), true);
  } else {
    std::vector<std::string> Folders = PathFolders();
    if (std::optional<std::string> Own = ProgramFolder())
      Folders.insert(Folders.begin(), {*Own, HelperFolder(*Own)});
    Found = FindInFolders(File, Folders, true);
  }
  // The child changes folder before exec, so a relative find must not stay relative.
  return Found ? std::optional(AbsolutePath(*Found)) : std::nullopt;
}

TShellExecuteCheckHook& CheckHook() {
  static TShellExecuteCheckHook Current;
  return Current;
}

}  // namespace

TOutcome Refused(std::intptr_t Code) {
  switch (Code) {
    case SE_ERR_OUT_OF_RESOURCES:
      return {Code, ERROR_NOT_ENOUGH_MEMORY};
    case SE_ERR_NOASSOC:
      return {Code, ERROR_NO_ASSOCIATION};
    default:
      return {Code, static_cast<unsigned long>(Code)};
  }
}

TOutcome HandOverRefused(THandOverFailure Failure) {
  switch (Failure) {
    case THandOverFailure::NoPrivateFolder:
      return {SE_ERR_ACCESSDENIED, DBB_ERROR_NO_PRIVATE_FOLDER};
    case THandOverFailure::NotWritable:
      return {SE_ERR_ACCESSDENIED, DBB_ERROR_PRIVATE_FOLDER_NOT_WRITABLE};
    case THandOverFailure::NoSpace:
      break;
  }
  return Refused(SE_ERR_OUT_OF_RESOURCES);
}

std::optional<std::vector<TTerminal>> LaunchTerminals(int ShowCommand, std::string* PassedOver) {
  const auto IsSet = [](const char* Name) {
    const char* Value = std::getenv(Name);
    return Value && *Value;
  };
  if (ShowCommand == SW_HIDE || (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")))
    return std::nullopt;
  return TerminalCandidates(PathFolders(), PassedOver);
}

TOutcome NoTerminalRefused(std::string PassedOver) {
  SetLaunchFailureWords(std::move(PassedOver));
  return {ERROR_FILE_NOT_FOUND, DBB_ERROR_NO_TERMINAL};
}

TLaunchCheck CheckLaunch(const char* Operation, const char* File) {
  if (Operation && *Operation && strcasecmp(Operation, "open") != 0)
    return {{}, Refused(SE_ERR_NOASSOC)};
  std::optional<std::string> Program = FindLaunchFile(File ? File : "");
  if (!Program)
    return {{}, Refused(ERROR_FILE_NOT_FOUND)};
  return {std::move(*Program), {NotRefused, 0}};
}

HINSTANCE CheckShellExecuteA(const char* lpOperation, const char* lpFile, const char* lpParameters,
                             const char* lpDirectory, int nShowCmd) {
  if (CheckHook())
    return CheckHook()(lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd);
  TOutcome Outcome = CheckLaunch(lpOperation, lpFile).Outcome;
  std::string PassedOver;
  if (const std::optional<std::vector<TTerminal>> Terminals =
          LaunchTerminals(nShowCmd, &PassedOver);
      Outcome.Code > 32 && Terminals && Terminals->empty())
    Outcome = NoTerminalRefused(std::move(PassedOver));
  // The parameters travel in a hand-over, which the launch writes where
  // this empty one can go (removed at once), unless that fills up meanwhile.
  if (Outcome.Code > 32 && lpParameters && *lpParameters) {
    THandOverFile Probe;
    THandOverFailure Failure{};
    if (!Probe.Write({}, &Failure))
      Outcome = HandOverRefused(Failure);
  }
  if (Outcome.Code <= 32)
    SetLastError(Outcome.LastError);
  return reinterpret_cast<HINSTANCE>(Outcome.Code);  // NOLINT(performance-no-int-to-ptr)
}

TShellExecuteCheckHook SetShellExecuteCheckHook(TShellExecuteCheckHook Hook) {
  TShellExecuteCheckHook Previous = std::move(CheckHook());
  CheckHook() = std::move(Hook);
  return Previous;
}
