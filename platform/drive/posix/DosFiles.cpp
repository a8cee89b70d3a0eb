// DOS paths on POSIX name files in drive C:'s folder.
#include "drive/DosFiles.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "drive/posix/DriveRoot.h"

bool DosFileExists(const std::string& DosPath) {
  const std::optional<std::string> Path = MapDrivePath(DosPath, nullptr);
  std::error_code Ignored;  // unreadable counts as absent, as for the interpreter
  return Path && std::filesystem::exists(std::filesystem::symlink_status(*Path, Ignored));
}
