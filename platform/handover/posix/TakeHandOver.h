// Taking the hand-over file that the launch names (--parameters-from=FILE),
// as its owner alone could have left it: a file named as the launch names
// it (LaunchProtocol.h), 0600, of one name, in a 0700 folder, both this
// user's. The folder is opened first and the file through it, and each is
// checked as opened, so a folder renamed away and replaced by another
// between the launch and this cannot hand over anything else. Nothing is
// read from a file or folder that fails a check.
//
// Once the folder is known to be this user's, the file and the folder are
// removed before the content is read, whatever the file's checks say: a
// hand-over is used once. A folder of another user, or a path not named as
// the launch names it, is left as it is.
#pragma once

#include <optional>
#include <string>

#include "handover/HandOverText.h"

// What Path handed over; nothing, with *Error set to one sentence, when it
// fails a check, cannot be read or is not of the launch's form.
[[nodiscard]] std::optional<THandOver> TakeHandOver(const std::string& Path, std::string* Error);
