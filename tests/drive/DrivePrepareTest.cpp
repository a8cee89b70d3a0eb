// Drive C:'s link to the dump utility, as the real command.com makes it on
// first use: only PATH's absolute folders count, never the folder the
// command starts in, where a planted mysqldump waits in every case here.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/commandcom/CommandComFixture.h"
#include "tests/commandcom/TestProcess.h"

namespace {

namespace fs = std::filesystem;

const char* const BackupCommand = R"(c:\mysql\bin\mysqldump -u backup -h dbhost shop)";
const char* const NotFound =
    "錯誤的命令或檔案名稱：c:\\mysql\\bin\\mysqldump。它由 Debian 套件 mariadb-client 或 "
    "default-mysql-client 提供，請安裝其中一個。\nBad command or file name: "
    "c:\\mysql\\bin\\mysqldump. The Debian packages mariadb-client and default-mysql-client "
    "provide it: install one of them.\n";

class DrivePrepareTest : public CommandComTest {
 protected:
  void SetUp() override {
    CommandComTest::SetUp();
    Tool = DriveC + "/mysql/bin/mysqldump";
    // Found through an empty or "." PATH entry, and through "bin".
    WriteScript(Here + "/mysqldump", R"(echo "planted $*")");
    WriteScript(Here + "/bin/mysqldump", R"(echo "planted in bin $*")");
  }

  // "@" stands for the scratch folder.
  std::string Expand(std::string Text) const {
    for (std::size_t At = Text.find('@'); At != std::string::npos;
         At = Text.find('@', At + Scratch.Path().size()))
      Text.replace(At, 1, Scratch.Path());
    return Text;
  }

  // The backup command with this PATH; what it wrote to c:\shop.sql.
  TProcessResult Backup(const std::string& Path) {
    fs::remove(DriveC + "/shop.sql");
    return RunProcess(Spec({"/c", BackupCommand, ">", R"(c:\shop.sql)"}, {"PATH=" + Expand(Path)}));
  }

  // What is at drive C:'s mysql/bin/mysqldump, with "@" for the scratch folder.
  std::string WhatIsAtTool() const {
    const fs::file_status Status = fs::symlink_status(Tool);
    std::string What = "nothing";
    if (fs::is_symlink(Status))
      What = "a link to " + fs::read_symlink(Tool).string();
    else if (fs::exists(Status))
      What = "a file holding " + ReadFile(Tool);
    for (std::size_t At = What.find(Scratch.Path()); At != std::string::npos;
         At = What.find(Scratch.Path()))
      What.replace(At, Scratch.Path().size(), "@");
    return What;
  }

