// Where drive C: lives on this machine, and the drive mapping that the
// program and command.com call.
//
// The root is $DBBACKUP_DRIVE_C when set and non-empty, else
// $XDG_DATA_HOME/dbbackup/drive_c (an absolute XDG_DATA_HOME only, as the
// XDG rules ask), else $HOME/.local/share/dbbackup/drive_c, with the account's
// home folder from the password database when HOME is unset. Nothing here
// creates or changes a file (DrivePrepare.h makes the folders).
//
// A command.com started through a launch uses what the launch handed over
// instead (UseHandedOverDrive), and no environment: it may run with a
// terminal server's, which is not the launching program's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "drive/DriveProgram.h"

// Drive C:'s folder and the drive program from a hand-over: from then on
// DriveCRoot gives Root (or the error for no folder) and
// LaunchedDriveProgram (DrivePrepare.h) gives Program, whatever the
// environment holds.
struct THandedOverDrive {
  std::optional<std::string> Root;
  std::optional<TDriveProgram> Program;
};
void UseHandedOverDrive(THandedOverDrive Drive);
// What UseHandedOverDrive set, or nothing when it was never called.
const std::optional<THandedOverDrive>& HandedOverDrive();

// The folder standing for drive C:, or nothing with *Error set when no
// home folder can be found.
[[nodiscard]] std::optional<std::string> DriveCRoot(std::string* Error);

// Maps a word of drive form ("c:\shop20040305.sql") to the file it names
// inside drive C:'s folder (see MapDrivePathInto for the rules), whatever
// the case of its letters (MatchDriveCase), once the folders on the way are
// found safe (DriveFolderCheck.h): the file's folder is given by its real
// path. Every use of drive C: comes through here, so a folder that is not
// the user's own is refused with one sentence naming it.
[[nodiscard]] std::optional<std::string> MapDrivePath(std::string_view DosPath, std::string* Error);
