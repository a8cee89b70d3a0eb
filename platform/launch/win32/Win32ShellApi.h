// ShellExecuteA on Windows: the system's own call with checks of ours in
// front (ShellExecute.cpp; launch/ShellApi.h says what they are),
// declared here since two declarations of it cannot meet in one file.
#pragma once

#include <windows.h>

// Of <shellapi.h>, which the system's own declaration comes from and which
// only the file calling the system includes (launch/win32/SystemShell.h).
constexpr int SE_ERR_OOM = 8;

HINSTANCE ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile,
                        const char* lpParameters, const char* lpDirectory, int nShowCmd);
