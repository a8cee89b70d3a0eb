// Whether a folder of drive C: may be used: it holds the program that is
// handed the password (c:\mysql\bin\mysqldump) and the dumps of whole
// databases, so nobody but the user may be able to change what it holds.
//
// Drive C:'s own folders (its root, and each folder below it on the way to
// the one asked about) must be owned by this process's user and writable by
// no one else: no group or other write permission. Every folder on the real
// path from "/" must be safe from other users too, by the rule every
// program we run is held to (TrustedPath.h): owned by the user or root, and
// writable by others only when sticky (as /tmp), where no one can rename or
// remove what is not theirs. The path is then used as its real
// path, through no symbolic link, so what was checked is what is used: no
// other user can rename, replace or re-link any step of it afterwards.
// Folders not there yet are not judged; they are made by the user later.
#pragma once

#include <optional>
#include <string>

// The real path of Folder (Root itself, or a folder inside drive C:'s
// folder Root), or nothing with *Error set to one sentence
// naming the first folder on the way that fails and what is wrong with it.
[[nodiscard]] std::optional<std::string> CheckedDriveFolder(const std::string& Root,
                                                            const std::string& Folder,
                                                            std::string* Error);
