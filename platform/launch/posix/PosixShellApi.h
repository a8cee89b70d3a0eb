// ShellExecuteA for POSIX, declared as Win32 declares it in <shellapi.h>
// (launch/ShellApi.h says what it does), with what Win32 declares
// for it besides: the result codes, the showing states and the thread's
// last error.
#pragma once

using HWND = void*;
using HINSTANCE = void*;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

// The results at or below 32 that this ShellExecuteA returns.
constexpr int SE_ERR_OUT_OF_RESOURCES = 0;
constexpr int ERROR_FILE_NOT_FOUND = 2;
constexpr int ERROR_PATH_NOT_FOUND = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int ERROR_BAD_FORMAT = 11;
constexpr int SE_ERR_DDEFAIL = 29;  // the program started but did not take the command
constexpr int SE_ERR_NOASSOC = 31;

// The reasons GetLastError() gives after a failed ShellExecuteA: the result
// code itself for 2, 3, 5, 8 and 11 (Win32 numbers them alike), these for
// the others.
constexpr unsigned long ERROR_NOT_ENOUGH_MEMORY = 8;  // for SE_ERR_OUT_OF_RESOURCES
constexpr unsigned long ERROR_FILENAME_EXCED_RANGE = 206;
constexpr unsigned long ERROR_NO_ASSOCIATION = 1155;  // for SE_ERR_NOASSOC

// A value greater than 32 when the program was started, else one of the
// codes above (cast to HINSTANCE, as Win32 does).
HINSTANCE ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile,
                        const char* lpParameters, const char* lpDirectory, int nShowCmd);

// This thread's last error, as Win32 keeps it; a hook may set it too.
unsigned long GetLastError();
void SetLastError(unsigned long Error);
