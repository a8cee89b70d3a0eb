#include "posix/commandcom/HiddenTemporary.h"

#include <fcntl.h>
#include <sys/random.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view Letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A name taken this often in a row means something else is wrong.
constexpr int Attempts = 100;

}  // namespace

int CreateHiddenTemporary(int Folder, const std::string& Name, std::string* Temporary) {
  for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
    unsigned char Bytes[6];
    if (getrandom(Bytes, sizeof Bytes, 0) != static_cast<ssize_t>(sizeof Bytes))
      return -1;
    std::string Candidate = "." + Name + ".";
    for (const unsigned char Byte : Bytes)
      Candidate += Letters[Byte % Letters.size()];
    // O_EXCL with O_NOFOLLOW: a file or link already of that name is never
    // opened, only a new file is.
    const int Descriptor = openat(Folder, Candidate.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (Descriptor >= 0) {
      *Temporary = std::move(Candidate);
      return Descriptor;
    }
    if (errno != EEXIST)
      return -1;
  }
  return -1;  // errno is EEXIST
}
