#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Application.h"

namespace {

TEST(DeriveApplicationTitle, NameWithoutFoldersAndExtensionsInTitleCase) {
  struct TCase {
    const char* Name;
    std::string ProgramFile;
    std::string Title;
  };
  const std::vector<TCase> Cases = {
      {"drive and folders", "C:\\Program Files\\DB.Tools\\DBBACKUP.EXE", "Dbbackup"},
      {"both kinds of slash", "c:\\tools/bin\\DbBackup.exe", "Dbbackup"},
      {"network share", "\\\\server\\share\\Backup.Tool.exe", "Backup"},
      {"first character kept as it is", "c:\\x\\dB.EXE", "db"},
      {"UTF-8 name", "C:\\ÉCOLE\\ÉCOLE.EXE", "École"},
      {"UTF-8 after ASCII", "Backup資料庫ÄÖ.exe", "Backup資料庫äö"},
      {"first character outside the BMP", "c:\\tmp\\\U0001D400AB.exe", "\U0001D400ab"},
      {"nothing before the dot", "c:\\x\\.hidden", ""},
      {"nothing at all", "", ""},
      {"a folder alone", "c:\\dbbackup\\", ""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(DeriveApplicationTitle(Case.ProgramFile), Case.Title);
  }
}

// The title comes from the program's own file as the system names it,
// with or without an application object.
TEST(ApplicationTitle, FromTheRunningProgramsFile) {
  EXPECT_EQ(ApplicationTitle(), "win32_forms_tests");
  char Name[] = "any name";
  char* Args[] = {Name, nullptr};
  TApplication Application(1, Args);
  EXPECT_EQ(Application.Title(), "win32_forms_tests");
  EXPECT_EQ(ApplicationTitle(), "win32_forms_tests");
}

}  // namespace
