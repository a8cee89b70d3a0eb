// The program that the commands this program launches expect at a fixed
// DOS path, e.g. c:\mysql\bin\mysqldump, and the native programs that can
// serve as it (mysqldump, mariadb-dump). The application says so once;
// where drive C: is a folder of ours (POSIX), every launch passes it on to
// command.com, which links the first native program found into drive C:
// and hands the programs of that folder their password privately. On
// Windows the path is the system's own and nothing is linked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TDriveProgram {
  std::string DosPath;
  std::vector<std::string> NativeNames;  // in the order they are tried

  bool operator==(const TDriveProgram&) const = default;
};

// Every launch after this one passes Program on. (backend)
void ProvideDriveProgram(TDriveProgram Program);

// The text form a launch passes on: the DOS path and the names, each
// after a "|" ("c:\mysql\bin\mysqldump|mysqldump|mariadb-dump"), as "|"
// is in no DOS path and in no program's name here.
std::string EncodeDriveProgram(const TDriveProgram& Program);
// Nothing for text not of that form, or with an empty part or no name.
[[nodiscard]] std::optional<TDriveProgram> DecodeDriveProgram(std::string_view Text);
