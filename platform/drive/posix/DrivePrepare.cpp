#include "drive/posix/DrivePrepare.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "drive/DriveMessages.h"
#include "drive/DriveVariables.h"
#include "drive/posix/DriveRoot.h"
#include "system/Error.h"
#include "system/posix/ExecutableSearch.h"
#include "system/posix/TrustedPath.h"

namespace {

constexpr mode_t PrivateFolderMode = 0700;

bool IsFolder(const std::string& Path) {
  struct stat Status {};
  return stat(Path.c_str(), &Status) == 0 && S_ISDIR(Status.st_mode);
}

// Creates Folder unless it is there; a folder created by another process
// at the same moment counts as there.
[[nodiscard]] bool MakeFolder(const std::string& Folder, std::string* Error) {
  if (mkdir(Folder.c_str(), PrivateFolderMode) == 0 || (errno == EEXIST && IsFolder(Folder)))
    return true;
  return Fail(Error, CannotCreateFolderMessage(Folder, std::strerror(errno)));
}

// mkdir -p for Root, with the root itself set to 0700 whatever the umask.
[[nodiscard]] bool MakeRoot(const std::string& Root, std::string* Error) {
  struct stat Status {};
  if (stat(Root.c_str(), &Status) == 0) {
    if (S_ISDIR(Status.st_mode))
      return true;
    return Fail(Error, DriveRootNotAFolderMessage(Root));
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
    return Fail(Error, CannotProtectFolderMessage(Root, std::strerror(errno)));
  return true;
}

// Only PATH's absolute folders: an empty, "." or relative entry names the
// folder the command was started in, where a planted program must never
// become the dump tool and get the password; and only a program that
// passes the rule (TrustedPath.h). *PassedOver says why the first one
// passed over was not used.
[[nodiscard]] std::optional<std::string> FindNativeProgram(const TDriveProgram& Program,
                                                           std::string* PassedOver) {
  const std::vector<std::string> Folders = PathFolders();
  for (const std::string& Name : Program.NativeNames) {
    if (std::optional<std::string> Found = FindInFolders(Name, Folders, false, PassedOver))
      return Found;
  }
  return std::nullopt;
}

// True for a link at Tool whose target is relative or goes through ".",
// ".." or an empty step, as links once made from relative PATH entries did.
bool IsLinkThroughRelativePath(const std::string& Tool) {
  struct stat Status {};
  if (lstat(Tool.c_str(), &Status) != 0 || !S_ISLNK(Status.st_mode))
    return false;
  char Target[PATH_MAX];
  const ssize_t Length = readlink(Tool.c_str(), Target, sizeof Target);
  // A target that cannot be read whole cannot be trusted either.
  if (Length <= 0 || static_cast<std::size_t>(Length) >= sizeof Target)
    return true;
  return !IsPlainAbsolute(std::string_view(Target, static_cast<std::size_t>(Length)));
}

// True for a link at Tool to a program that fails the rule (TrustedPath.h),
// with *Why set to the sentence saying why.
bool IsLinkToDistrustedProgram(const std::string& Tool, std::string* Why) {
  struct stat Status {};
  if (lstat(Tool.c_str(), &Status) != 0 || !S_ISLNK(Status.st_mode) || !IsExecutableFile(Tool))
    return false;
  return !TrustedProgramPath(Tool, Why);
}

// Links Tool (the drive program's place in drive C:) to its native program
// on PATH, making the folders on the way. A distrusted link goes even when
// there is nothing to link instead, since it may lead to a planted program;
// a dangling one is only replaced. With programs passed over and none to
// link, the command is refused with the reason (*PassedOver, which may
// already hold why the link was distrusted).
[[nodiscard]] bool LinkDriveProgram(const TDriveProgram& Program, const std::string& Root,
                                    const std::string& Tool, bool Distrusted,
                                    std::string* PassedOver, std::string* Error) {
  if (Distrusted && unlink(Tool.c_str()) != 0 && errno != ENOENT)
    return Fail(Error, CannotRemoveLinkMessage(Tool, std::strerror(errno)));
  const std::optional<std::string> Utility = FindNativeProgram(Program, PassedOver);
  if (!Utility) {
    if (!PassedOver->empty())
      return Fail(Error, *PassedOver);
    return true;  // nothing to link; the command itself reports the missing program
  }
  for (std::size_t Slash = Tool.find('/', Root.size() + 1); Slash != std::string::npos;
       Slash = Tool.find('/', Slash + 1)) {
    if (!MakeFolder(Tool.substr(0, Slash), Error))
      return false;
  }
  struct stat Status {};
  if (lstat(Tool.c_str(), &Status) == 0) {
    if (!S_ISLNK(Status.st_mode))
      return true;         // someone's own file: never replaced
    unlink(Tool.c_str());  // a dangling link; a failure shows in symlink below
  }
  if (symlink(Utility->c_str(), Tool.c_str()) != 0 && errno != EEXIST)
    return Fail(Error, CannotLinkMessage(Tool, *Utility, std::strerror(errno)));
  return true;
}

}  // namespace

bool PrepareDriveC(std::string* Error) {
  if (!DriveCRoot(Error))
    return false;
  // Folders that are not the user's own are left exactly as they are; every
  // use of them is refused by the mapping, which tells why.
  const std::optional<std::string> Root = MapDrivePath("c:", nullptr);
  if (!Root)
    return true;
  if (!MakeRoot(*Root, Error))
    return false;
  const std::optional<TDriveProgram> Program = LaunchedDriveProgram();
  if (!Program)
    return true;  // the launch named no program to link
  const std::optional<std::string> Tool = MapDrivePath(Program->DosPath, nullptr);
  if (!Tool)
    return true;
  std::string PassedOver;
  const bool Distrusted =
      IsLinkThroughRelativePath(*Tool) || IsLinkToDistrustedProgram(*Tool, &PassedOver);
  if (!Distrusted && FindProgramFile(*Tool, true))
    return true;
  return LinkDriveProgram(*Program, *Root, *Tool, Distrusted, &PassedOver, Error);
}

std::optional<TDriveProgram> LaunchedDriveProgram() {
  if (const std::optional<THandedOverDrive>& Drive = HandedOverDrive())
    return Drive->Program;
  const char* Text = std::getenv(DriveProgramVariable);
  return Text ? DecodeDriveProgram(Text) : std::nullopt;
}
