// The drive program's text form, which every launch hands to command.com
// in the hand-over file, and command.com started by hand reads from its
// environment.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drive/DriveProgram.h"

namespace {

TEST(DriveProgram, TextFormRoundTrips) {
  const TDriveProgram Dump{"c:\\mysql\\bin\\mysqldump", {"mysqldump", "mariadb-dump"}};
  EXPECT_EQ(EncodeDriveProgram(Dump), "c:\\mysql\\bin\\mysqldump|mysqldump|mariadb-dump");
  EXPECT_EQ(DecodeDriveProgram(EncodeDriveProgram(Dump)), Dump);
}

// What a user's own environment may hold is never taken half.
TEST(DriveProgram, RefusesTextOfAnotherForm) {
  const std::vector<std::pair<const char*, std::string>> Cases = {
      {"empty", ""},
      {"a path without names", "c:\\mysql\\bin\\mysqldump"},
      {"an empty name", "c:\\mysql\\bin\\mysqldump|mysqldump|"},
      {"an empty path", "|mysqldump"},
      {"an empty name between", "c:\\x||mysqldump"},
  };
  for (const auto& [Name, Text] : Cases) {
    SCOPED_TRACE(Name);
    EXPECT_EQ(DecodeDriveProgram(Text), std::nullopt);
  }
}

}  // namespace
