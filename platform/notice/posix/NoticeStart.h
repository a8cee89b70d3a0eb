// What starting the desktop notice program needs, for command.com at a
// backup's end and for the launch's watcher when a backup never started:
// whether there is a session bus to show it on, and where the program is.
#pragma once

#include <optional>
#include <string>

// A session bus named in the environment, or at its usual place in the
// runtime folder. Without one nothing is sent: the notification library
// would otherwise start a bus of its own for the display.
bool HasSessionBus();

// The notice program installed beside Program (a path), when it is there.
[[nodiscard]] std::optional<std::string> NoticeProgramBeside(const std::string& Program);
