// The shell's launch call with the Win32 signature and meaning, so that the
// application makes the one call on both systems:
// ShellExecuteA(hwnd, "open", "command.com", params, "", SW_SHOWNORMAL)
// starts the program and returns without waiting for it to end. Only the
// "open" operation (or none) is known.
//
// On POSIX a name without a folder is looked for in this program's own
// folder, then in the folder an installation keeps command.com in, then in
// PATH's absolute folders, each as given and then with .com, .exe and .bat;
// a program that someone else could have replaced is passed over
// (ExecutableSearch.h). It starts detached, in a terminal window of its own
// when it is shown and a display is present (Terminal.h). The parameters
// hold a password, so they are on no command line: they are handed over in
// a file only the user can read, in a memory-backed folder, and the launch
// is refused where there is none (HandOverFile.h, HandOverWatch.h).
//
// On Windows it is the system's own call with checks of ours in front
// (launch/win32/ShellExecute.cpp): the program is looked for as the system
// looks for it, and a command line longer than the system takes is refused
// before anything starts, since Wine would cut it short and start the
// program on what is left, the redirection gone.
//
// As on Win32, a failure also sets this thread's last error, which can tell
// more than the result code: the DBB_ERROR_ values below, and for arguments
// over the system's limit SE_ERR_OOM with ERROR_FILENAME_EXCED_RANGE.
#pragma once

#include <cstdint>
#include <string>

// Each system's declarations of the call, as its own headers would give
// them: the one place outside a backend that asks which system it is for.
#ifdef _WIN32
#include "launch/win32/Win32ShellApi.h"
#else
#include "launch/posix/PosixShellApi.h"
#endif

// What ShellExecuteA would answer for the same operation, file, parameters,
// folder and showing state, found without starting anything, so that a
// caller can learn that a launch cannot go ahead before it asks the user
// anything about it: a value greater than 32 when nothing refuses the
// launch, else the result code ShellExecuteA would give, with this thread's
// last error set as it would set it. ShellExecuteA decides by the same code
// (the program's look-up, on Windows the line's length; on POSIX the
// hand-over's folder is tried with an empty hand-over). What only a start
// can tell stays with the launch: on POSIX the system's limits on a
// process's arguments and environment and its supply of processes and
// memory; on Windows whatever the system's own call refuses.
HINSTANCE CheckShellExecuteA(const char* lpOperation, const char* lpFile, const char* lpParameters,
                             const char* lpDirectory, int nShowCmd);

// Reasons of this program's own that ShellExecuteA gives (Win32 leaves
// error codes with bit 29 set to applications). On POSIX, both with the
// result SE_ERR_ACCESSDENIED: no memory-backed folder that is the user's
// alone can hold the hand-over, or each that could refused it. On Windows,
// with ERROR_FILE_NOT_FOUND: the program, named without a folder, is neither
// beside this one nor anywhere else the system looks. On POSIX, a program
// to be shown with a display and no terminal to show it in gives
// ERROR_FILE_NOT_FOUND and DBB_ERROR_NO_TERMINAL; each terminal tried ending
// before the program took its command gives SE_ERR_DDEFAIL and
// DBB_ERROR_TERMINAL_ENDED. Both come with words of their own
// (SetLaunchFailureWords).
constexpr unsigned long DBB_ERROR_NO_PRIVATE_FOLDER = 0x20000001;
constexpr unsigned long DBB_ERROR_PRIVATE_FOLDER_NOT_WRITABLE = 0x20000002;
constexpr unsigned long DBB_ERROR_NOT_BESIDE_PROGRAM = 0x20000003;
constexpr unsigned long DBB_ERROR_NO_TERMINAL = 0x20000004;
constexpr unsigned long DBB_ERROR_TERMINAL_ENDED = 0x20000005;

// What DBB_ERROR_TERMINAL_ENDED tells beside the sentence: one line per
// terminal, "NAME: its first line of error"; for DBB_ERROR_NO_TERMINAL, why
// one was passed over. Kept per thread, as the last error is, and set by the
// launch or check that failed.
void SetLaunchFailureWords(std::string Words);

// One sentence on why a launch failed, for a result at or below 32
// (reinterpret_cast<std::intptr_t>(Result)) and the last error read right
// after it, when it tells more than the code: in the window's language,
// then on the next line in English ("找不到程式檔案。\nThe program file was
// not found.").
std::string DescribeShellExecuteError(std::intptr_t Code, unsigned long LastError = 0);
