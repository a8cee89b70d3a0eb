// What a launch hands over to command.com (LaunchProtocol.h): the
// parameters, the folder standing for drive C: and the drive program the
// application provided, written into a hand-over file of their own.
#pragma once

#include <string_view>

#include "handover/posix/HandOverFile.h"

// Writes the hand-over for Parameters into File; false, with *Failure
// saying why, when no file could be made. The text holds the password, so
// every copy this makes is wiped before it returns (system/SecretText.h);
// Parameters itself is the caller's to wipe.
[[nodiscard]] bool WriteLaunchHandOver(std::string_view Parameters, THandOverFile& File,
                                       THandOverFailure* Failure);
