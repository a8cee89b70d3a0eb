// A Win32 handle that is closed when its owner goes: one owner at a time.
// Empty is nullptr; a call that fails with INVALID_HANDLE_VALUE is checked
// before its handle is owned.
#pragma once

#include <windows.h>

#include <memory>

struct THandleCloser {
  void operator()(void* Handle) const { CloseHandle(Handle); }
};
using THandle = std::unique_ptr<void, THandleCloser>;
