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

// The path to start, or nothing with *Error set to
// "Bad command or file name: NAME".
std::optional<std::string> FindProgram(const std::string& Name, std::string* Error);
