// The environment drive C: is read from where nothing hands it over.
#pragma once

// What command.com started by hand, without a hand-over, reads instead:
// the drive program in its text form, and the folder standing for drive C:
// when the user sets one (DriveRoot.h). The launching program reads the
// latter for itself and hands its drive C: over. On Windows, where the
// system launches and nothing is handed over, the launching program sets
// the drive program's variable for the command.com it starts.
inline constexpr char DriveProgramVariable[] = "DBBACKUP_DRIVE_PROGRAM";
inline constexpr char DriveCVariable[] = "DBBACKUP_DRIVE_C";
