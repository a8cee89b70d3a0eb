// command.com's writing to its terminal on POSIX, and the progress line
// (ProgressLine.h) drawn there for a descriptor's growth.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "commandcom/ProgressLine.h"

// What titles the window of the terminal it is written to: xterm's OSC 0
// (the window's title and its icon's) ended by BEL, which every terminal
// Debian ships reads, with Title's control characters left out.
std::string TitleSequence(std::string_view Title);

// Writes all of Text to Terminal; false once nobody reads it any more.
[[nodiscard]] bool WriteToTerminal(int Terminal, std::string_view Text);

// The line for the file Output (-1: none) drawn on Terminal.
TProgressLine ProgressLineOn(int Output, std::int64_t OutputStart, int Terminal, bool Enabled,
                             std::string_view Program);
