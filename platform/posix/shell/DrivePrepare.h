// Makes drive C: usable on a fresh machine: creates its folder and puts the
// dump utility where the backup command expects it (c:\mysql\bin\mysqldump).
//
// The root and the folders created on the way get mode 0700, since a dump
// holds a whole database; an existing root keeps its mode. The dump utility
// is linked only when c:\mysql\bin\mysqldump does not already resolve (as
// given or with .com, .exe or .bat): mysql/bin/mysqldump becomes a symbolic
// link to `mysqldump` found in PATH's absolute folders, else to
// `mariadb-dump`. Empty, "." and other relative PATH entries are skipped:
// they name the folder the command was started in, where a planted program
// would receive the password. With neither utility found nothing is linked
// and the backup command later fails with "Bad command or file name".
//
// A link of that name whose target is not a plain absolute path (relative,
// or through ".", ".." or an empty step) is removed even when it resolves,
// and made again from the absolute folders; a dangling link is replaced;
// any other file of that name is left alone.
#pragma once

#include <string>

// True when drive C:'s folder exists (or was created); false with *Error
// set to one sentence when it is not usable.
bool PrepareDriveC(std::string* Error);
