// command.com's writing to its console on Windows, and the progress line
// (ProgressLine.h) drawn there for a file's growth through its handle.
#pragma once

#include <cstdint>
#include <string_view>

#include "commandcom/ProgressLine.h"

// Writes all of Text to Terminal (a HANDLE: a console, a file or a pipe);
// false once nobody reads it any more. On a console UTF-8 text shows as
// such whatever the console's code page, and ESC [ K erases the rest of the
// line whether or not the console reads escapes; bytes that are not UTF-8,
// and anything written elsewhere, go as they are.
[[nodiscard]] bool WriteToTerminal(void* Terminal, std::string_view Text);

// The line for the file Output (a HANDLE; nullptr or INVALID_HANDLE_VALUE:
// none) drawn on Terminal.
TProgressLine ProgressLineOn(void* Output, std::int64_t OutputStart, void* Terminal, bool Enabled,
                             std::string_view Program);
