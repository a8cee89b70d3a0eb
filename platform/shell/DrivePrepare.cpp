#include "DrivePrepare.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "DrivePath.h"
#include "DriveRoot.h"
#include "ExecutableSearch.h"

namespace {

constexpr mode_t PrivateFolderMode = 0700;
constexpr const char* DumpToolDrivePath = "c:\\mysql\\bin\\mysqldump";
constexpr const char* DumpUtilityNames[] = {"mysqldump", "mariadb-dump"};

bool IsFolder(const std::string& Path) {
  struct stat Status {};
  return stat(Path.c_str(), &Status) == 0 && S_ISDIR(Status.st_mode);
}

bool Fail(std::string* Error, std::string Text) {
  if (Error)
    *Error = std::move(Text);
  return false;
}

// Creates Folder unless it is there; a folder created by another process
// at the same moment counts as there.
bool MakeFolder(const std::string& Folder, std::string* Error) {
  if (mkdir(Folder.c_str(), PrivateFolderMode) == 0 || (errno == EEXIST && IsFolder(Folder)))
    return true;
  return Fail(Error, "Cannot create the folder " + Folder + ": " + std::strerror(errno) + ".");
}

// mkdir -p for Root, with the root itself set to 0700 whatever the umask.
bool MakeRoot(const std::string& Root, std::string* Error) {
  struct stat Status {};
  if (stat(Root.c_str(), &Status) == 0) {
    if (S_ISDIR(Status.st_mode))
      return true;
    return Fail(Error, "The folder for drive C: (" + Root + ") is not a folder.");
  }
  for (std::size_t Slash = Root.find('/', 1); Slash != std::string::npos;
       Slash = Root.find('/', Slash + 1)) {
    const std::string Parent = Root.substr(0, Slash);
    if (!IsFolder(Parent) && !MakeFolder(Parent, Error))
      return false;
  }
  if (!MakeFolder(Root, Error))
    return false;
  if (chmod(Root.c_str(), PrivateFolderMode) != 0)
    return Fail(Error, "Cannot protect the folder " + Root + ": " + std::strerror(errno) + ".");
  return true;
}

std::optional<std::string> FindDumpUtility() {
  const std::vector<std::string> Folders = PathFolders();
  for (const char* Name : DumpUtilityNames) {
    std::optional<std::string> Found = FindInFolders(Name, Folders, false);
    if (!Found)
      continue;
    // The link is read from its own folder, so a PATH entry like "." must
    // become absolute.
    if (Found->front() != '/') {
      char Here[4096];
      if (!getcwd(Here, sizeof Here))
        continue;
      Found = std::string(Here) + "/" + *Found;
    }
    return Found;
  }
  return std::nullopt;
}

// Links Tool (drive C:'s mysql/bin/mysqldump) to the dump utility on PATH.
bool LinkDumpTool(const std::string& Root, const std::string& Tool, std::string* Error) {
  const std::optional<std::string> Utility = FindDumpUtility();
  if (!Utility)
    return true;  // nothing to link; the command itself reports the missing program
  if (!MakeFolder(Root + "/mysql", Error) || !MakeFolder(Root + "/mysql/bin", Error))
    return false;
  struct stat Status {};
  if (lstat(Tool.c_str(), &Status) == 0) {
    if (!S_ISLNK(Status.st_mode))
      return true;         // someone's own file: never replaced
    unlink(Tool.c_str());  // a dangling link; a failure shows in symlink below
  }
  if (symlink(Utility->c_str(), Tool.c_str()) != 0 && errno != EEXIST)
    return Fail(Error,
                "Cannot link " + Tool + " to " + *Utility + ": " + std::strerror(errno) + ".");
  return true;
}

}  // namespace

bool PrepareDriveC(std::string* Error) {
  const std::optional<std::string> Root = DriveCRoot(Error);
  if (!Root || !MakeRoot(*Root, Error))
    return false;
  const std::optional<std::string> Tool = MapDrivePathInto(DumpToolDrivePath, *Root, Error);
  if (!Tool)
    return false;
  if (FindProgramFile(*Tool, true))
    return true;
  return LinkDumpTool(*Root, *Tool, Error);
}
