// What a launch hands over to command.com (LaunchProtocol.h): the
// parameters, the folder standing for drive C: and the drive program the
// application provided, written into a hand-over file of their own.
#pragma once

#include <optional>
#include <string_view>

#include "posix/shell/HandOverFile.h"

// Writes the hand-over for Parameters into File; nothing when written, else
// why no file could be made. The text holds the password, so no copy of it
// stays in this process's memory.
std::optional<THandOverFailure> WriteLaunchHandOver(std::string_view Parameters,
                                                    THandOverFile& File);
