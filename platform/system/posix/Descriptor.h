// A file descriptor that closes itself when its owner goes: one owner at a
// time, so it moves but does not copy.
#pragma once

#include <unistd.h>

#include <utility>

class TDescriptor {
 public:
  TDescriptor() = default;
  explicit TDescriptor(int Descriptor) : Value(Descriptor) {}
  ~TDescriptor() { Close(); }
  TDescriptor(TDescriptor&& Other) noexcept : Value(std::exchange(Other.Value, -1)) {}
  TDescriptor& operator=(TDescriptor&& Other) noexcept {
    if (this != &Other) {
      Close();
      Value = std::exchange(Other.Value, -1);
    }
    return *this;
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;

  int Get() const { return Value; }
  explicit operator bool() const { return Value >= 0; }
  // The descriptor, no longer closed by this owner.
  int Release() { return std::exchange(Value, -1); }
  // Closes it before the owner goes: the reader of a pipe sees its end only
  // once every write end is closed.
  void Close() {
    if (Value >= 0)
      close(std::exchange(Value, -1));
  }

 private:
  int Value = -1;
};
