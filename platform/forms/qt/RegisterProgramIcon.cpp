// Compiled into the program itself (not a library, whose unreferenced
// objects the linker would drop), so the icon is registered before main.
#include "MainIcon.h"
#include "forms/qt/ProgramIcon.h"

namespace {

const bool Registered = RegisterProgramIcon(MainIcon);

}  // namespace
