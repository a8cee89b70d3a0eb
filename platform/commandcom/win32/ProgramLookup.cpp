#include "commandcom/win32/ProgramLookup.h"
#include "system/Error.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "commandcom/CommandMessages.h"
#include "drive/DriveProgram.h"
#include "handover/LaunchProtocol.h"

namespace {

constexpr const char* Extensions[] = {"", ".com", ".exe", ".bat"};

bool IsProgramFile(const std::string& Path) {
  const DWORD Attributes = GetFileAttributesA(Path.c_str());
  return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

[[nodiscard]] std::optional<std::string> FindAt(const std::string& Base) {
  for (const char* Extension : Extensions) {
    if (IsProgramFile(Base + Extension))
      return Base + Extension;
  }
  return std::nullopt;
}

// PATH's folders in order; quotes around a folder (one holding ";") are
// not part of its name, as cmd has it.
std::vector<std::string> PathFolders() {
  std::string Path(GetEnvironmentVariableA("PATH", nullptr, 0), '\0');
  Path.resize(GetEnvironmentVariableA("PATH", Path.data(), static_cast<DWORD>(Path.size())));
  std::vector<std::string> Folders(1);
  bool Quoted = false;
  for (const char c : Path) {
    if (c == '"')
      Quoted = !Quoted;
    else if (c == ';' && !Quoted)
      Folders.emplace_back();
    else
      Folders.back() += c;
  }
  std::erase(Folders, "");
  return Folders;
}

std::string InFolder(const std::string& Folder, const std::string& Name) {
  const char Last = Folder.back();
  return Last == '\\' || Last == '/' || Last == ':' ? Folder + Name : Folder + "\\" + Name;
}

[[nodiscard]] std::optional<std::string> Variable(const char* Name) {
  const DWORD Size = GetEnvironmentVariableA(Name, nullptr, 0);
  if (Size == 0)
    return std::nullopt;
  std::string Value(Size, '\0');
  Value.resize(GetEnvironmentVariableA(Name, Value.data(), Size));
  return Value;
}

// The full path of the folder Path is in, as the system resolves it.
std::string FolderOf(const std::string& Path) {
  char Full[MAX_PATH * 3];
  char* Name = nullptr;
  const DWORD Length = GetFullPathNameA(Path.c_str(), sizeof Full, Full, &Name);
  if (Length == 0 || Length >= sizeof Full || !Name)
    return {};
  return std::string(Full, static_cast<std::size_t>(Name - Full));
}

// True when Name lies in the folder of the drive program that the program
// which started this one names (ProvideDriveProgram), as the client's own
// programs do.
bool IsClientProgram(const std::string& Name) {
  const std::optional<std::string> Text = Variable(DriveProgramVariable);
  const std::optional<TDriveProgram> Program = Text ? DecodeDriveProgram(*Text) : std::nullopt;
  if (!Program)
    return false;
  const std::string Folder = FolderOf(Name);
  return !Folder.empty() && _stricmp(Folder.c_str(), FolderOf(Program->DosPath).c_str()) == 0;
}

// The file the client's installation is to put at Name: with ".exe" when
// Name has no extension.
std::string ClientFile(const std::string& Name) {
  const std::size_t NameStart = Name.find_last_of("\\/:") + 1;  // npos + 1 is 0
  return Name.find('.', NameStart) == std::string::npos ? Name + ".exe" : Name;
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& Name, std::string* Error) {
  std::optional<std::string> Found;
  if (Name.find_first_of("\\/:") != std::string::npos) {
    Found = FindAt(Name);
  } else {
    Found = FindAt(".\\" + Name);
    for (const std::string& Folder : PathFolders()) {
      if (Found)
        break;
      Found = FindAt(InFolder(Folder, Name));
    }
  }
  if (!Found)
    Fail(Error, IsClientProgram(Name) ? MissingWindowsClientMessage(Name, ClientFile(Name))
                                      : BadCommandMessage(Name));
  return Found;
}
