/*
 * Checks, without connecting to or starting anything, whether a notice can be sent at all: a
 * session bus in sight, and a notice program that may be executed.
 */
#include "notice/posix/NoticeStart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

bool HasSessionBus() {
  const char* Address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (Address && *Address)
    return true;
  const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat Status {};
  // A relative runtime folder is ignored, and a plain file named "bus" does not count.
  return Runtime && *Runtime == '/' &&
         stat((std::string(Runtime) + "/bus").c_str(), &Status) == 0 && S_ISSOCK(Status.st_mode);
}

std::optional<std::string> NoticeProgramBeside(const std::string& Program) {
  const std::size_t Slash = Program.rfind('/');
  if (Slash == std::string::npos)
    return std::nullopt;
  // "/opt/app/command.com" gives "/opt/app/notice".
  std::string Notice = Program.substr(0, Slash + 1) + "notice";
  return access(Notice.c_str(), X_OK) == 0 ? std::optional(Notice) : std::nullopt;
}
