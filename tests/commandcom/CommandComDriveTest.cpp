// Drive C: as command.com maps it: paths inside it, other drives, the
// drive's root made on first use, and the link to the dump utility.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/commandcom/CommandComFixture.h"

namespace {

TEST_F(CommandComTest, MapsDrivePathsIntoDriveC) {
  RunCases({
      {"drive path in lower case with backslashes", R"(/c args x > c:\tools\low.txt)", 0, "", "",
       TFiles{{"C:/tools/low.txt", "[x]\n"}}},
      {"drive path in upper case with slashes", "/c args x > C:/tools/up.txt", 0, "", "",
       TFiles{{"C:/tools/up.txt", "[x]\n"}}},
      {"a drive name without separator is relative to the root", "/c args x > c:plain.txt", 0, "",
       "", TFiles{{"C:/plain.txt", "[x]\n"}}},
      {".. at the root stays inside the drive", R"(/c args x > c:\..\..\tools\..\..\esc.txt)", 0,
       "", "", TFiles{{"C:/esc.txt", "[x]\n"}}},
      {". and empty components are dropped", R"(/c args x > c:\tools\.\\\/dot.txt)", 0, "", "",
       TFiles{{"C:/tools/dot.txt", "[x]\n"}}},
      {"another drive as a target", R"(/c args x > d:\x.txt)", 1, "",
       "無效的磁碟機 D:。\nInvalid drive D:.\n"},
      {"another drive as the program", R"(/c e:\tools\dtool)", 1, "",
       "無效的磁碟機 E:。\nInvalid drive E:.\n"},
      {"a program on drive C: found with .exe added", R"(/c c:\tools\dtool a b)", 0, "dtool a b\n"},
      {"a program on drive C: in upper case with slashes", "/c C:/tools/dtool.exe", 0, "dtool \n"},
  });
}

// One name whatever its case, as on Windows: the output replaces the entry
// there and keeps its name; two entries of one name but for case, neither
// written as asked, are refused and both kept.
TEST_F(CommandComTest, NamesDriveEntriesWhateverTheirCase) {
  WriteFile(DriveC + "/SHOPUPPER.SQL", "-- the earlier dump\n");
  const TProcessResult Replaced = Run(R"(/c args new > c:\shopupper.sql)");
  EXPECT_EQ(Replaced.Status, 0);
  EXPECT_EQ(Replaced.Err, "");
  TFiles Expected = Baseline;
  Expected["C:/SHOPUPPER.SQL"] = "[new]\n";
  EXPECT_EQ(AllFiles(), Expected);

  WriteFile(DriveC + "/ShopUpper.sql", "-- another\n");
  Expected["C:/ShopUpper.sql"] = "-- another\n";
  const TProcessResult Refused = Run(R"(/c args new > c:\shopupper.sql)");
  EXPECT_EQ(Refused.Status, 1);
  EXPECT_EQ(Refused.Err,
            "磁碟機 C: 的 " + DriveC +
                " 裡同時有 SHOPUPPER.SQL 和 ShopUpper.sql，在 Windows 上它們是同一個名稱："
                "請把其中一個改名或刪除。\nDrive C: holds both SHOPUPPER.SQL and "
                "ShopUpper.sql in " +
                DriveC + ", which are one name on Windows: rename or remove one of them.\n");
  EXPECT_EQ(AllFiles(), Expected);
}

TEST_F(CommandComTest, CreatesAMissingDriveRootPrivateAndLeavesAnExistingOneAlone) {
  const std::string Fresh = Scratch.Path() + "/new/deeper/drive_c";
  const TProcessResult Result =
      RunProcess(Spec({"/c", "args", "x", ">", "c:\\made.txt"}, {"DBBACKUP_DRIVE_C=" + Fresh}));
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Err, "");
  EXPECT_EQ(ModeOf(Fresh), 0700u);
  EXPECT_EQ(ReadFile(Fresh + "/made.txt"), "[x]\n");

  chmod(DriveC.c_str(), 0750);
  EXPECT_EQ(Run("/c args x").Status, 0);
  EXPECT_EQ(ModeOf(DriveC), 0750u);
}

