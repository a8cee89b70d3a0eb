#include "drive/posix/DrivePath.h"

#include <vector>

#include "drive/DriveMessages.h"
#include "system/Error.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsFolderSeparator(char c) { return c == '\\' || c == '/'; }

// The components of Rest after lexical normalisation: "." and empty ones
// dropped, ".." removing the one before it and nothing at the root.
std::vector<std::string_view> NormalisedComponents(std::string_view Rest) {
  std::vector<std::string_view> Components;
  std::size_t Start = 0;
  while (Start <= Rest.size()) {
    std::size_t End = Start;
    while (End < Rest.size() && !IsFolderSeparator(Rest[End]))
      ++End;
    const std::string_view Component = Rest.substr(Start, End - Start);
    if (Component == "..") {
      if (!Components.empty())
        Components.pop_back();
    } else if (!Component.empty() && Component != ".") {
      Components.push_back(Component);
    }
    Start = End + 1;
  }
  return Components;
}

}  // namespace

bool IsDrivePath(std::string_view Word) {
  return Word.size() >= 2 && IsAsciiLetter(Word[0]) && Word[1] == ':';
}

std::optional<std::string> MapDrivePathInto(std::string_view DrivePath, std::string_view DriveCRoot,
                                            std::string* Error) {
  if (!IsDrivePath(DrivePath)) {
    Fail(Error, NotADrivePathMessage(std::string(DrivePath)));
    return std::nullopt;
  }
  const char Drive = Upper(DrivePath[0]);
  if (Drive != 'C') {
    Fail(Error, InvalidDriveMessage(Drive));
    return std::nullopt;
  }
  if (DrivePath.find('\0') != std::string_view::npos ||
      DriveCRoot.find('\0') != std::string_view::npos) {
    Fail(Error, NulInPathMessage());
    return std::nullopt;
  }
  if (DriveCRoot.empty()) {
    // An empty root would turn "c:\x" into "/x", outside any drive folder.
    Fail(Error, NoDriveRootMessage());
    return std::nullopt;
  }
  std::string Mapped(DriveCRoot);
  // A root given as "/x/" or "/" must not double the separator.
  while (Mapped.size() > 1 && Mapped.back() == '/')
    Mapped.pop_back();
  for (const std::string_view Component : NormalisedComponents(DrivePath.substr(2))) {
    if (Mapped.empty() || Mapped.back() != '/')
      Mapped += '/';
    Mapped += Component;
  }
  return Mapped;
}
