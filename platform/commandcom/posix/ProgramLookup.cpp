#include "commandcom/posix/ProgramLookup.h"

#include <algorithm>
#include <vector>

#include "commandcom/CommandMessages.h"
#include "commandcom/posix/ClientHandover.h"
#include "drive/posix/DrivePath.h"
#include "drive/posix/DriveRoot.h"
#include "system/Error.h"
#include "system/posix/ExecutableSearch.h"

std::optional<std::string> FindProgram(const std::string& Name, std::string* Error) {
  std::optional<std::string> Found;
  // Why the first program of that name was not used, if one was passed over.
  std::string PassedOver;
  if (IsDrivePath(Name)) {
    const std::optional<std::string> Mapped = MapDrivePath(Name, Error);
    if (!Mapped)
      return std::nullopt;
    Found = FindProgramFile(*Mapped, true, &PassedOver);
    // Drive C:'s link to the dump utility is made only when one is
    // installed: a client program missing there says what provides it.
    if (!Found && PassedOver.empty() && IsClientProgram(*Mapped)) {
      Fail(Error, MissingClientMessage(Name));
      return std::nullopt;
    }
  } else if (Name.find_first_of("\\/") != std::string::npos) {
    std::string Path = Name;
    std::replace(Path.begin(), Path.end(), '\\', '/');
    Found = FindProgramFile(Path, true, &PassedOver);
  } else {
    std::vector<std::string> Folders = PathFolders();
    Folders.insert(Folders.begin(), ".");
    Found = FindInFolders(Name, Folders, true, &PassedOver);
  }
  if (!Found)
    Fail(Error, PassedOver.empty() ? BadCommandMessage(Name) : PassedOver);
  return Found;
}
