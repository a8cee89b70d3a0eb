// Names on drive C: whatever their case, read off a real folder.
#include "drive/posix/DriveCase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/TestFiles.h"

namespace {

struct TCaseRow {
  const char* Name;
  std::vector<std::string> Entries;  // files (folders end in "/") under the root
  std::string Asked;                 // the path inside the root, as mapped from the command
  std::optional<std::string> Found;  // nothing: refused
  std::string Error = "";
};

TEST(DriveCase, NamesTheEntryThatDiffersOnlyByCase) {
  const std::vector<TCaseRow> Rows = {
      {"written as it is there", {"shop.sql"}, "shop.sql", "shop.sql"},
      {"the earlier dump in upper case keeps its name",
       {"SHOP20261224.SQL"},
       "shop20261224.sql",
       "SHOP20261224.SQL"},
      {"folders on the way too",
       {"MySQL/Bin/mysqldump"},
       "mysql/bin/mysqldump",
       "MySQL/Bin/mysqldump"},
      {"a folder found, the file still to be made", {"MySQL/"}, "mysql/new.sql", "MySQL/new.sql"},
      {"nothing there: the whole rest as written", {}, "New/Deeper/x.sql", "New/Deeper/x.sql"},
      {"letters beyond ASCII have case too", {"ÉTÉ.sql"}, "été.sql", "ÉTÉ.sql"},
      {"more than case makes another name", {"shop2.sql", "ßhop.sql"}, "shop.sql", "shop.sql"},
      {"of two, the one written exactly", {"shop.sql", "SHOP.SQL"}, "shop.sql", "shop.sql"},
      {"two and neither exactly: refused",
       {"Shop.sql", "SHOP.SQL"},
       "shop.sql",
       std::nullopt,
       "磁碟機 C: 的 @ 裡同時有 SHOP.SQL 和 Shop.sql，在 Windows 上它們是同一個名稱："
       "請把其中一個改名或刪除。\nDrive C: holds both SHOP.SQL and Shop.sql in @, which are one "
       "name on Windows: rename or remove one of them."},
  };
  for (const TCaseRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    const TScratchFolder Scratch;
    const std::string Root = Scratch.Path() + "/drive_c";
    std::filesystem::create_directories(Root);
    for (const std::string& Entry : Row.Entries) {
      const std::string Place = Root + "/";
      if (Entry.ends_with('/'))
        std::filesystem::create_directories(Place + Entry);
      else
        WriteFile(Place + Entry, "x");
    }
    std::string Error;
    const std::optional<std::string> Found = MatchDriveCase(Root, Root + "/" + Row.Asked, &Error);
    if (Row.Found) {
      EXPECT_EQ(Found, Root + "/" + *Row.Found);
    } else {
      EXPECT_EQ(Found, std::nullopt);
      std::string Expected = Row.Error;
      for (std::size_t At; (At = Expected.find('@')) != std::string::npos;)
        Expected.replace(At, 1, Root);
      EXPECT_EQ(Error, Expected);
    }
  }
}

}  // namespace
