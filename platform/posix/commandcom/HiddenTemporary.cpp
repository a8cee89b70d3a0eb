#include "posix/commandcom/HiddenTemporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "shared/commandcom/TemporaryName.h"

namespace {

// A name taken this often in a row means something else is wrong.
constexpr int Attempts = 100;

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

int CreateHiddenTemporary(int Folder, const std::string& Name, std::string* Temporary) {
  for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
    TTemporaryRandom Random;
    if (getrandom(Random.data(), Random.size(), 0) != static_cast<ssize_t>(Random.size()))
      return -1;
    std::string Candidate = TemporaryName(Name, Random);
    // O_EXCL with O_NOFOLLOW: a file or link already of that name is never
    // opened, only a new file is.
    const int Descriptor = openat(Folder, Candidate.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (Descriptor < 0) {
      if (errno != EEXIST)
        return -1;
      continue;
    }
    // Between the creation and the lock another command.com may have taken
    // the new file for a leftover and removed it; it does so only while it
    // holds the lock, which this waits for.
    int Locked;
    while ((Locked = flock(Descriptor, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (Locked == 0 && StillNamed(Folder, Candidate, Descriptor)) {
      *Temporary = std::move(Candidate);
      return Descriptor;
    }
    const int Errno = errno;
    close(Descriptor);
    if (Locked != 0) {
      errno = Errno;
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

void RemoveLeftovers(int Folder, const std::string& Name) {
  for (const std::string& Candidate : NamesIn(Folder)) {
    // Only a regular file is ever opened: a device may act on being opened.
    struct stat Named {};
    if (!IsTemporaryOf(Candidate, Name) ||
        fstatat(Folder, Candidate.c_str(), &Named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(Named.st_mode) || Named.st_uid != geteuid())
      continue;
    // O_NOFOLLOW and O_NONBLOCK: what took its place meanwhile, a link or a
    // pipe, is neither followed nor waited for.
    const int Descriptor =
        openat(Folder, Candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (Descriptor < 0)
      continue;
    struct stat Status {};
    if (fstat(Descriptor, &Status) == 0 && S_ISREG(Status.st_mode) && Status.st_uid == geteuid() &&
        flock(Descriptor, LOCK_EX | LOCK_NB) == 0 && StillNamed(Folder, Candidate, Descriptor))
      unlinkat(Folder, Candidate.c_str(), 0);  // one gone meanwhile is as good
    close(Descriptor);
  }
}
