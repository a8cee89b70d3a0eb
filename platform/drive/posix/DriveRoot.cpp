#include "drive/posix/DriveRoot.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "drive/DriveMessages.h"
#include "drive/DriveVariables.h"
#include "drive/posix/DriveCase.h"
#include "drive/posix/DriveFolderCheck.h"
#include "drive/posix/DrivePath.h"
#include "system/Error.h"

namespace {

const char* NonEmptyEnvironment(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value && *Value ? Value : nullptr;
}

[[nodiscard]] std::optional<std::string> HomeFolder() {
  if (const char* Home = NonEmptyEnvironment("HOME"))
    return std::string(Home);
  if (const passwd* Entry = getpwuid(getuid()); Entry && Entry->pw_dir && *Entry->pw_dir)
    return std::string(Entry->pw_dir);
  return std::nullopt;
}

std::optional<THandedOverDrive>& HandedOver() {
  static std::optional<THandedOverDrive> Drive;
  return Drive;
}

}  // namespace

void UseHandedOverDrive(THandedOverDrive Drive) { HandedOver() = std::move(Drive); }

const std::optional<THandedOverDrive>& HandedOverDrive() { return HandedOver(); }

std::optional<std::string> DriveCRoot(std::string* Error) {
  if (const std::optional<THandedOverDrive>& Drive = HandedOver()) {
    if (!Drive->Root)
      Fail(Error, NoHandedOverDriveMessage());
    return Drive->Root;
  }
  if (const char* Root = NonEmptyEnvironment(DriveCVariable))
    return std::string(Root);
  if (const char* DataHome = NonEmptyEnvironment("XDG_DATA_HOME"); DataHome && *DataHome == '/')
    return std::string(DataHome) + "/dbbackup/drive_c";
  if (std::optional<std::string> Home = HomeFolder())
    return *Home + "/.local/share/dbbackup/drive_c";
  Fail(Error, NoDriveFolderMessage());
  return std::nullopt;
}

std::optional<std::string> MapDrivePath(std::string_view DosPath, std::string* Error) {
  const std::optional<std::string> Root = DriveCRoot(Error);
  if (!Root)
    return std::nullopt;
  const std::optional<std::string> Lexical = MapDrivePathInto(DosPath, *Root, Error);
  if (!Lexical)
    return std::nullopt;
  const std::optional<std::string> Matched = MatchDriveCase(*Root, *Lexical, Error);
  if (!Matched)
    return std::nullopt;
  const std::optional<std::string> RootFolder = MapDrivePathInto("c:", *Root, nullptr);
  if (*Matched == *RootFolder)
    return CheckedDriveFolder(*RootFolder, *Matched, Error);
  // The file's own name stays as it is: a link there is the file itself.
  const std::filesystem::path File(*Matched);
  const std::optional<std::string> Folder =
      CheckedDriveFolder(*RootFolder, File.parent_path(), Error);
  if (!Folder)
    return std::nullopt;
  return (std::filesystem::path(*Folder) / File.filename()).string();
}
