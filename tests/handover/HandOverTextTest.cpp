// The hand-over file's content: what the launch writes comes back whole,
// and anything else is refused as a whole.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "handover/HandOverText.h"

namespace {

using namespace std::string_literals;

// Encoded as one field, the path first and each name after a "|", as the exact text in the first
// test shows.
const TDriveProgram Dump{"c:\\mysql\\bin\\mysqldump", {"mysqldump", "mariadb-dump"}};

TEST(HandOverText, CarriesEveryFieldWhole) {
  std::string Every;  // each byte but NUL, "=" and line ends among them
  // Byte is an int so that it can reach 256 and end the loop. NUL is left out because it ends each
  // field in the encoded text.
  for (int Byte = 1; Byte < 256; ++Byte)
    Every += static_cast<char>(Byte);
  // Keep the backup's row first: the exact-text check below takes it by Cases.front().
  const std::vector<std::pair<const char*, THandOver>> Cases = {
      {"the backup's", {"/c x -ps=3\ncret > c:\\a.sql", "/home/u/c", Dump}},
      {"parameters of every byte", {Every, "/d/" + Every, Dump}},
      {"no drive C: and no program", {"/c x", std::nullopt, std::nullopt}},
      {"empty parameters", {"", "/c", std::nullopt}},
  };
  for (const auto& [Name, HandOver] : Cases) {
    SCOPED_TRACE(Name);
    EXPECT_EQ(DecodeHandOver(EncodeHandOver(HandOver)), HandOver);
  }
  // The round trip alone would still pass if writer and reader changed alike, so this pins the
  // bytes themselves. The s suffix keeps the NULs inside the literal.
  EXPECT_EQ(EncodeHandOver(Cases.front().second),
            "drive-c=/home/u/c\0drive-program=c:\\mysql\\bin\\mysqldump|mysqldump|mariadb-dump\0"
            "parameters=/c x -ps=3\ncret > c:\\a.sql\0"s);
}

TEST(HandOverText, RefusesTextOfAnotherForm) {
  // Rows holding a NUL need the s suffix: without it "a field given twice" would shrink to
  // "parameters=/c x" and be refused only for its missing NUL.
  const std::vector<std::pair<const char*, std::string>> Cases = {
      {"empty", ""},
      {"the bare parameters", "/c x > c:\\a.sql"},
      {"no NUL after the last field", "parameters=/c x"},
      {"no parameters", "drive-c=/c\0"s},
      {"a field given twice", "parameters=/c x\0parameters=/c y\0"s},
      {"a field not known", "parameters=/c x\0extra=1\0"s},
      {"a field without a name's end", "parameters\0"s},
      {"a relative drive C:", "drive-c=c\0parameters=/c x\0"s},
      {"an empty drive C:", "drive-c=\0parameters=/c x\0"s},
      {"a drive program without names", "drive-program=c:\\x\0parameters=/c x\0"s},
  };
  for (const auto& [Name, Text] : Cases) {
    SCOPED_TRACE(Name);
    EXPECT_EQ(DecodeHandOver(Text), std::nullopt);
  }
}

}  // namespace