  std::string Tool;
};

struct TPathCase {
  const char* Name;
  const char* Path;     // "@" stands for the scratch folder
  const char* Utility;  // put in @/real
  const char* Tool;     // what is at the tool afterwards
  const char* Dump;     // c:\shop.sql afterwards
  const char* Err;
};

TEST_F(DrivePrepareTest, LinksOnlyFromAbsolutePathFolders) {
  const char* const Linked = "a link to @/real/mysqldump";
  const char* const FromReal = "real mysqldump -u backup -h dbhost shop\n";
  const std::vector<TPathCase> Cases = {
      {"an empty entry", ":@/real", "mysqldump", Linked, FromReal, ""},
      {"a \".\" entry", ".:@/real", "mysqldump", Linked, FromReal, ""},
      {"a relative entry", "bin:@/real", "mysqldump", Linked, FromReal, ""},
      {"an absolute entry through \".\"", "@/here/.:@/real", "mysqldump", Linked, FromReal, ""},
      {"an entry ending in a slash", ":@/real/", "mysqldump", Linked, FromReal, ""},
      {"mariadb-dump rather than a planted mysqldump", ":@/real", "mariadb-dump",
       "a link to @/real/mariadb-dump", "real mariadb-dump -u backup -h dbhost shop\n", ""},
      {"relative entries only", ":.:bin", "mysqldump", "nothing", "", NotFound},
  };
  for (const TPathCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    fs::remove_all(Scratch.Path() + "/real");
    WriteScript(Scratch.Path() + "/real/" + Case.Utility,
                std::string(R"(echo "real )") + Case.Utility + R"( $*")");
    fs::remove_all(DriveC + "/mysql");

    const TProcessResult Result = Backup(Case.Path);
    EXPECT_EQ(Result.Err, Case.Err);
    EXPECT_EQ(WhatIsAtTool(), Case.Tool);
    EXPECT_EQ(ReadFile(DriveC + "/shop.sql"), Case.Dump);
  }
}

struct TExistingCase {
  const char* Name;
  const char* Link;  // the link in place ("@" for the scratch folder); nullptr: File
  const char* File;  // else a file of that name holding this
  unsigned Mode;
  const char* Path;
  const char* Tool;  // what is at the tool afterwards
  const char* Dump;  // c:\shop.sql afterwards
  const char* Err;
};

// A link of ours that names its target relative to somewhere is made again
// from PATH's absolute folders, even when it leads to a program; so is a
// dangling one. Anything else in place is used as it is.
TEST_F(DrivePrepareTest, RemakesLinksThroughRelativePathsAndKeepsOwnFiles) {
  WriteScript(Scratch.Path() + "/real/mysqldump", R"(echo "real $*")");
  WriteScript(Scratch.Path() + "/elsewhere/mysqldump", R"(echo "elsewhere $*")");
  const char* const Own = "#!/bin/sh\necho \"own $*\"\n";
  const char* const Linked = "a link to @/real/mysqldump";
  const char* const FromReal = "real -u backup -h dbhost shop\n";
  const std::vector<TExistingCase> Cases = {
      // Relative to the link's own folder, drive C:'s mysql/bin.
      {"a relative target", "../../../here/mysqldump", nullptr, 0, "@/real", Linked, FromReal, ""},
      {"a target through \"/./\"", "@/here/./mysqldump", nullptr, 0, "@/real", Linked, FromReal,
       ""},
      {"a target through \"..\"", "@/real/../here/mysqldump", nullptr, 0, "@/real", Linked,
       FromReal, ""},
      {"a target through an empty step", "@/here//mysqldump", nullptr, 0, "@/real", Linked,
       FromReal, ""},
      {"a dangling link", "@/uninstalled/mysqldump", nullptr, 0, "@/real", Linked, FromReal, ""},
      {"a relative target with nothing to link instead", "../../../here/mysqldump", nullptr, 0,
       "@/bin", "nothing", "", NotFound},
      {"a plain absolute link", "@/elsewhere/mysqldump", nullptr, 0, "@/real",
       "a link to @/elsewhere/mysqldump", "elsewhere -u backup -h dbhost shop\n", ""},
      {"an own program", nullptr, Own, 0755, "@/real",
       "a file holding #!/bin/sh\necho \"own $*\"\n", "own -u backup -h dbhost shop\n", ""},
      {"an own file that is no program", nullptr, "notes\n", 0644, "@/real",
       "a file holding notes\n", "", NotFound},
  };
  for (const TExistingCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    fs::remove_all(DriveC + "/mysql");
    fs::create_directories(DriveC + "/mysql/bin");
    if (Case.Link)
      fs::create_symlink(Expand(Case.Link), Tool);
    else
      WriteFile(Tool, Case.File, Case.Mode);

    const TProcessResult Result = Backup(Case.Path);
    EXPECT_EQ(Result.Err, Case.Err);
    EXPECT_EQ(WhatIsAtTool(), Case.Tool);
    EXPECT_EQ(ReadFile(DriveC + "/shop.sql"), Case.Dump);
  }
}

struct TTrustCase {
  const char* Name;
  const char* Link;  // the link in place before ("@" for the scratch folder); nullptr: none
  const char* Path;
  const char* Tool;  // what is at the tool afterwards
  const char* Dump;  // c:\shop.sql afterwards
  std::string Err;   // "@" for the scratch folder
};

// Only a dump utility that no one but the user or root may change is
// linked, and a link of ours to any other is made again or the command is
// refused, saying why. @/other is another user's (uid 65534) with mode
// 0777, and holds a planted mysqldump; @/open is root's with mode 0775.
TEST_F(DrivePrepareTest, LinksOnlyADumpUtilityNoOneElseMayChange) {
  const std::string Other = Scratch.Path() + "/other";
  WriteScript(Other + "/mysqldump", R"(echo "planted $*")");
  ASSERT_EQ(chown(Other.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(Other.c_str(), 0777), 0);
  WriteScript(Scratch.Path() + "/open/mysqldump", R"(echo "open $*")");
  ASSERT_EQ(chmod((Scratch.Path() + "/open").c_str(), 0775), 0);
  WriteScript(Scratch.Path() + "/real/mysqldump", R"(echo "real $*")");
  WriteScript(Scratch.Path() + "/mariadb/mariadb-dump", R"(echo "mariadb $*")");
  const char* const Linked = "a link to @/real/mysqldump";
  const char* const FromReal = "real -u backup -h dbhost shop\n";
  const std::string PlantedNotRun =
      "通往 @/other/mysqldump 的資料夾 @/other 屬於其他使用者，所以不執行這個程式；請把該資料夾從 "
      "PATH 中移除。\nThe folder @/other on the way to @/other/mysqldump belongs to another user, "
      "so that program is not run; remove the folder from PATH.\n";
  const std::string LinkNotRun =
      "通往 @/drive_c/mysql/bin/mysqldump 的資料夾 @/other 屬於其他使用者，所以不執行這個程式；請把"
      "該資料夾從 PATH 中移除。\nThe folder @/other on the way to @/drive_c/mysql/bin/mysqldump "
      "belongs to another user, so that program is not run; remove the folder from PATH.\n";
  const std::vector<TTrustCase> Cases = {
      {"another user's folder first on PATH", nullptr, "@/other:@/real", Linked, FromReal, ""},
      {"mariadb-dump after another user's mysqldump", nullptr, "@/other:@/mariadb",
       "a link to @/mariadb/mariadb-dump", "mariadb -u backup -h dbhost shop\n", ""},
      {"another user's folder alone on PATH", nullptr, "@/other", "nothing", "", PlantedNotRun},
      {"a link into another user's folder", "@/other/mysqldump", "@/real", Linked, FromReal, ""},
      {"a link into a group-writable folder", "@/open/mysqldump", "@/other:@/real", Linked,
       FromReal, ""},
      {"a link into another user's folder, nothing else to link", "@/other/mysqldump", "@/bin",
       "nothing", "", LinkNotRun},
      {"a link into another user's folder, PATH no better", "@/other/mysqldump", "@/other",
       "nothing", "", LinkNotRun},
  };
  for (const TTrustCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    fs::remove_all(DriveC + "/mysql");
    if (Case.Link) {
      fs::create_directories(DriveC + "/mysql/bin");
      fs::create_symlink(Expand(Case.Link), Tool);
    }

    const TProcessResult Result = Backup(Case.Path);
    EXPECT_EQ(Result.Err, Expand(Case.Err));
    EXPECT_EQ(WhatIsAtTool(), Case.Tool);
    EXPECT_EQ(ReadFile(DriveC + "/shop.sql"), Case.Dump);
  }
}

// The installed dump utility, from its own absolute folder, is what runs.
TEST_F(DrivePrepareTest, LinksTheInstalledDumpUtility) {
  std::string Installed;
  for (const char* Candidate : {"/usr/bin/mysqldump", "/usr/local/bin/mysqldump"}) {
    if (Installed.empty() && fs::exists(Candidate))
      Installed = Candidate;
  }
  if (Installed.empty())
    GTEST_SKIP() << "no mysqldump installed";
  const std::string Folder = fs::path(Installed).parent_path().string();
  const TProcessResult Direct = RunProcess({{Installed, "--version"}, EnvironmentWith({}), Here});
  ASSERT_EQ(Direct.Status, 0);

  const TProcessResult Result = RunProcess(
      Spec({"/c", R"(c:\mysql\bin\mysqldump --version > c:\version.txt)"}, {"PATH=:" + Folder}));
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(fs::read_symlink(Tool), Installed);
  EXPECT_EQ(ReadFile(DriveC + "/version.txt"), Direct.Out);
}

}  // namespace
