// The wipe of a secret (shared/SecretText.h): the system's SecureZeroMemory,
// which the compiler keeps even when nothing reads the bytes again.
#include <windows.h>

#include "shared/SecretText.h"

void WipeSecret(void* Data, std::size_t Size) {
  if (Size > 0)
    SecureZeroMemory(Data, Size);
}
