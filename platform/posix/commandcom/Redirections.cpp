#include "posix/commandcom/Redirections.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "shared/commandcom/CommandMessages.h"
#include "posix/shell/DrivePath.h"
#include "posix/shell/DriveRoot.h"
#include "posix/commandcom/HiddenTemporary.h"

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
      return Kind == TRedirectionKind::Input ? AccessDeniedMessage(Target)
                                             : WriteAccessDeniedMessage(Target);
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

// What ">" may replace in Folder: nothing, a file it could have opened for
// writing, or a link (replaced itself, never followed). A folder or a
// read-only file is refused up front, as opening it would have been, rather
// than after the whole dump has been written.
int CheckReplaceable(int Folder, const std::string& Name, bool* Existed) {
  *Existed = true;
  // "x/", "." or "..": the folder that was opened is the target.
  if (Name.empty() || Name == "." || Name == "..")
    return EISDIR;
  struct stat Status {};
  if (fstatat(Folder, Name.c_str(), &Status, AT_SYMLINK_NOFOLLOW) != 0) {
    *Existed = false;
    return errno == ENOENT ? 0 : errno;
  }
  if (S_ISDIR(Status.st_mode))
    return EISDIR;
  if (!S_ISLNK(Status.st_mode) && faccessat(Folder, Name.c_str(), W_OK, 0) != 0)
    return errno;
  return 0;
}

// Flushes a folder's entry list, so a rename in it survives a crash, and
// closes it. Some file systems refuse fsync on a folder; the data itself is
// on disk by then.
void FlushAndClose(int Folder) {
  fsync(Folder);  // ignored on purpose, see above
  close(Folder);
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
  std::vector<int> Saved;  // folders renamed into, flushed after the last rename
  bool Complete = true;
  while (!Pending.empty()) {
    TPending& First = Pending.front();
    if (fsync(First.Descriptor) != 0 ||
        renameat(First.Folder, First.Temporary.c_str(), First.Folder, First.Target.c_str()) != 0) {
      *Error = CannotSaveMessage(First.Shown.Typed, std::strerror(errno));
      Discard();
      Complete = false;
      break;
    }
    close(First.Descriptor);
    if (Output == First.Descriptor) {
      Output = -1;
      OutputIsPending = false;
    }
    Saved.push_back(First.Folder);
    Pending.erase(Pending.begin());
  }
  for (const int Folder : Saved)
    FlushAndClose(Folder);
  return Complete;
}

void TRedirectedFiles::Discard() {
  for (const TPending& Each : Pending) {
    unlinkat(Each.Folder, Each.Temporary.c_str(), 0);  // already gone is as good
    close(Each.Descriptor);
    close(Each.Folder);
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
        const int Folder = open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (Folder < 0)
          break;
        const std::string Name = NameOf(Path);
        bool Existed = false;
        int Refused = CheckReplaceable(Folder, Name, &Existed);
        std::string Temporary;
        if (!Refused) {
          Descriptor = CreateHiddenTemporary(Folder, Name, &Temporary);
          if (Descriptor < 0)
            Refused = errno;
        }
        if (Refused) {
          close(Folder);
          *Error = OpenFailure(Redirection.Kind, Redirection.Target, Refused);
          return std::nullopt;
        }
        Files.Pending.push_back(
            {Folder, std::move(Temporary), Name, {Redirection.Target, Existed}, Descriptor});
        Pending = true;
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
