#include "handover/posix/LaunchHandOver.h"

#include <string>
#include <utility>

#include "drive/DriveProgram.h"
#include "drive/posix/DriveRoot.h"
#include "handover/HandOverText.h"
#include "system/SecretText.h"
#include "system/posix/ExecutableSearch.h"

namespace {

std::optional<TDriveProgram>& ProvidedDriveProgram() {
  static std::optional<TDriveProgram> Program;
  return Program;
}

// The folder standing for drive C: as this program uses it, absolute, since
// command.com starts in another folder, or in a terminal server's.
std::optional<std::string> LaunchDriveC() {
  const std::optional<std::string> Root = DriveCRoot(nullptr);
  return Root ? std::optional(AbsolutePath(*Root)) : std::nullopt;
}

}  // namespace

bool WriteLaunchHandOver(std::string_view Parameters, THandOverFile& File,
                         THandOverFailure* Failure) {
  // The one std::string copy of the parameters is made at its final size
  // and wiped; the text written is a secret text.
  THandOver HandOver{std::string(Parameters), LaunchDriveC(), ProvidedDriveProgram()};
  const TWipeAtExit ParametersWipe(HandOver.Parameters);
  const TSecretText Text = EncodeHandOver(HandOver);
  return File.Write(Text, Failure);
}

void ProvideDriveProgram(TDriveProgram Program) { ProvidedDriveProgram() = std::move(Program); }
