#include "drive/posix/DriveFolderCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "drive/DriveMessages.h"
#include "system/Error.h"
#include "system/posix/TrustMessages.h"
#include "system/posix/TrustedPath.h"

namespace {

namespace fs = std::filesystem;

// The status of Path without following a link; false with *Error set when
// it cannot be read, and with *Missing set when it is not there.
[[nodiscard]] bool StatusOf(const std::string& Path, struct stat* Status, bool* Missing,
                            std::string* Error) {
  *Missing = false;
  if (lstat(Path.c_str(), Status) == 0)
    return true;
  if (errno == ENOENT || errno == ENOTDIR) {
    *Missing = true;
    return false;
  }
  return Fail(Error, CannotCheckFolderMessage(Path, std::strerror(errno)));
}

// A folder of drive C: itself: the user's own, and, like a program file,
// only theirs to change, sticky or not.
[[nodiscard]] bool CheckOwnFolder(const std::string& Folder, const struct stat& Status,
                                  std::string* Error) {
  if (Status.st_uid != geteuid())
    return Fail(Error, DriveFolderNotOwnMessage(Folder));
  if (FileTrust(Status) != TTrust::Trusted)
    return Fail(Error, DriveFolderOpenMessage(Folder, ModeText(Status.st_mode)));
  return true;
}

// A folder on the way: whoever may rename its entries could put a folder
// of their own in the place of the next step.
[[nodiscard]] bool CheckFolderOnTheWay(const std::string& Folder, const struct stat& Status,
                                       std::string* Error) {
  switch (FolderTrust(Status)) {
    case TTrust::Trusted:
      return true;
    case TTrust::OtherOwner:
      return Fail(Error, FolderOnTheWayNotOwnMessage(Folder));
    case TTrust::OpenToOthers:
      return Fail(Error, FolderOnTheWayOpenMessage(Folder, ModeText(Status.st_mode)));
  }
  return false;
}

bool IsInside(const fs::path& Path, const fs::path& Folder) {
  const auto [End, Unused] = std::mismatch(Folder.begin(), Folder.end(), Path.begin(), Path.end());
  return End == Folder.end();
}

}  // namespace

std::optional<std::string> CheckedDriveFolder(const std::string& Root, const std::string& Folder,
                                              std::string* Error) {
  std::error_code Failure;
  const fs::path RealRoot = fs::weakly_canonical(Root, Failure);
  const fs::path Real = Failure ? fs::path() : fs::weakly_canonical(Folder, Failure);
  if (Failure) {
    Fail(Error, CannotFindDriveFolderMessage(Folder, Failure.message()));
    return std::nullopt;
  }
  // The root itself, even when Folder is reached through a link elsewhere.
  struct stat RootStatus {};
  bool RootMissing = false;
  if (StatusOf(RealRoot, &RootStatus, &RootMissing, Error)) {
    if (S_ISDIR(RootStatus.st_mode) && !CheckOwnFolder(RealRoot, RootStatus, Error))
      return std::nullopt;
  } else if (!RootMissing) {
    return std::nullopt;
  }
  // From "/" down: each step is checked before the one it holds, so no
  // step can be changed between its check and the next.
  fs::path Step;
  for (const fs::path& Name : Real) {
    Step /= Name;
    struct stat Status {};
    bool Missing = false;
    if (!StatusOf(Step, &Status, &Missing, Error)) {
      if (Missing)
        break;  // made by the user later
      return std::nullopt;
    }
    if (!S_ISDIR(Status.st_mode))
      break;  // its use fails with its own reason
    const bool OwnFolder = IsInside(Step, RealRoot) || Step == Real;
    if (OwnFolder ? !CheckOwnFolder(Step, Status, Error)
                  : !CheckFolderOnTheWay(Step, Status, Error))
      return std::nullopt;
  }
  return Real.string();
}
