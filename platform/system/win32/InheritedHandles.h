// The attribute list that lets a child inherit the given handles alone,
// whatever else in this process is inheritable: another program started
// at the same time must not keep a pipe of ours open.
#pragma once

#include <windows.h>

#include <vector>

class TInheritedHandles {
 public:
  explicit TInheritedHandles(std::vector<HANDLE> Handles);
  ~TInheritedHandles();
  TInheritedHandles(const TInheritedHandles&) = delete;
  TInheritedHandles& operator=(const TInheritedHandles&) = delete;

  // For STARTUPINFOEXW's lpAttributeList: nullptr for no handles, or when
  // the system would not make the list.
  LPPROC_THREAD_ATTRIBUTE_LIST List() const { return Made ? Attributes : nullptr; }

 private:
  // The list points into Handles, so both live as long as the list.
  std::vector<HANDLE> Handles;
  std::vector<unsigned char> Buffer;
  LPPROC_THREAD_ATTRIBUTE_LIST Attributes = nullptr;
  bool Initialized = false;
  bool Made = false;
};
