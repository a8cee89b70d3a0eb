#include "tests/common/ProcessState.h"

#include <sys/stat.h>
#include <sys/syscall.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/common/TestFiles.h"

namespace {

std::string ProcFile(pid_t Pid, const char* Name) {
  return ReadFile("/proc/" + std::to_string(Pid) + "/" + Name);
}

}  // namespace

std::optional<TProcessStat> ReadProcessStat(pid_t Pid) {
  const std::string Stat = ProcFile(Pid, "stat");
  // The command name in brackets may hold blanks and brackets itself.
  const std::size_t NameEnd = Stat.rfind(')');
  if (NameEnd == std::string::npos)
    return std::nullopt;
  std::istringstream Fields(Stat.substr(NameEnd + 1));
  TProcessStat Result;
  pid_t Group = 0;
  if (!(Fields >> Result.State >> Result.Parent >> Group >> Result.Session))
    return std::nullopt;
  return Result;
}

bool HasEnded(pid_t Pid) {
  const std::optional<TProcessStat> Stat = ReadProcessStat(Pid);
  return !Stat || Stat->State == 'Z' || Stat->State == 'X';
}

bool SleepsReading(pid_t Pid, int Descriptor) {
  const std::optional<TProcessStat> Stat = ReadProcessStat(Pid);
  if (!Stat || Stat->State != 'S')
    return false;
  // "NUMBER ARG1 ARG2 ...", the number in decimal, the arguments in hex.
  std::istringstream Call(ProcFile(Pid, "syscall"));
  long Number = -1;
  unsigned long First = 0;
  if (!(Call >> Number >> std::hex >> First))
    return false;
  return Number == SYS_read && First == static_cast<unsigned long>(Descriptor);
}

bool AnyProcessHolds(const std::string& Path) {
  namespace fs = std::filesystem;
  struct stat File {};
  if (stat(Path.c_str(), &File) != 0)
    return false;
  // A process may end while it is looked at: what cannot be read is passed.
  std::error_code Error;
  for (fs::directory_iterator Process("/proc", Error), End; !Error && Process != End;
       Process.increment(Error)) {
    if (Process->path().filename().string().find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::error_code FdError;
    for (fs::directory_iterator Open(Process->path() / "fd", FdError); !FdError && Open != End;
         Open.increment(FdError)) {
      struct stat Held {};
      if (stat(Open->path().c_str(), &Held) == 0 && Held.st_dev == File.st_dev &&
          Held.st_ino == File.st_ino)
        return true;
    }
  }
  return false;
}
