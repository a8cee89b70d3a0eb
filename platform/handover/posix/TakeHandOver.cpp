/*
 * Takes over the file a launch left: it checks the names in the path, opens folder and file,
 * removes both, and only then judges the file and reads it. The later checks use statuses taken
 * from the open descriptors, which stay usable once the names are gone. Every refusal or failure
 * leaves through Refuse or CannotRead, which set the message and return nothing.
 */
#include "handover/posix/TakeHandOver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "handover/HandOverMessages.h"
#include "handover/LaunchProtocol.h"
#include "system/Error.h"
#include "system/SecretText.h"
#include "system/posix/Descriptor.h"

namespace {

// The length is compared first, which keeps the iterator offset inside Name. A folder name must
// have 9 + 6 = 15 characters.
bool IsNamed(std::string_view Name, std::string_view Prefix, std::size_t Length,
             bool (*Allowed)(char)) {
  return Name.size() == Prefix.size() + Length && Name.starts_with(Prefix) &&
         std::all_of(Name.begin() + static_cast<std::ptrdiff_t>(Prefix.size()), Name.end(),
                     Allowed);
}

bool IsLetterOrDigit(char C) { return std::isalnum(static_cast<unsigned char>(C)) != 0; }

bool IsLowerHex(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f'); }

std::optional<THandOver> Refuse(std::string* Error, const std::string& Path, THandOverFault Fault,
                                unsigned Mode = 0, unsigned long Links = 0) {
  Fail(Error, HandOverRefusedMessage(Path, Fault, Mode, Links));
  return std::nullopt;
}

// The reason is taken from errno, so a caller that has made other calls since the failure must
// restore the value first.
std::optional<THandOver> CannotRead(std::string* Error, const std::string& Path) {
  Fail(Error, CannotReadParametersMessage(Path, std::strerror(errno)));
  return std::nullopt;
}

unsigned PermissionBits(const struct stat& Status) { return Status.st_mode & 07777; }

// Removes the folder Name in Parent if it is still the one Folder was.
void RemoveFolder(const std::string& Parent, const std::string& Name, const struct stat& Folder) {
  // Look-up and removal go through one descriptor, so both act in the same parent. A link put
  // under the name is compared as itself, not as its target, and a folder that still holds
  // something stays.
  const TDescriptor Holder(open(Parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat Now {};
  if (Holder.Get() >= 0 && fstatat(Holder.Get(), Name.c_str(), &Now, AT_SYMLINK_NOFOLLOW) == 0 &&
      Now.st_dev == Folder.st_dev && Now.st_ino == Folder.st_ino)
    unlinkat(Holder.Get(), Name.c_str(), AT_REMOVEDIR);
}

// Into Text, which holds the password; the buffer on the way is wiped.
[[nodiscard]] bool ReadAll(int Descriptor, TSecretText* Text) {
  char Buffer[4096];
  ssize_t Got;
  // An interrupted read is tried again; the loop ends at end of file (0) or on another error (-1).
  // After an error Text may hold part of the content.
  while ((Got = read(Descriptor, Buffer, sizeof Buffer)) > 0 || (Got < 0 && errno == EINTR)) {
    if (Got > 0)
      Text->Append(std::string_view(Buffer, static_cast<std::size_t>(Got)));
  }
  WipeSecret(Buffer, sizeof Buffer);
  return Got == 0;
}

}  // namespace

std::optional<THandOver> TakeHandOver(const std::string& Path, std::string* Error) {
  // Splits the path at its last two slashes: "/run/a/F/N" gives parent "/run/a", folder "F" and
  // file "N". A path with fewer than two is refused, and the test for 0 keeps FileSlash - 1 from
  // wrapping.
  const std::size_t FileSlash = Path.rfind('/');
  const std::size_t FolderSlash = FileSlash == std::string::npos || FileSlash == 0
                                      ? std::string::npos
                                      : Path.rfind('/', FileSlash - 1);
  if (FolderSlash == std::string::npos)
    return Refuse(Error, Path, THandOverFault::NotALaunchName);
  // For a folder directly under the root the substring would be empty, hence "/".
  const std::string Parent = FolderSlash == 0 ? "/" : Path.substr(0, FolderSlash);
  const std::string FolderName = Path.substr(FolderSlash + 1, FileSlash - FolderSlash - 1);
  const std::string FileName = Path.substr(FileSlash + 1);
  if (!IsNamed(FolderName, HandOverFolderPrefix, HandOverFolderSuffixLength, IsLetterOrDigit) ||
      !IsNamed(FileName, HandOverFilePrefix, HandOverFileSuffixLength, IsLowerHex))
    return Refuse(Error, Path, THandOverFault::NotALaunchName);

  const TDescriptor Folder(
      open(Path.substr(0, FileSlash).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat FolderStatus {};
  if (Folder.Get() < 0 || fstat(Folder.Get(), &FolderStatus) != 0)
    return CannotRead(Error, Path);
  // Has to stay ahead of the removals, which must not touch another user's folder.
  if (FolderStatus.st_uid != geteuid())
    return Refuse(Error, Path, THandOverFault::FolderNotOwn);

  // Non-blocking, so that a FIFO put in its place cannot hold this up.
  const TDescriptor File(openat(Folder.Get(), FileName.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat FileStatus {};
  // Kept aside because the removals below may change errno; it is reported only after them.
  const int FileError = File.Get() < 0 || fstat(File.Get(), &FileStatus) != 0 ? errno : 0;
  // Whatever it holds, it is not to be used a second time.
  unlinkat(Folder.Get(), FileName.c_str(), 0);
  // After the file, since only an empty folder can be removed.
  RemoveFolder(Parent, FolderName, FolderStatus);

  // Tested only now, so that a hand-over in a folder with the wrong mode is removed as well.
  if (PermissionBits(FolderStatus) != 0700)
    return Refuse(Error, Path, THandOverFault::FolderOpen, PermissionBits(FolderStatus));
  if (FileError != 0) {
    errno = FileError;
    return CannotRead(Error, Path);
  }
  if (!S_ISREG(FileStatus.st_mode))
    return Refuse(Error, Path, THandOverFault::NotAFile);
  if (FileStatus.st_uid != geteuid())
    return Refuse(Error, Path, THandOverFault::FileNotOwn);
  if (PermissionBits(FileStatus) != 0600)
    return Refuse(Error, Path, THandOverFault::FileOpen, PermissionBits(FileStatus));
  // The count dates from before the unlinkat above, so a file with a single name shows 1 here, not
  // 0.
  if (FileStatus.st_nlink != 1)
    return Refuse(Error, Path, THandOverFault::Linked, 0,
                  static_cast<unsigned long>(FileStatus.st_nlink));

  // Room for the whole file first, so that the text is not moved as it grows.
  TSecretText Text(static_cast<std::size_t>(FileStatus.st_size));
  // Reads to the end of the file through the descriptor; st_size only sets the room reserved.
  if (!ReadAll(File.Get(), &Text))
    return CannotRead(Error, Path);
  std::optional<THandOver> HandOver = DecodeHandOver(Text);
  if (!HandOver)
    return Refuse(Error, Path, THandOverFault::NotAHandOver);
  return HandOver;
}
