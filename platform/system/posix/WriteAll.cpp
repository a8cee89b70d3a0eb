/*
 * Calls write() until the text is used up, dropping the bytes taken each time; a result of zero
 * counts as failure.
 */
#include "system/posix/WriteAll.h"

#include <unistd.h>

#include <cerrno>

bool WriteAll(int Descriptor, std::string_view Text) {
  while (!Text.empty()) {
    const ssize_t Wrote = write(Descriptor, Text.data(), Text.size());
    if (Wrote < 0 && errno == EINTR)
      continue;
    if (Wrote <= 0)
      return false;
    Text.remove_prefix(static_cast<std::size_t>(Wrote));
  }
  return true;
}
