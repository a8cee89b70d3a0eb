// Makes drive C: usable on a fresh machine: creates its folder and puts the
// drive program that the launch names (DriveProgram.h: for a backup,
// c:\mysql\bin\mysqldump served by mysqldump or mariadb-dump) where the
// command expects it.
//
// The root and the folders created on the way get mode 0700, since a dump
// holds a whole database; an existing root keeps its mode. Folders that are
// not the user's own, or that others may write (DriveFolderCheck.h), are
// left exactly as they are: nothing is made or linked in them, and every use
// of drive C: through them is refused by the mapping (DriveRoot.h).
//
// The program is linked only when its DOS path does not already resolve (as
// given or with .com, .exe or .bat): the path becomes a symbolic link to the
// first of its native names found in PATH's absolute folders (PathFolders in
// ExecutableSearch.h), never the folder the command was started in, where a
// planted program would receive the password. With no native program found
// nothing is linked and the command later fails with "Bad command or file
// name"; without a drive program only the root is made.
//
// Only a program that passes the one rule (TrustedPath.h) is linked: one in
// a folder another user owns or may change is passed over. When every one
// found is passed over, preparing fails with the sentence for the first.
//
// A link of that name whose target is not a plain absolute path (relative,
// or through ".", ".." or an empty step), or whose program fails the rule,
// is removed even when it resolves, and made again from the absolute
// folders; a dangling link is replaced; any other file of that name is left
// alone.
#pragma once

#include <optional>
#include <string>

#include "drive/DriveProgram.h"

// True when drive C:'s folder exists (or was created), or is left alone as
// not the user's own; false with *Error set to one sentence when it cannot
// be made.
[[nodiscard]] bool PrepareDriveC(std::string* Error);

// The drive program that the launch handed over (DriveRoot.h), else the one
// the environment names, if any.
[[nodiscard]] std::optional<TDriveProgram> LaunchedDriveProgram();
