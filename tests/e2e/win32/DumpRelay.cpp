// c:\mysql\bin\mysqldump.exe in the end-to-end test's Wine folder: runs
// this system's real dump utility and ends with its exit status.
//
// Wine starts a program of the host system (a symbolic link with an .exe
// name) with the caller's standard input and output, but hands back no
// process handle: command.com could neither wait for the dump nor learn how
// it ended. So the link (c:\mysql\bin\native\mysqldump.exe, to
// native-dump.sh) is started from here, in a fresh folder that it writes
// the utility's exit status into, by a rename, once the utility has ended;
// that file's arrival is what this program waits for. Wine gives such a
// program no standard error either: its messages come back in a file and
// are passed on to ours.
//
// The arguments go on exactly as they came: Wine splits the command line
// for the host program by the C runtime's rules, as the utility's own
// runtime would on Windows.
#include <windows.h>

#include <optional>
#include <string>

namespace {

// The text after the program's own name, by the system's rule for that
// name: to the closing quote when it starts with one, else to the first
// blank.
std::wstring ArgumentsOf(const std::wstring& CommandLine) {
  std::size_t End = CommandLine.find_first_of(L" \t");
  if (CommandLine.starts_with(L'"')) {
    End = CommandLine.find(L'"', 1);
    End = End == std::wstring::npos ? End : End + 1;
  }
  return End == std::wstring::npos ? std::wstring() : CommandLine.substr(End);
}

std::wstring FolderOf(const std::wstring& Path) { return Path.substr(0, Path.find_last_of(L'\\')); }

std::wstring OwnPath() {
  std::wstring Path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD Length = GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
    if (Length < Path.size()) {
      Path.resize(Length);
      return Path;
    }
    Path.resize(Path.size() * 2);
  }
}

void ShowError(const std::string& Text) {
  const std::string Line = "mysqldump relay: " + Text + "\n";
  DWORD Written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), Line.data(), static_cast<DWORD>(Line.size()), &Written,
            nullptr);
}

// The whole content of file Path, or nothing while it is not there.
std::optional<std::string> ReadWhole(const std::wstring& Path) {
  const HANDLE File = CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (File == INVALID_HANDLE_VALUE)
    return std::nullopt;
  std::string Content;
  char Buffer[4096];
  DWORD Got = 0;
  while (ReadFile(File, Buffer, sizeof Buffer, &Got, nullptr) && Got > 0)
    Content.append(Buffer, Got);
  CloseHandle(File);
  return Content;
}

// A new empty folder of this process's own under the system's temporary
// folder.
std::optional<std::wstring> MakeRunFolder(std::string* Error) {
  wchar_t Temporary[MAX_PATH + 1];
  const DWORD Length = GetTempPathW(MAX_PATH + 1, Temporary);
  if (Length == 0 || Length > MAX_PATH) {
    *Error = "the system names no temporary folder";
    return std::nullopt;
  }
  const std::wstring Folder = std::wstring(Temporary, Length) + L"dump-relay-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64());
  if (!CreateDirectoryW(Folder.c_str(), nullptr)) {
    *Error = "cannot create a folder for the dump's status (error " +
             std::to_string(GetLastError()) + ")";
    return std::nullopt;
  }
  return Folder;
}

// Waits for the file Status in Folder and returns its content. The folder's
// change notification wakes the wait; the one-second bound only guards
// against a notification the file system never sends.
std::string WaitForFile(const std::wstring& Folder, const std::wstring& Status) {
  const HANDLE Change =
      FindFirstChangeNotificationW(Folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
  for (;;) {
    if (const std::optional<std::string> Content = ReadWhole(Status))
      return *Content;
    if (Change == INVALID_HANDLE_VALUE) {
      Sleep(50);
      continue;
    }
    WaitForSingleObject(Change, 1000);
    FindNextChangeNotification(Change);
  }
}

}  // namespace

int main() {
  std::string Error;
  const std::optional<std::wstring> Folder = MakeRunFolder(&Error);
  if (!Folder) {
    ShowError(Error);
    return 1;
  }
  const std::wstring Native = FolderOf(OwnPath()) + L"\\native\\mysqldump.exe";
  std::wstring CommandLine = L"\"" + Native + L"\"" + ArgumentsOf(GetCommandLineW());

  STARTUPINFOW Start{};
  Start.cb = sizeof Start;
  Start.dwFlags = STARTF_USESTDHANDLES;
  Start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  Start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  Start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION Started{};
  if (!CreateProcessW(Native.c_str(), CommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      Folder->c_str(), &Start, &Started)) {
    ShowError("cannot start the dump utility (error " + std::to_string(GetLastError()) + ")");
    RemoveDirectoryW(Folder->c_str());
    return 1;
  }
  // Wine returns no handles for a host program; a Windows program would
  // have given some.
  if (Started.hProcess)
    CloseHandle(Started.hProcess);
  if (Started.hThread)
    CloseHandle(Started.hThread);

  const std::wstring StatusFile = *Folder + L"\\status";
  const std::wstring ErrorsFile = *Folder + L"\\errors";
  const std::string Status = WaitForFile(*Folder, StatusFile);
  if (const std::optional<std::string> Errors = ReadWhole(ErrorsFile); Errors && !Errors->empty()) {
    DWORD Written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), Errors->data(), static_cast<DWORD>(Errors->size()),
              &Written, nullptr);
  }
  DeleteFileW(StatusFile.c_str());
  DeleteFileW(ErrorsFile.c_str());
  RemoveDirectoryW(Folder->c_str());
  try {
    return std::stoi(Status);
  } catch (const std::exception&) {
    ShowError("the dump's status is unreadable: " + Status);
    return 1;
  }
}
