// Watches the buffers secret texts give back (system/SecretText.h): each is
// looked at as it is given back, after its wipe and before it is freed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "system/SecretText.h"

struct TGivenBack {
  const char* Buffer;
  std::size_t Size;
  bool Wiped;  // every byte zero
};

// While it lives, secret texts take their buffers from the free store
// through it; one at a time.
class TSecretMemoryWatch {
 public:
  TSecretMemoryWatch();
  ~TSecretMemoryWatch();
  TSecretMemoryWatch(const TSecretMemoryWatch&) = delete;
  TSecretMemoryWatch& operator=(const TSecretMemoryWatch&) = delete;

  const std::vector<TGivenBack>& GivenBack() const { return Seen; }
  // "N bytes wiped" or "N bytes NOT wiped", one line each, in order.
  std::vector<std::string> Story() const;
  // The same for the buffer at Buffer alone.
  std::vector<std::string> StoryOf(const char* Buffer) const;
  void Clear() { Seen.clear(); }

 private:
  static char* Take(std::size_t Size);
  static void GiveBack(char* Buffer, std::size_t Size);

  TSecretMemory Previous;
  std::vector<TGivenBack> Seen;
};
