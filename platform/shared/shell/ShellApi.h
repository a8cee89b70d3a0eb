// The shell's launch call with the Win32 signature and meaning, for POSIX:
// ShellExecuteA(hwnd, "open", "command.com", params, "", SW_SHOWNORMAL)
// starts the program and returns without waiting for it to end.
//
// On POSIX the program is found in this program's own folder, then on
// PATH (as given, then with .com, .exe, .bat); it starts detached (its own
// session, reparented, no zombie left), with the showing states in a
// terminal window of its own when a display is present (the desktop's
// x-terminal-emulator, then xterm should that one end before the program
// took its parameters; see Terminal.h), never without a window then;
// hidden or without a display directly, with standard input from /dev/null.
// The call returns once the program has taken its parameters, or a few
// seconds have passed with the terminal still up (HandOverWatch.h). The parameter text, which holds
// a password, is on no command line: it goes in a file only its owner can read, in a fresh folder
// of the memory-backed runtime folder (XDG_RUNTIME_DIR, else /dev/shm; see HandOverFile.h for which
// of them qualify), and the program gets --parameters-from=FILE, reads it and removes both as it
// starts; a file works through every terminal, even one that runs its commands from a server with
// the server's environment, and so it also carries what the program knows of drive C: (the folder
// and the drive program), which travels in no environment. A hand-over that is not taken is removed
// (HandOverWatch.h), and so is one whose launch was killed, by the next
// launch. In a terminal --hold-on-error comes first. With no
// memory-backed folder of the user's alone the launch is refused rather
// than write the password to a disk or where another user could swap it.
// Only the "open" operation (or none) is known.
//
// As on Win32, a failing ShellExecuteA also sets this thread's last error
// (GetLastError) to the reason, which can be finer than the result code:
// arguments and environment together over the system's limit give
// SE_ERR_OOM, since no result code means "too long", and the last error
// ERROR_FILENAME_EXCED_RANGE, which Win32 gives for a command line too long.
//
// On Windows it is the system's own ShellExecuteA with checks of ours in
// front (platform/win32/shell/ShellExecute.cpp): a program named without a
// folder is looked for as the system looks for it, this program's own
// folder first, and one found nowhere gives ERROR_FILE_NOT_FOUND with the
// last error DBB_ERROR_NOT_BESIDE_PROGRAM; a command line that would be
// longer than the system takes (its limit, 32,767 UTF-16 units with the
// terminating null, counted over the program's quoted path, a blank and the
// parameters, as the system makes the line) gives SE_ERR_OOM and
// ERROR_FILENAME_EXCED_RANGE, and nothing starts. Rather than trust the
// system there: Wine cuts such a line short and starts the program on what
// is left, the redirection gone.
#pragma once

#include <cstdint>
#include <string>

// Each system's declarations of the call (posix/shell/PosixShellApi.h,
// win32/shell/Win32ShellApi.h): the build picks them.
#include "SystemShellApi.h"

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
// ERROR_FILE_NOT_FOUND and DBB_ERROR_NO_TERMINAL, with why a terminal others
// could change was passed over, if one was (SetLaunchFailureWords); each
// terminal tried ending
// before the program took its command gives SE_ERR_DDEFAIL and
// DBB_ERROR_TERMINAL_ENDED, with the terminals' own words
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
