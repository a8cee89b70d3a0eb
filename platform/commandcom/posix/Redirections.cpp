#include "commandcom/posix/Redirections.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "commandcom/CommandMessages.h"
#include "commandcom/posix/HiddenTemporary.h"
#include "drive/posix/DrivePath.h"
#include "drive/posix/DriveRoot.h"
#include "system/Error.h"

namespace {

constexpr mode_t SecretFileMode = 0600;

TFileFault FaultOf(int Errno) {
  switch (Errno) {
    case ENOENT:
      return TFileFault::NotFound;
    case ENOTDIR:
      return TFileFault::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return TFileFault::AccessDenied;
    default:
      return TFileFault::Other;
  }
}

std::string OpenFailure(TRedirectionKind Kind, const std::string& Target, int Errno) {
  return OpenFailureMessage(Kind, FaultOf(Errno), Target, std::strerror(Errno));
}

// The path of Target on this system: a drive path mapped, any other as typed.
[[nodiscard]] std::optional<std::string> PathOf(const std::string& Target, std::string* Error) {
  if (IsDrivePath(Target))
    return MapDrivePath(Target, Error);
  return Target;
}

std::string FolderOf(const std::string& Path) {
  const std::size_t Slash = Path.rfind('/');
  if (Slash == std::string::npos)
    return ".";
  return Slash == 0 ? "/" : Path.substr(0, Slash);
}

std::string NameOf(const std::string& Path) {
  const std::size_t Slash = Path.rfind('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

// What ">" may replace in Folder: nothing, a file it could have opened for
// writing, or a link (replaced itself, never followed). A folder or a
// read-only file is refused, as opening it would have been, with *Failure
// the errno value opening it would have given.
[[nodiscard]] bool CheckReplaceable(int Folder, const std::string& Name, int* Failure) {
  // "x/", "." or "..": the folder that was opened is the target.
  if (Name.empty() || Name == "." || Name == "..")
    return Fail(Failure, EISDIR);
  struct stat Status {};
  if (fstatat(Folder, Name.c_str(), &Status, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT || Fail(Failure, errno);
  if (S_ISDIR(Status.st_mode))
    return Fail(Failure, EISDIR);
  if (!S_ISLNK(Status.st_mode) && faccessat(Folder, Name.c_str(), W_OK, 0) != 0)
    return Fail(Failure, errno);
  return true;
}

[[nodiscard]] std::optional<std::int64_t> SizeOfDescriptor(int Descriptor) {
  struct stat Status {};
  if (fstat(Descriptor, &Status) != 0)
    return std::nullopt;
  return Status.st_size;
}

// A file the program gets; closed when destroyed.
class TDescriptorFile : public TOpenFile {
 public:
  explicit TDescriptorFile(int Descriptor) : Descriptor(Descriptor) {}
  TDescriptorFile(const TDescriptorFile&) = delete;
  TDescriptorFile& operator=(const TDescriptorFile&) = delete;
  ~TDescriptorFile() override { close(Descriptor); }

  std::optional<std::int64_t> Size() const override { return SizeOfDescriptor(Descriptor); }

  const int Descriptor;
};

// Folder, an open folder, has been removed: it has no links left.
bool FolderRemoved(int Folder) {
  struct stat Status {};
  return fstat(Folder, &Status) == 0 && Status.st_nlink == 0;
}

// The path that Folder, an open folder, has now, as the kernel keeps it
// for the handle; empty when it cannot tell (no /proc). A removed folder
// has the path it had last.
std::string FolderPathNow(int Folder) {
  char Path[PATH_MAX];
  const std::string Link = "/proc/self/fd/" + std::to_string(Folder);
  const ssize_t Length = readlink(Link.c_str(), Path, sizeof Path);
  if (Length <= 0 || Length >= static_cast<ssize_t>(sizeof Path))
    return "";
  std::string Named(Path, static_cast<std::size_t>(Length));
  constexpr std::string_view Removed = " (deleted)";
  if (FolderRemoved(Folder) && Named.ends_with(Removed))
    Named.resize(Named.size() - Removed.size());
  return Named;
}

// The temporary in the target's folder, both held open until it is settled.
class THiddenFile : public TTemporaryFile {
 public:
  THiddenFile(int Folder, std::string Temporary, std::string Target, int Descriptor)
      : Folder(Folder),
        Temporary(std::move(Temporary)),
        Target(std::move(Target)),
        Descriptor(Descriptor) {}
  THiddenFile(const THiddenFile&) = delete;
  THiddenFile& operator=(const THiddenFile&) = delete;
  ~THiddenFile() override { Close(); }

  std::optional<std::int64_t> Size() const override { return SizeOfDescriptor(Descriptor); }

  // The rename is flushed with the folder's entry list, so it survives a
  // crash. Some file systems refuse fsync on a folder; the data itself is
  // on disk by then.
  bool Replace(std::string* Reason) override {
    if (fsync(Descriptor) != 0 ||
        renameat(Folder, Temporary.c_str(), Folder, Target.c_str()) != 0) {
      const int Error = errno;
      Remove();
      return Fail(Reason, std::strerror(Error));
    }
    fsync(Folder);  // ignored on purpose, see above
    Settle(true);
    Close();
    return true;
  }

  // Removed while still locked, so nobody takes it for a leftover first.
  void Remove() override {
    if (Descriptor >= 0) {
      unlinkat(Folder, Temporary.c_str(), 0);  // already gone is as good
      Settle(false);
    }
    Close();
  }

  std::optional<TSettledTarget> Settled() const override { return SettledAs; }

  int Held() const { return Descriptor; }

 private:
  // Where the target is now, through the folder's handle: the folder may
  // have moved, or gone with everything in it, while the program ran.
  void Settle(bool Replaced) {
    const std::string FolderPath = FolderPathNow(Folder);
    struct stat Status {};
    const bool Exists = !FolderRemoved(Folder) &&
                        fstatat(Folder, Target.c_str(), &Status, AT_SYMLINK_NOFOLLOW) == 0;
    std::int64_t Size = 0;
    if (Replaced && fstat(Descriptor, &Status) == 0)
      Size = Status.st_size;
    const std::string Path =
        FolderPath.empty() ? "" : (FolderPath == "/" ? "" : FolderPath) + "/" + Target;
    SettledAs = TSettledTarget{Path, Exists, Size};
  }

  void Close() {
    if (Descriptor >= 0)
      close(Descriptor);
    if (Folder >= 0)
      close(Folder);
    Descriptor = Folder = -1;
  }

  int Folder;  // the target's folder, opened once
  // Names inside Folder.
  std::string Temporary, Target;
  int Descriptor;
  std::optional<TSettledTarget> SettledAs;
};

// Target opened in place with Flags, made with mode 0600, since a dump is
// secret.
[[nodiscard]] std::unique_ptr<TOpenFile> OpenDescriptorFile(TRedirectionKind Kind,
                                                            const std::string& Target, int Flags,
                                                            std::string* Error) {
  const std::optional<std::string> Path = PathOf(Target, Error);
  if (!Path)
    return nullptr;
  const int Descriptor = open(Path->c_str(), Flags | O_CLOEXEC, SecretFileMode);
  if (Descriptor < 0) {
    Fail(Error, OpenFailure(Kind, Target, errno));
    return nullptr;
  }
  return std::make_unique<TDescriptorFile>(Descriptor);
}

}  // namespace

int DescriptorOf(const TOpenFile* File) {
  if (!File)
    return -1;
  if (const auto* Hidden = dynamic_cast<const THiddenFile*>(File))
    return Hidden->Held();
  return static_cast<const TDescriptorFile*>(File)->Descriptor;
}

std::unique_ptr<TOpenFile> OpenInputFile(const std::string& Target, std::string* Error) {
  return OpenDescriptorFile(TRedirectionKind::Input, Target, O_RDONLY, Error);
}

std::unique_ptr<TOpenFile> OpenAppendFile(const std::string& Target, std::string* Error) {
  return OpenDescriptorFile(TRedirectionKind::Append, Target, O_WRONLY | O_CREAT | O_APPEND, Error);
}

std::unique_ptr<TTemporaryFile> OpenTemporaryFile(const std::string& Target, std::string* Error) {
  const std::optional<std::string> Path = PathOf(Target, Error);
  if (!Path)
    return nullptr;
  const int Folder = open(FolderOf(*Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Folder < 0) {
    Fail(Error, OpenFailure(TRedirectionKind::Output, Target, errno));
    return nullptr;
  }
  const std::string Name = NameOf(*Path);
  int Refused = 0;
  std::optional<THiddenTemporary> Temporary;
  if (CheckReplaceable(Folder, Name, &Refused)) {
    RemoveLeftovers(Folder, Name);
    Temporary = CreateHiddenTemporary(Folder, Name, &Refused);
  }
  if (!Temporary) {
    close(Folder);
    Fail(Error, OpenFailure(TRedirectionKind::Output, Target, Refused));
    return nullptr;
  }
  return std::make_unique<THiddenFile>(Folder, std::move(Temporary->Name), Name,
                                       Temporary->Descriptor);
}
