// How command.com finds the program a command names.
//
// A drive-form name ("c:\mysql\bin\mysqldump") is mapped into drive C:'s
// folder, whose folders must be the user's own (DriveRoot.h); another name
// holding "\" or "/" is a path used as typed with "\" turned into "/"; a
// bare name is looked for in the current folder, as DOS does, then in each
// of PATH's absolute folders (relative entries are never searched). At each
// place the name is tried as given, then with ".com", ".exe" and ".bat".
// Nothing is run here.
#pragma once

#include <optional>
#include <string>

// The path to execute, or nothing with *Error set to one of command.com's
// errors (CommandMessages.h): the program not found, a MySQL client program
// not installed, or the drive mapping's error.
std::optional<std::string> FindProgram(const std::string& Name, std::string* Error);
