#include "DriveProgram.h"

// Drive C: is the system's own here: the dump utility is at its DOS path
// or nowhere, and command.com runs it from there. There is nothing to link
// and nothing to pass on.
void ProvideDriveProgram(TDriveProgram) {}
