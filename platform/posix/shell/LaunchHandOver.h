// What a launch hands over to command.com (LaunchProtocol.h): the
// parameters, the folder standing for drive C: and the drive program the
// application provided, written into a hand-over file of their own.
#pragma once

#include <optional>
#include <string_view>

#include "posix/shell/HandOverFile.h"

// Writes the hand-over for Parameters into File; nothing when written, else
// why no file could be made. The text holds the password, so every copy
// this makes is wiped before it returns (shared/SecretText.h); Parameters
// itself is the caller's to wipe.
std::optional<THandOverFailure> WriteLaunchHandOver(std::string_view Parameters,
                                                    THandOverFile& File);
