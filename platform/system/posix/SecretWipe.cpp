// The wipe of a secret (system/SecretText.h): glibc's explicit_bzero, which
// the compiler keeps even when nothing reads the bytes again.
#include <string.h>

#include "system/SecretText.h"

void WipeSecret(void* Data, std::size_t Size) {
  if (Size > 0)
    explicit_bzero(Data, Size);
}
