// The one rule for everything that is handed the user's rights or password:
// a program found on the search path or through a link, and the folders of
// drive C:. Whoever may replace a file, or rename the entries of a folder
// on the way to it, decides what runs; so each must belong to root or to
// this process's user and be writable by nobody else. A folder others may
// write is safe only when sticky (as /tmp): there no one can rename or
// remove what is not theirs.
//
// One exception, for programs only: on older Debian installs /usr/local
// and the folders below it are root's, of group staff, mode 2775. The
// administrator trusts that group with /usr/local, which comes before
// /usr/bin on every user's search path, so its members can already put a
// program in the place of any other; passing such a folder over would
// protect nothing and break working installs. It holds only below
// /usr/local, only for root's folders with the set-group-ID bit, group
// staff and no write permission for others.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

enum class TTrust { Trusted, OtherOwner, OpenToOthers };

// A folder: root's or the user's, writable by group or others only when sticky.
TTrust FolderTrust(const struct stat& Status);

// A program file: root's or the user's, and writable by no one else.
TTrust FileTrust(const struct stat& Status);

// Permission bits as four octal digits, "0775".
std::string ModeText(mode_t Mode);

// The real path of the program at Path (an executable file, relative to the
// current folder or absolute), when it and every folder it is reached
// through pass the rule: each folder from "/" is judged before a name is
// looked up in it, so the folders holding the links on the way count too.
// Otherwise nothing, with *Error set to one sentence naming the first
// folder, or the program, that fails and what is wrong with it.
[[nodiscard]] std::optional<std::string> TrustedProgramPath(const std::string& Path,
                                                            std::string* Error);
