// Lets tests of callers stand in for the launch: while a hook is set,
// ShellExecuteA only calls it. Returns the previous hook; an empty one
// restores the real launch. Not for use while another thread launches.
#pragma once

#include <functional>

#include "launch/ShellApi.h"

using TShellExecuteHook =
    std::function<HINSTANCE(HWND, const char*, const char*, const char*, const char*, int)>;
TShellExecuteHook SetShellExecuteHook(TShellExecuteHook Hook);

// The same for CheckShellExecuteA (launch/ShellApi.h), which a hook
// of ShellExecuteA leaves as it is.
using TShellExecuteCheckHook =
    std::function<HINSTANCE(const char*, const char*, const char*, const char*, int)>;
TShellExecuteCheckHook SetShellExecuteCheckHook(TShellExecuteCheckHook Hook);
