// How command.com finds the program a command names.
//
// A drive-form name ("c:\mysql\bin\mysqldump") is mapped into drive C:'s
// folder, whose folders must be the user's own (DriveRoot.h); another name
// holding "\" or "/" is a path used as typed with "\" turned into "/"; a
// bare name is looked for in the current folder, as DOS does, then in each
// of PATH's absolute folders (relative entries are never searched). At each
// place the name is tried as given, then with ".com", ".exe" and ".bat".
// A program that fails the one rule of TrustedPath.h (someone else's, or
// in a folder someone else may change) is passed over. Nothing is run here.
#pragma once

#include <optional>
#include <string>

// The path to execute, or nothing with *Error set to one of command.com's
// errors (CommandMessages.h): the program not found, a MySQL client program
// not installed, or the drive mapping's error; or, when a program of that
// name was passed over and none other found, why it was (DriveMessages.h).
[[nodiscard]] std::optional<std::string> FindProgram(const std::string& Name, std::string* Error);
