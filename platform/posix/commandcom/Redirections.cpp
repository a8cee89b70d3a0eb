#include "Redirections.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "CommandMessages.h"
#include "DrivePath.h"
#include "DriveRoot.h"

namespace {

constexpr mode_t SecretFileMode = 0600;

// The reason in cmd's words where it has some, naming the target as typed.
std::string OpenFailure(TRedirectionKind Kind, const std::string& Target, int Errno) {
  switch (Errno) {
    case ENOENT:
      if (Kind == TRedirectionKind::Input)
        return FileNotFoundMessage(Target);
      return PathNotFoundMessage(Target);
    case ENOTDIR:
      return PathNotFoundMessage(Target);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return AccessDeniedMessage(Target);
    default:
      return CannotOpenMessage(Target, std::strerror(Errno));
  }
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

// What ">" may replace: nothing, a file it could have opened for writing,
// or a link (replaced itself, never followed). A folder or a read-only file
// is refused up front, as opening it would have been, rather than after
// the whole dump has been written.
int CheckReplaceable(const std::string& Target, bool* Existed) {
  struct stat Status {};
  if (lstat(Target.c_str(), &Status) != 0) {
    *Existed = false;
    return errno == ENOENT ? 0 : errno;
  }
  *Existed = true;
  if (S_ISDIR(Status.st_mode))
    return EISDIR;
  if (!S_ISLNK(Status.st_mode) && access(Target.c_str(), W_OK) != 0)
    return errno;
  return 0;
}

// Flushes a folder's entry list, so a rename in it survives a crash.
// Some file systems refuse fsync on a folder; the data itself is on disk.
void FlushFolder(const std::string& Folder) {
  const int Descriptor = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Descriptor < 0)
    return;
  fsync(Descriptor);  // ignored on purpose, see above
  close(Descriptor);
}

}  // namespace

TRedirectedFiles::TRedirectedFiles(TRedirectedFiles&& Other) noexcept
    : Input(Other.Input),
      Output(Other.Output),
      OutputStart(Other.OutputStart),
      OutputIsPending(Other.OutputIsPending),
      Pending(std::move(Other.Pending)) {
  Other.Input = Other.Output = -1;
  Other.OutputIsPending = false;
  Other.Pending.clear();
}

TRedirectedFiles::~TRedirectedFiles() {
  Discard();
  if (Input >= 0)
    close(Input);
  if (Output >= 0 && !OutputIsPending)
    close(Output);
}

bool TRedirectedFiles::Commit(std::string* Error) {
  std::vector<std::string> Folders;
  while (!Pending.empty()) {
    TPending& First = Pending.front();
    if (fsync(First.Descriptor) != 0 ||
        rename(First.Temporary.c_str(), First.Target.c_str()) != 0) {
      *Error = CannotSaveMessage(First.Shown.Typed, std::strerror(errno));
      Discard();
      return false;
    }
    close(First.Descriptor);
    if (Output == First.Descriptor) {
      Output = -1;
      OutputIsPending = false;
    }
    Folders.push_back(FolderOf(First.Target));
    Pending.erase(Pending.begin());
  }
  for (const std::string& Folder : Folders)
    FlushFolder(Folder);
  return true;
}

void TRedirectedFiles::Discard() {
  for (const TPending& Each : Pending) {
    unlink(Each.Temporary.c_str());  // already gone is as good
    close(Each.Descriptor);
    if (Output == Each.Descriptor) {
      Output = -1;
      OutputIsPending = false;
    }
  }
  Pending.clear();
}

std::optional<TOutputTarget> TRedirectedFiles::LastReplaced() const {
  if (Pending.empty())
    return std::nullopt;
  return Pending.back().Shown;
}

std::optional<TRedirectedFiles> OpenRedirections(const std::vector<TRedirection>& Redirections,
                                                 std::string* Error) {
  TRedirectedFiles Files;
  for (const TRedirection& Redirection : Redirections) {
    std::string Path = Redirection.Target;
    if (IsDrivePath(Path)) {
      std::optional<std::string> Mapped = MapDrivePath(Path, Error);
      if (!Mapped)
        return std::nullopt;
      Path = std::move(*Mapped);
    }
    int Descriptor = -1;
    bool Pending = false;
    switch (Redirection.Kind) {
      case TRedirectionKind::Input:
        Descriptor = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
        break;
      case TRedirectionKind::Append:
        Descriptor = open(Path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, SecretFileMode);
        break;
      case TRedirectionKind::Output: {
        bool Existed = false;
        if (const int Refused = CheckReplaceable(Path, &Existed)) {
          *Error = OpenFailure(Redirection.Kind, Redirection.Target, Refused);
          return std::nullopt;
        }
        std::string Temporary = FolderOf(Path) + "/." + NameOf(Path) + ".XXXXXX";
        // mkostemp creates the file with mode 0600 and never reuses a name.
        Descriptor = mkostemp(Temporary.data(), O_CLOEXEC);
        if (Descriptor >= 0) {
          Files.Pending.push_back({Temporary, Path, {Redirection.Target, Existed}, Descriptor});
          Pending = true;
        }
        break;
      }
    }
    if (Descriptor < 0) {
      *Error = OpenFailure(Redirection.Kind, Redirection.Target, errno);
      return std::nullopt;
    }
    if (Redirection.Kind == TRedirectionKind::Input) {
      if (Files.Input >= 0)
        close(Files.Input);
      Files.Input = Descriptor;
      continue;
    }
    if (Files.Output >= 0 && !Files.OutputIsPending)
      close(Files.Output);
    Files.Output = Descriptor;
    Files.OutputIsPending = Pending;
    struct stat Status {};
    Files.OutputStart = !Pending && fstat(Descriptor, &Status) == 0 ? Status.st_size : 0;
  }
  return Files;
}
