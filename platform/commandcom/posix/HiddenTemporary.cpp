#include "commandcom/posix/HiddenTemporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "commandcom/TemporaryName.h"
#include "drive/posix/DriveCase.h"
#include "system/Error.h"

namespace {

// A name taken this often in a row means something else is wrong.
constexpr int Attempts = 100;

// The mark on the file itself, beside its name: an extended attribute that
// only command.com sets. It goes with the file (a rename keeps it), and a
// file copied or made by a person has none.
constexpr const char* MarkName = "user.command-com";
constexpr std::string_view MarkValue = "temporary";

// Set through the descriptor, so on the file just made. A file system that
// keeps no extended attributes (ENOTSUP) has the name alone as the mark;
// one that refuses for another reason leaves a file that, should it be
// left over, stays.
void Mark(int Descriptor) {
  fsetxattr(Descriptor, MarkName, MarkValue.data(), MarkValue.size(), 0);
}

// The file open as Descriptor bears the mark, or lies where no file can.
bool Marked(int Descriptor) {
  std::array<char, MarkValue.size() + 1> Value{};
  const ssize_t Length = fgetxattr(Descriptor, MarkName, Value.data(), Value.size());
  if (Length < 0)
    return errno == ENOTSUP;
  return std::string_view(Value.data(), static_cast<std::size_t>(Length)) == MarkValue;
}

// Descriptor is open on the file that Name in Folder is now.
bool StillNamed(int Folder, const std::string& Name, int Descriptor) {
  struct stat Named {
  }, Opened{};
  return fstatat(Folder, Name.c_str(), &Named, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstat(Descriptor, &Opened) == 0 && Named.st_dev == Opened.st_dev &&
         Named.st_ino == Opened.st_ino;
}

// The names in Folder, read through a copy of its handle.
std::vector<std::string> NamesIn(int Folder) {
  std::vector<std::string> Names;
  const int Copy = openat(Folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Copy < 0)
    return Names;
  DIR* Listing = fdopendir(Copy);
  if (!Listing) {
    close(Copy);
    return Names;
  }
  while (const dirent* Entry = readdir(Listing))
    Names.emplace_back(Entry->d_name);
  closedir(Listing);
  return Names;
}

}  // namespace

std::optional<THiddenTemporary> CreateHiddenTemporary(int Folder, const std::string& Name,
                                                      int* Failure) {
  auto Refused = [Failure](int Errno) -> std::optional<THiddenTemporary> {
    Fail(Failure, Errno);
    return std::nullopt;
  };
  for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
    TTemporaryRandom Random;
    if (getrandom(Random.data(), Random.size(), 0) != static_cast<ssize_t>(Random.size()))
      return Refused(errno);
    std::string Candidate = TemporaryName(Name, UpperCaseName, Random);
    // O_EXCL with O_NOFOLLOW: a file or link already of that name is never
    // opened, only a new file is.
    const int Descriptor = openat(Folder, Candidate.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (Descriptor < 0) {
      if (errno != EEXIST)
        return Refused(errno);
      continue;
    }
    // Between the creation and the lock another command.com may have taken
    // the new file for a leftover and removed it; it does so only while it
    // holds the lock, which this waits for.
    int Locked;
    while ((Locked = flock(Descriptor, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (Locked == 0 && StillNamed(Folder, Candidate, Descriptor)) {
      Mark(Descriptor);
      return THiddenTemporary{Descriptor, std::move(Candidate)};
    }
    const int Errno = errno;
    close(Descriptor);
    if (Locked != 0)
      return Refused(Errno);
  }
  return Refused(EEXIST);
}

void RemoveLeftovers(int Folder, const std::string& Name) {
  for (const std::string& Candidate : NamesIn(Folder)) {
    // Only a regular file is ever opened: a device may act on being opened.
    struct stat Named {};
    if (!IsTemporaryOf(Candidate, Name, UpperCaseName) ||
        fstatat(Folder, Candidate.c_str(), &Named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(Named.st_mode) || Named.st_uid != geteuid())
      continue;
    // O_NOFOLLOW and O_NONBLOCK: what took its place meanwhile, a link or a
    // pipe, is neither followed nor waited for. A temporary has one name:
    // a file with another (a hard link) is somebody's, whatever it bears.
    const int Descriptor =
        openat(Folder, Candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (Descriptor < 0)
      continue;
    struct stat Status {};
    if (fstat(Descriptor, &Status) == 0 && S_ISREG(Status.st_mode) && Status.st_uid == geteuid() &&
        Status.st_nlink == 1 && Marked(Descriptor) && flock(Descriptor, LOCK_EX | LOCK_NB) == 0 &&
        StillNamed(Folder, Candidate, Descriptor))
      unlinkat(Folder, Candidate.c_str(), 0);  // one gone meanwhile is as good
    close(Descriptor);
  }
}
