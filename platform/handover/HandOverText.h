// The content of the hand-over file, which carries everything command.com
// needs from the launch: the parameters, drive C:'s folder and the drive
// program. The fields are named in LaunchProtocol.h; each is "NAME=VALUE"
// followed by a NUL, so any value without a NUL, the parameters' included,
// comes back exactly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "drive/DriveProgram.h"
#include "system/SecretText.h"

struct THandOver {
  std::string Parameters;
  // An absolute path; nothing when the launching program found no folder.
  std::optional<std::string> DriveC;
  std::optional<TDriveProgram> DriveProgram;

  bool operator==(const THandOver&) const = default;
};

// A secret text: the parameters hold the password.
TSecretText EncodeHandOver(const THandOver& HandOver);

// Nothing for text of any other form: a field not known, given twice,
// without its NUL or with an empty or relative drive C:, a drive program
// DecodeDriveProgram refuses, or no parameters.
[[nodiscard]] std::optional<THandOver> DecodeHandOver(std::string_view Text);
