#include "Redirections.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "DrivePath.h"
#include "DriveRoot.h"

namespace {

constexpr mode_t SecretFileMode = 0600;

int OpenFlags(TRedirectionKind Kind) {
  switch (Kind) {
    case TRedirectionKind::Input:
      return O_RDONLY | O_CLOEXEC;
    case TRedirectionKind::Output:
      return O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    case TRedirectionKind::Append:
      return O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
  }
  return O_RDONLY | O_CLOEXEC;
}

// The reason in cmd's words where it has some, naming the target as typed.
std::string OpenFailure(TRedirectionKind Kind, const std::string& Target, int Errno) {
  switch (Errno) {
    case ENOENT:
      if (Kind == TRedirectionKind::Input)
        return "The system cannot find the file specified: " + Target;
      return "The system cannot find the path specified: " + Target;
    case ENOTDIR:
      return "The system cannot find the path specified: " + Target;
    case EACCES:
    case EPERM:
    case EROFS:
      return "Access is denied: " + Target;
    default:
      return "Cannot open " + Target + ": " + std::strerror(Errno) + ".";
  }
}

void Replace(int& Slot, int Descriptor) {
  if (Slot >= 0)
    close(Slot);
  Slot = Descriptor;
}

}  // namespace

TRedirectedFiles::TRedirectedFiles(TRedirectedFiles&& Other) noexcept
    : Input(Other.Input), Output(Other.Output) {
  Other.Input = Other.Output = -1;
}

TRedirectedFiles::~TRedirectedFiles() {
  if (Input >= 0)
    close(Input);
  if (Output >= 0)
    close(Output);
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
    const int Descriptor = open(Path.c_str(), OpenFlags(Redirection.Kind), SecretFileMode);
    if (Descriptor < 0) {
      *Error = OpenFailure(Redirection.Kind, Redirection.Target, errno);
      return std::nullopt;
    }
    Replace(Redirection.Kind == TRedirectionKind::Input ? Files.Input : Files.Output, Descriptor);
  }
  return Files;
}
