// Drive-letter paths as pure text: telling a word of drive form ("c:\a\b",
// "C:/a/b", "c:name") from any other word, and mapping it into the folder
// that stands for drive C:.
//
// Everything here is a pure function of its arguments: it reads no
// environment, touches no file and follows no link. Normalisation is
// lexical: "." and empty components are dropped and ".." never climbs above
// the drive root, so the result always lies inside the root. Drive C: is the
// only drive; any other letter is an error. Where the root comes from (and
// the mapping the rest of the program calls) is in DriveRoot.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// True for a word whose first character is an ASCII letter and whose second
// is a colon: the form the mapping applies to.
bool IsDrivePath(std::string_view Word);

// Maps DrivePath (a word of drive form) into DriveCRoot, joining the
// normalised components with "/". "c:" and "c:\" give the root itself.
// On failure returns nothing and sets *Error to one of drive
// C:'s errors (DriveMessages.h): another drive letter, a word not of drive
// form, an empty root, or a NUL character in the path or the root.
[[nodiscard]] std::optional<std::string> MapDrivePathInto(std::string_view DrivePath,
                                                          std::string_view DriveCRoot,
                                                          std::string* Error);
