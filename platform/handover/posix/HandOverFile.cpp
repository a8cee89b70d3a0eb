#include "handover/posix/HandOverFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "handover/LaunchProtocol.h"
#include "system/Alphabets.h"
#include "system/Error.h"
#include "system/posix/WriteAll.h"

namespace {

constexpr mode_t PermissionBits = 07777;

// Memory-backed, so what is written there never reaches a disk.
bool InMemory(int Folder) {
  struct statfs Status {};
  return fstatfs(Folder, &Status) == 0 &&
         (Status.f_type == TMPFS_MAGIC || Status.f_type == RAMFS_MAGIC);
}

// The runtime folder: the user's own, private.
bool IsPrivateRuntime(const struct stat& Status) {
  return Status.st_uid == geteuid() && (Status.st_mode & PermissionBits) == 0700;
}

// /dev/shm: the system's or the user's, and where others may add names,
// sticky, so that they cannot rename or remove ours.
bool IsSharedMemory(const struct stat& Status) {
  return (Status.st_uid == 0 || Status.st_uid == geteuid()) &&
         ((Status.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (Status.st_mode & S_ISVTX) != 0);
}

// Path opened as a folder, when it is a memory-backed one that passes Check.
int OpenBase(const char* Path, bool (*Check)(const struct stat&)) {
  if (!Path || *Path != '/')
    return -1;
  const int Base = open(Path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat Status {};
  if (Base >= 0 && fstat(Base, &Status) == 0 && Check(Status) && InMemory(Base))
    return Base;
  if (Base >= 0)
    close(Base);
  return -1;
}

// Count characters from Alphabet, from the kernel's random source.
[[nodiscard]] std::optional<std::string> RandomText(std::size_t Count, std::string_view Alphabet) {
  unsigned char Bytes[64];
  if (Count > sizeof Bytes || getrandom(Bytes, Count, 0) != static_cast<ssize_t>(Count))
    return std::nullopt;
  std::string Text;
  for (std::size_t i = 0; i < Count; ++i)
    Text += Alphabet[Bytes[i] % Alphabet.size()];
  return Text;
}

bool IsNamed(std::string_view Name, std::string_view Prefix, std::size_t Length,
             std::string_view Alphabet) {
  return Name.size() == Prefix.size() + Length && Name.starts_with(Prefix) &&
         Name.find_first_not_of(Alphabet, Prefix.size()) == std::string_view::npos;
}

// The two folders a hand-over may be in, each checked as Write checks it.
template <typename Each>
void ForEachBase(Each Visit) {
  const std::pair<const char*, bool (*)(const struct stat&)> Candidates[] = {
      {std::getenv("XDG_RUNTIME_DIR"), IsPrivateRuntime}, {"/dev/shm", IsSharedMemory}};
  for (const auto& [Path, Check] : Candidates)
    Visit(Path, Check);
}

// Names in the folder Descriptor, which stays open.
std::vector<std::string> NamesIn(int Descriptor) {
  std::vector<std::string> Names;
  DIR* Listing = fdopendir(dup(Descriptor));
  if (!Listing)
    return Names;
  while (const struct dirent* Entry = readdir(Listing))
    Names.emplace_back(Entry->d_name);
  closedir(Listing);
  return Names;
}

// Removes the folder Name in Base when it is the user's, older than Before
// and held by no launch: its hand-over file first, then the folder, which
// anything else in it keeps.
void RemoveIfAbandoned(int Base, const std::string& Name, const struct timespec& Before) {
  struct stat Status {};
  if (fstatat(Base, Name.c_str(), &Status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(Status.st_mode) ||
      Status.st_uid != geteuid() || Status.st_mtim.tv_sec > Before.tv_sec ||
      (Status.st_mtim.tv_sec == Before.tv_sec && Status.st_mtim.tv_nsec > Before.tv_nsec))
    return;
  const int Folder = openat(Base, Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat Opened {};
  if (Folder < 0)
    return;
  if (fstat(Folder, &Opened) == 0 && Opened.st_dev == Status.st_dev &&
      Opened.st_ino == Status.st_ino && flock(Folder, LOCK_EX | LOCK_NB) == 0) {
    for (const std::string& File : NamesIn(Folder))
      if (IsNamed(File, HandOverFilePrefix, HandOverFileSuffixLength, LowerHexDigits))
        unlinkat(Folder, File.c_str(), 0);
    const TPlacedHandOver Place{Base, -1, Name.c_str(), nullptr, Status.st_dev, Status.st_ino};
    RemoveHandOver(Place);
  }
  close(Folder);
}

THandOverFailure FailureOf(int Error) {
  return Error == ENOSPC || Error == EDQUOT || Error == ENOMEM ? THandOverFailure::NoSpace
                                                               : THandOverFailure::NotWritable;
}

}  // namespace

void RemoveAbandonedHandOvers(int OlderThanMs) {
  struct timespec Before {};
  clock_gettime(CLOCK_REALTIME, &Before);
  Before.tv_sec -= OlderThanMs / 1000;
  Before.tv_nsec -= static_cast<long>(OlderThanMs % 1000) * 1'000'000;
  if (Before.tv_nsec < 0) {
    Before.tv_nsec += 1'000'000'000;
    --Before.tv_sec;
  }
  ForEachBase([&](const char* Path, bool (*Check)(const struct stat&)) {
    const int Base = OpenBase(Path, Check);
    if (Base < 0)
      return;
    for (const std::string& Name : NamesIn(Base))
      if (IsNamed(Name, HandOverFolderPrefix, HandOverFolderSuffixLength, LettersAndDigits))
        RemoveIfAbandoned(Base, Name, Before);
    close(Base);
  });
}

void RemoveHandOver(const TPlacedHandOver& HandOver) {
  if (HandOver.Folder >= 0 && HandOver.FileName)
    unlinkat(HandOver.Folder, HandOver.FileName, 0);
  struct stat Status {};
  if (HandOver.Base >= 0 && HandOver.FolderName &&
      fstatat(HandOver.Base, HandOver.FolderName, &Status, AT_SYMLINK_NOFOLLOW) == 0 &&
      Status.st_dev == HandOver.FolderDevice && Status.st_ino == HandOver.FolderInode)
    unlinkat(HandOver.Base, HandOver.FolderName, AT_REMOVEDIR);
}

THandOverFile::~THandOverFile() {
  if (!Keep)
    RemoveHandOver(Place);
  Close();
}

void THandOverFile::Close() {
  for (int* Descriptor : {&Place.Base, &Place.Folder}) {
    if (*Descriptor >= 0)
      close(*Descriptor);
    *Descriptor = -1;
  }
}

bool THandOverFile::Write(std::string_view Text, THandOverFailure* Failure) {
  THandOverFailure Why = THandOverFailure::NoPrivateFolder;
  bool Written = false;
  ForEachBase([&](const char* Path, bool (*Check)(const struct stat&)) {
    if (Written)
      return;
    const int Base = OpenBase(Path, Check);
    if (Base < 0)
      return;
    Written = WriteIn(Base, Path, Text);
    if (!Written)
      Why = FailureOf(errno);
  });
  return Written || Fail(Failure, Why);
}

// Makes the folder and the file in Base, which it owns from then on;
// false, with errno telling why and nothing left, when it cannot.
bool THandOverFile::WriteIn(int Base, const std::string& BasePath, std::string_view Text) {
  Place = {};
  Place.Base = Base;
  auto Undo = [this] {
    const int Error = errno;
    RemoveHandOver(Place);
    Close();
    errno = Error;
    return false;
  };
  const std::optional<std::string> File = RandomText(HandOverFileSuffixLength, LowerHexDigits);
  if (!File)
    return Undo();
  FileName = std::string(HandOverFilePrefix) + *File;
  // A name already taken (by chance, or put there) is passed over.
  bool Made = false;
  for (int Tries = 0; Tries < 100 && !Made; ++Tries) {
    const std::optional<std::string> Suffix =
        RandomText(HandOverFolderSuffixLength, LettersAndDigits);
    if (!Suffix)
      return Undo();
    FolderName = std::string(HandOverFolderPrefix) + *Suffix;
    Made = mkdirat(Base, FolderName.c_str(), 0700) == 0;
    if (!Made && errno != EEXIST)
      return Undo();
  }
  if (!Made)
    return Undo();
  Place.Folder = openat(Base, FolderName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat Status {};
  if (Place.Folder < 0 || fstat(Place.Folder, &Status) != 0) {
    const int Error = errno;
    unlinkat(Base, FolderName.c_str(), AT_REMOVEDIR);  // just made, still empty
    errno = Error;
    return Undo();
  }
  Place.FolderName = FolderName.c_str();
  Place.FolderDevice = Status.st_dev;
  Place.FolderInode = Status.st_ino;
  // Held for as long as this launch, or its watcher, lives.
  if (flock(Place.Folder, LOCK_EX | LOCK_NB) != 0)
    return Undo();
  const int Descriptor = openat(Place.Folder, FileName.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (Descriptor < 0)
    return Undo();
  Place.FileName = FileName.c_str();
  // Exactly these modes, whatever the umask: command.com takes no other.
  bool Written = fchmod(Place.Folder, 0700) == 0 && fchmod(Descriptor, 0600) == 0 &&
                 WriteAll(Descriptor, Text);
  const int Error = errno;
  Written = close(Descriptor) == 0 && Written;
  if (!Written) {
    errno = Error;
    return Undo();
  }
  Folder = BasePath + "/" + FolderName;
  FilePath = Folder + "/" + FileName;
  return true;
}
