// The longest command line the system starts a process with, and the one
// way this program's launches (ShellExecuteA, command.com's own) check it.
//
// Windows documents 32,767 UTF-16 units with the terminating null. Wine 8
// takes the same 32,766 units but does not refuse a longer line:
// CreateProcessW starts the program on its first 32,766 units, and
// CreateProcessA, given more than 65,535 bytes of UTF-8, on a line cut
// where the byte count wraps, so the check has to come first and be made on
// UTF-16 units, never bytes.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::size_t CommandLineLimit = 32767;

inline bool FitsCommandLine(std::wstring_view Line) { return Line.size() + 1 <= CommandLineLimit; }
