// Questions the program asks about files by their DOS paths ("c:\…"),
// answered by the backend where those paths live: drive C:'s folder on
// POSIX, the real drive on Windows.
#pragma once

#include <string>

// True when something is at DosPath. A symbolic link counts by itself, even
// one pointing nowhere: someone put it there, and a new file would take its
// place. A path that cannot be mapped names nothing; whatever then uses it
// reports the fault.
bool DosFileExists(const std::string& DosPath);
