// What the launch (ShellExecuteA) and our command.com agree on, beyond the
// parameters: the switches the launch puts before them and the environment
// both read. Either side names them from here alone.
#pragma once

#include <string_view>

// command.com waits for Enter after a failed command: it has a window of
// its own that would otherwise close before the error can be read.
inline constexpr std::string_view HoldOnErrorSwitch = "--hold-on-error";
// The parameters are in the file named after "=", which command.com reads
// and removes; they hold a password, so they are on no command line.
inline constexpr std::string_view ParametersFromSwitch = "--parameters-from=";
// The drive program (DriveProgram.h) in its text form.
inline constexpr char DriveProgramVariable[] = "DBBACKUP_DRIVE_PROGRAM";
// The folder standing for drive C:, when the user sets one (DriveRoot.h).
inline constexpr char DriveCVariable[] = "DBBACKUP_DRIVE_C";
