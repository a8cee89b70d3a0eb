#include "drive/DriveProgram.h"

#include <windows.h>

#include "drive/DriveVariables.h"
#include "system/win32/WideText.h"

// Drive C: is the system's own here: the dump utility is at its DOS path
// or nowhere, and command.com runs it from there, so nothing is linked.
// command.com learns which program that is from the environment it
// inherits through the system's ShellExecuteA, to say what a missing one
// is and where it comes from.
void ProvideDriveProgram(TDriveProgram Program) {
  SetEnvironmentVariableW(WideFromUtf8(DriveProgramVariable).c_str(),
                          WideFromUtf8(EncodeDriveProgram(Program)).c_str());
}
