// The program's icon, PNG bytes embedded by the build (dbb_program_resources
// in CMake): the program's own file registers them as it starts, and the
// application object gives them to every window.
#pragma once

#include <string_view>

// Returns true, so a namespace-scope initialiser can call it.
[[nodiscard]] bool RegisterProgramIcon(std::string_view Png);
// What was registered; empty without an icon (as in tests).
std::string_view RegisteredProgramIcon();
