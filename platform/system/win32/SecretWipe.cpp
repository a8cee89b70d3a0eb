// The wipe of a secret (system/SecretText.h): the system's SecureZeroMemory,
// which the compiler keeps even when nothing reads the bytes again.
#include <windows.h>

#include "system/SecretText.h"

void WipeSecret(void* Data, std::size_t Size) {
  if (Size > 0)
    SecureZeroMemory(Data, Size);
}
