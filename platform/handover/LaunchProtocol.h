// What the launch (ShellExecuteA) and our command.com agree on, beyond the
// parameters: the switches the launch puts before them, the hand-over file
// they come in, and the environment command.com reads when started by hand.
// Either side names them from here alone.
#pragma once

#include <cstddef>
#include <string_view>

// What command.com reads without a hand-over: drive C:'s own variables.
#include "drive/DriveVariables.h"

// command.com waits for Enter after a failed command: it has a window of
// its own that would otherwise close before the error can be read.
inline constexpr std::string_view HoldOnErrorSwitch = "--hold-on-error";
// The parameters are in the file named after "=", which command.com reads
// and removes; they hold a password, so they are on no command line.
inline constexpr std::string_view ParametersFromSwitch = "--parameters-from=";

// The hand-over file is FOLDER/FILE: FOLDER is this prefix and six letters
// or digits, mode 0700; FILE is its prefix and 32 lowercase hexadecimal
// digits, mode 0600. command.com takes no other.
inline constexpr std::string_view HandOverFolderPrefix = "dbbackup-";
inline constexpr std::size_t HandOverFolderSuffixLength = 6;
inline constexpr std::string_view HandOverFilePrefix = "parameters-";
inline constexpr std::size_t HandOverFileSuffixLength = 32;

// The fields of the hand-over file (HandOverText.h), each "NAME=VALUE"
// ending in a NUL: nothing else in the file is NUL, since none of the
// values can hold one.
inline constexpr std::string_view ParametersField = "parameters";
// The folder standing for drive C:, as the launching program resolved it.
inline constexpr std::string_view DriveCField = "drive-c";
// The drive program (DriveProgram.h) in its text form.
inline constexpr std::string_view DriveProgramField = "drive-program";
