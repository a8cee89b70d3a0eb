/*
 * Keeps a secret in one growing buffer that is wiped before it is given back. Append calls Reserve
 * when the text no longer fits, Reserve moves the text to a larger buffer, and Release wipes and
 * returns the old one; the destructor and move assignment go through Release too. Buffers come
 * from the pair of functions in Memory(), which SetSecretMemory swaps.
 */
#include "system/SecretText.h"

#include <cstring>
#include <utility>

namespace {

char* TakeFromFreeStore(std::size_t Size) { return new char[Size]; }

void GiveBackToFreeStore(char* Buffer, std::size_t) { delete[] Buffer; }

TSecretMemory& Memory() {
  static TSecretMemory Current{TakeFromFreeStore, GiveBackToFreeStore};
  return Current;
}

}  // namespace

void WipeSecret(std::string& Text) { WipeSecret(Text.data(), Text.size()); }

void WipeSecret(std::wstring& Text) { WipeSecret(Text.data(), Text.size() * sizeof(wchar_t)); }

TSecretText::TSecretText(std::size_t Capacity) { Reserve(Capacity); }

TSecretText TSecretText::Taking(std::string&& Text) {
  TSecretText Secret(Text.size());
  Secret.Append(Text);
  WipeSecret(Text);
  return Secret;
}

TSecretText::TSecretText(TSecretText&& Other) noexcept
    : Buffer(std::exchange(Other.Buffer, nullptr)),
      Length(std::exchange(Other.Length, 0)),
      Room(std::exchange(Other.Room, 0)) {}

TSecretText& TSecretText::operator=(TSecretText&& Other) noexcept {
  if (this != &Other) {
    Release();
    Buffer = std::exchange(Other.Buffer, nullptr);
    Length = std::exchange(Other.Length, 0);
    Room = std::exchange(Other.Room, 0);
  }
  return *this;
}

TSecretText::~TSecretText() { Release(); }

void TSecretText::Append(std::string_view Text) {
  if (Text.empty())
    return;
  // At least doubles: with Room 8 and Length 6, adding 4 characters gives 16, adding 12 gives 18.
  if (Text.size() > Room - Length)
    Reserve(Length + Text.size() > 2 * Room ? Length + Text.size() : 2 * Room);
  std::memcpy(Buffer + Length, Text.data(), Text.size());
  Length += Text.size();
  Buffer[Length] = '\0';
}

void TSecretText::Reserve(std::size_t Capacity) {
  if (Buffer && Capacity <= Room)
    return;
  char* Larger = Memory().Take(Capacity + 1);
  // Release below sets Length to 0, so the count is saved here.
  const std::size_t Kept = Length;
  if (Buffer)
    std::memcpy(Larger, Buffer, Kept);
  Larger[Kept] = '\0';
  Release();
  Buffer = Larger;
  Length = Kept;
  Room = Capacity;
}

void TSecretText::Release() {
  if (!Buffer)
    return;
  WipeSecret(Buffer, Room + 1);
  Memory().GiveBack(Buffer, Room + 1);
  Buffer = nullptr;
  Length = 0;
  Room = 0;
}

// A buffer goes back through the pair in force at that moment, so a text held across the swap is
// given back to the new one.
TSecretMemory SetSecretMemory(TSecretMemory Replacement) {
  return std::exchange(Memory(), Replacement);
}
