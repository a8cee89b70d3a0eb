#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Application.h"

namespace {

TEST(DeriveApplicationTitle, NameWithoutFolderAndExtensionsInTitleCase) {
  struct TCase {
    const char* Name;
    std::string ProgramFile;
    std::string Title;
  };
  const std::vector<TCase> Cases = {
      {"dotted name", "BACKUP.TOOL.EXE", "Backup"},
      {"no dot", "DbBackup", "Dbbackup"},
      {"name with a folder", "/usr/bin/dbbackup", "dbbackup"},
      {"dotted folder, plain name", "/opt/my.tools/DBBACKUP", "Dbbackup"},
      {"first character kept as it is", "/opt/x/dB.EXE", "db"},
      {"UTF-8 name", "/opt/ÉCOLE/ÉCOLE.EXE", "École"},
      {"UTF-8 after ASCII", "Backup資料庫ÄÖ.bin", "Backup資料庫äö"},
      {"first character outside the BMP", "/tmp/\U0001D400AB", "\U0001D400ab"},
      {"nothing before the dot", "/opt/.hidden", ""},
      {"nothing at all", "", ""},
      {"a folder alone", "/opt/dbbackup/", ""},
      {"a backslash belongs to the name", "Old\\DBBACKUP", "Old\\dbbackup"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(DeriveApplicationTitle(Case.ProgramFile), Case.Title);
  }
}

}  // namespace
