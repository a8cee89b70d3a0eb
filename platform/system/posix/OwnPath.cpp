/*
 * Asks Linux for the running executable by reading the link /proc/self/exe; a failed read gives
 * nothing.
 */
#include "system/posix/OwnPath.h"

#include <limits.h>
#include <unistd.h>

std::optional<std::string> OwnExecutablePath() {
  char Path[PATH_MAX];
  const ssize_t Length = readlink("/proc/self/exe", Path, sizeof Path - 1);
  if (Length <= 0)
    return std::nullopt;
  return std::string(Path, static_cast<std::size_t>(Length));
}
