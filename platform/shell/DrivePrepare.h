// Makes drive C: usable on a fresh machine: creates its folder and puts the
// dump utility where the backup command expects it (c:\mysql\bin\mysqldump).
//
// The root and the folders created on the way get mode 0700, since a dump
// holds a whole database; an existing root keeps its mode. The dump utility
// is linked only when c:\mysql\bin\mysqldump does not already resolve (as
// given or with .com, .exe or .bat): mysql/bin/mysqldump becomes a symbolic
// link to `mysqldump` found on PATH, else to `mariadb-dump`. With neither on
// PATH nothing is linked and the backup command later fails with "Bad
// command or file name". A dangling link of that name is replaced; any other
// file of that name is left alone.
#pragma once

#include <string>

// True when drive C:'s folder exists (or was created); false with *Error
// set to one sentence when it is not usable.
bool PrepareDriveC(std::string* Error);
