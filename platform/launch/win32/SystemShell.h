// The system's own ShellExecuteW. A file of its own calls it: <shellapi.h>
// also declares the system's ShellExecuteA, which this program's
// (launch/ShellApi.h) stands in for, and the two cannot meet in one
// file.
#pragma once

#include <windows.h>

HINSTANCE SystemShellExecuteW(HWND Window, const wchar_t* Operation, const wchar_t* File,
                              const wchar_t* Parameters, const wchar_t* Directory, int Show);