// A drive folder that cannot be made is the reason a program on drive C:
// cannot run, said once; other commands still run.
TEST_F(CommandComTest, SaysOnceWhyADriveThatCannotBeMadeRunsNothingOnIt) {
  const std::string File = Scratch.Path() + "/a-file";
  WriteFile(File, "not a folder\n");
  const std::vector<std::string> Unmade = {"DBBACKUP_DRIVE_C=" + File + "/drive_c",
                                           "PATH=" + Bin + ":/usr/bin:/bin"};
  const std::string Reason = "無法建立資料夾 " + File +
                             "：File exists。\nCannot create the folder " + File +
                             ": File exists.\n";

  const TProcessResult Backup = RunProcess(
      Spec({"/c", R"(c:\mysql\bin\mysqldump -u backup shop)", ">", R"(c:\shop.sql)"}, Unmade));
  EXPECT_EQ(Backup.Status, 1);
  EXPECT_EQ(Backup.Out, "");
  EXPECT_EQ(Backup.Err, Reason);

  const TProcessResult Elsewhere = RunProcess(Spec({"/c", "args", "x"}, Unmade));
  EXPECT_EQ(Elsewhere.Status, 0);
  EXPECT_EQ(Elsewhere.Out, "[x]\n");
  EXPECT_EQ(Elsewhere.Err, Reason);
  EXPECT_EQ(ReadFile(File), "not a folder\n");
}

// The backup command names c:\mysql\bin\mysqldump; on first use it becomes a
// link to the dump utility on PATH.
TEST_F(CommandComTest, LinksTheDumpUtilityOnFirstUse) {
  struct TLinkCase {
    const char* Name;
    std::vector<const char*> Utilities;  // put in a folder on PATH
    const char* LinkedTo;                // nullptr: no link
  };
  const std::vector<TLinkCase> LinkCases = {
      {"mysqldump is preferred", {"mysqldump", "mariadb-dump"}, "mysqldump"},
      {"mariadb-dump when mysqldump is missing", {"mariadb-dump"}, "mariadb-dump"},
      {"nothing to link", {}, nullptr},
  };
  const std::string Tool = DriveC + "/mysql/bin/mysqldump";
  for (const TLinkCase& Case : LinkCases) {
    SCOPED_TRACE(Case.Name);
    TScratchFolder Utilities;
    for (const char* Name : Case.Utilities)
      WriteScript(Utilities.Path() + "/" + Name, std::string("printf %s ") + Name + R"(; for a; do
  case $a in --defaults-file=*) printf ' [option file]' ;; *) printf ' %s' "$a" ;; esac
done; echo; echo "--" >&2)");
    std::filesystem::remove_all(DriveC + "/mysql");

    const TProcessResult Result =
        RunProcess(Spec({"/c", R"(c:\mysql\bin\mysqldump -u backup -psecret -h dbhost shop)", ">",
                         R"(c:\shop20040305.sql)"},
                        {"PATH=" + Bin + ":" + Utilities.Path()}));
    if (Case.LinkedTo) {
      EXPECT_EQ(Result.Status, 0);
      EXPECT_EQ(Result.Err, "--\n");
      EXPECT_EQ(std::filesystem::read_symlink(Tool), Utilities.Path() + "/" + Case.LinkedTo);
      EXPECT_EQ(ReadFile(DriveC + "/shop20040305.sql"),
                std::string(Case.LinkedTo) + " [option file] -u backup -h dbhost shop\n");
    } else {
      EXPECT_EQ(Result.Status, 1);
      EXPECT_EQ(
          Result.Err,
          "錯誤的命令或檔案名稱：c:\\mysql\\bin\\mysqldump。它由 Debian 套件 mariadb-client 或 "
          "default-mysql-client 提供，請安裝其中一個。\nBad command or file name: "
          "c:\\mysql\\bin\\mysqldump. The Debian packages mariadb-client and "
          "default-mysql-client provide it: install one of them.\n");
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Tool)));
    }
  }
}

// A dump tool already in place (here with an added extension) is used as it
// is, and a dangling link of ours is replaced.
TEST_F(CommandComTest, KeepsAnExistingDumpToolAndReplacesADanglingLink) {
  TScratchFolder Utilities;
  WriteScript(Utilities.Path() + "/mysqldump", "echo from-path");
  const std::vector<std::string> Path = {"PATH=" + Bin + ":" + Utilities.Path()};
  const std::string Tool = DriveC + "/mysql/bin/mysqldump";

  WriteScript(Tool + ".exe", "echo own-tool");
  EXPECT_EQ(RunProcess(Spec({"/c", R"(c:\mysql\bin\mysqldump)"}, Path)).Out, "own-tool\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Tool)));

  std::filesystem::remove(Tool + ".exe");
  std::filesystem::create_symlink(Scratch.Path() + "/uninstalled", Tool);
  EXPECT_EQ(RunProcess(Spec({"/c", R"(c:\mysql\bin\mysqldump)"}, Path)).Out, "from-path\n");
  EXPECT_EQ(std::filesystem::read_symlink(Tool), Utilities.Path() + "/mysqldump");
}

}  // namespace
