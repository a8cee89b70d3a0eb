// How command.com finds the program a command names, on Windows' own paths.
//
// A name holding "\", "/" or a drive's ":" is a path used as typed
// (c:\mysql\bin\mysqldump is a real path here); a bare name is looked for in
// the current folder, then in each folder of PATH (";" between them). At
// each place the name is tried as given, then with ".com", ".exe" and
// ".bat". A folder is never a program. Nothing is run here.
#pragma once

#include <optional>
#include <string>

// The path to start, or nothing with *Error set to one of command.com's
// errors (CommandMessages.h): the program not found, or a MySQL client
// program missing from the drive program's folder (DriveProgram.h).
[[nodiscard]] std::optional<std::string> FindProgram(const std::string& Name, std::string* Error);
