// Text that holds a secret (a password, or a text with one in it): never
// copied, and wiped when it goes, by the system's own wipe, which no
// compiler may drop as a store nobody reads again. Where a std::string
// must hold the secret (an API's, or a widget's text), WipeSecret wipes it
// when it goes; it should not have grown since the secret went in, since
// growing leaves the old buffer behind unwiped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Sets Size bytes at Data to zero, never left out (backend: explicit_bzero
// on POSIX, SecureZeroMemory on Windows).
void WipeSecret(void* Data, std::size_t Size);

// Wipes Text's characters, in place.
void WipeSecret(std::string& Text);
void WipeSecret(std::wstring& Text);

// Wipes a std::string (or std::wstring) that holds a secret when the scope
// ends.
template <typename TString>
class TWipeAtExit {
 public:
  explicit TWipeAtExit(TString& Text) : Wiped(Text) {}
  ~TWipeAtExit() { WipeSecret(Wiped); }
  TWipeAtExit(const TWipeAtExit&) = delete;
  TWipeAtExit& operator=(const TWipeAtExit&) = delete;

 private:
  TString& Wiped;
};

class TSecretText {
 public:
  TSecretText() = default;
  // Room for Capacity characters: appending up to them never moves the
  // text. Moving it copies it once and wipes the buffer left.
  explicit TSecretText(std::size_t Capacity);
  // Text's characters, which are wiped in Text.
  static TSecretText Taking(std::string&& Text);
  TSecretText(TSecretText&& Other) noexcept;
  TSecretText& operator=(TSecretText&& Other) noexcept;
  TSecretText(const TSecretText&) = delete;
  TSecretText& operator=(const TSecretText&) = delete;
  ~TSecretText();

  void Append(std::string_view Text);
  void Append(char Character) { Append(std::string_view(&Character, 1)); }
  // Room for Capacity characters in all.
  void Reserve(std::size_t Capacity);

  std::string_view View() const { return {Buffer ? Buffer : "", Length}; }
  // Read wherever text is read; the view lasts as long as the text.
  operator std::string_view() const { return View(); }  // NOLINT(google-explicit-constructor)
  // Ends with a NUL, for the calls that take one.
  const char* CStr() const { return Buffer ? Buffer : ""; }
  std::size_t Size() const { return Length; }
  std::size_t Capacity() const { return Room; }
  bool operator==(std::string_view Text) const { return View() == Text; }

 private:
  void Release();

  char* Buffer = nullptr;
  std::size_t Length = 0;
  std::size_t Room = 0;  // characters, the NUL after them not counted
};

// Where secret texts take their buffers from and give them back to, wiped
// (Size bytes, the NUL's included); by default the free store. Tests watch
// the wipes here. Returns the previous pair; not for use while another
// thread holds a secret text.
struct TSecretMemory {
  char* (*Take)(std::size_t Size);
  void (*GiveBack)(char* Buffer, std::size_t Size);
};
TSecretMemory SetSecretMemory(TSecretMemory Memory);
