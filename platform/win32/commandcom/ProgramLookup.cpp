#include "ProgramLookup.h"

#include <windows.h>

#include <vector>

#include "CommandMessages.h"

namespace {

constexpr const char* Extensions[] = {"", ".com", ".exe", ".bat"};

bool IsProgramFile(const std::string& Path) {
  const DWORD Attributes = GetFileAttributesA(Path.c_str());
  return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<std::string> FindAt(const std::string& Base) {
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
    *Error = BadCommandMessage(Name);
  return Found;
}
