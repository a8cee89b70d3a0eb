// DOS paths on Windows are the system's own paths, used as they are.
#include "drive/DosFiles.h"

#include <windows.h>

#include "system/win32/WideText.h"

// The attributes of a symbolic link are its own, not its target's, so a
// link counts even when it points nowhere. Unreadable counts as absent, as
// for the interpreter.
bool DosFileExists(const std::string& DosPath) {
  return GetFileAttributesW(WideFromUtf8(DosPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}
