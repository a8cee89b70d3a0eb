// Drive C:'s folders are used only when they are the user's own and no one
// else can change them: the backup command's mysql\bin holds the program
// that is handed the password. A folder that fails is refused by name, its
// program is not run, and nothing is made, linked or left anywhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/commandcom/CommandComFixture.h"

namespace {

namespace fs = std::filesystem;

// The other local user the foreign folders belong to.
constexpr uid_t OtherUser = 65534;

struct TFolderCase {
  const char* Name;
  const char* Root;    // drive C:'s folder, under the scratch folder
  const char* Folder;  // the one changed, under the scratch folder
  unsigned Mode;
  const char* Err;  // "@" stands for the scratch folder's real path; empty: the backup runs
};

class DriveFolderTest : public CommandComTest {
 protected:
  // Every entry under the scratch folder with its type, mode and owner.
  std::map<std::string, std::string> Listing() const {
    std::map<std::string, std::string> Entries;
    for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Scratch.Path())) {
      struct stat Status {};
      lstat(Entry.path().c_str(), &Status);
      Entries[Entry.path().string()] = std::to_string(Status.st_mode) + " " +
                                       std::to_string(Status.st_uid) + " " +
                                       (Entry.is_regular_file() ? ReadFile(Entry.path()) : "");
    }
    return Entries;
  }

  // Runs the backup into drive C: at Case.Root once Case.Folder has Mode and,
  // when Foreign, belongs to the other user.
  void RunCase(const TFolderCase& Case, bool Foreign) {
    SCOPED_TRACE(Case.Name);
    const std::string Root = Scratch.Path() + "/" + Case.Root;
    const std::string Ran = Scratch.Path() + "/ran";
    fs::remove_all(Scratch.Path() + "/holder");
    fs::remove_all(DriveC + "/mysql");
    fs::remove(DriveC + "/shop.sql");
    fs::remove(Ran);
    chmod(DriveC.c_str(), 0755);
    ASSERT_EQ(chown(DriveC.c_str(), getuid(), getgid()), 0);
    // Tells that it ran, and what, outside drive C:.
    WriteScript(Root + "/mysql/bin/mysqldump",
                "case $1 in --defaults-file=/dev/fd/*) shift ;; esac\n"
                "echo \"ran $*\" > " +
                    Ran + "; echo dump");
    const std::string Changed = Scratch.Path() + "/" + Case.Folder;
    ASSERT_EQ(chmod(Changed.c_str(), Case.Mode), 0);
    if (Foreign) {
      ASSERT_EQ(chown(Changed.c_str(), OtherUser, OtherUser), 0);
    }
    const std::map<std::string, std::string> Before = Listing();

    const TProcessResult Result = RunProcess(
        Spec({"/c", R"(c:\mysql\bin\mysqldump -u backup -psecret shop)", ">", R"(c:\shop.sql)"},
             {"DBBACKUP_DRIVE_C=" + Root}));
    std::string Err = Case.Err;
    if (!Err.empty()) {
      for (std::size_t At; (At = Err.find('@')) != std::string::npos;)
        Err.replace(At, 1, fs::canonical(Scratch.Path()).string());
      Err += "\n";
    }
    EXPECT_EQ(Result.Err, Err);
    if (Err.empty()) {
      EXPECT_EQ(Result.Status, 0);
      EXPECT_EQ(ReadFile(Ran), "ran -u backup shop\n");
      EXPECT_EQ(ReadFile(Root + "/shop.sql"), "dump\n");
    } else {
      EXPECT_EQ(Result.Status, 1);
      EXPECT_EQ(Listing(), Before);  // nothing run, made or left
    }
  }
};

TEST_F(DriveFolderTest, RefusesFoldersOthersCanWrite) {
  const std::vector<TFolderCase> Cases = {
      {"drive C: of the user's own", "drive_c", "drive_c", 0750, ""},
      {"drive C:'s folder writable by its group", "drive_c", "drive_c", 0770,
       "磁碟機 C: 的資料夾 @/drive_c 其他人也能寫入 (權限 0770)；請移除他們的寫入權限 (chmod "
       "go-w)。\n"
       "Drive C:'s folder @/drive_c can be written by others (mode 0770); remove their write "
       "access (chmod go-w)."},
      {"mysql writable by everyone", "drive_c", "drive_c/mysql", 0777,
       "磁碟機 C: 的資料夾 @/drive_c/mysql 其他人也能寫入 (權限 0777)；請移除他們的寫入權限 "
       "(chmod go-w)。\nDrive C:'s folder @/drive_c/mysql can be written by others (mode 0777); "
       "remove their write access (chmod go-w)."},
      {"mysql\\bin writable by its group", "drive_c", "drive_c/mysql/bin", 0775,
       "磁碟機 C: 的資料夾 @/drive_c/mysql/bin 其他人也能寫入 (權限 0775)；請移除他們的寫入權限 "
       "(chmod go-w)。\nDrive C:'s folder @/drive_c/mysql/bin can be written by others (mode "
       "0775); remove their write access (chmod go-w)."},
      {"a folder holding drive C: writable by everyone", "holder/drive_c", "holder", 0777,
       "通往磁碟機 C: 的資料夾 @/holder 其他人也能寫入 (權限 0777)；請改用自己的資料夾作為磁碟機 "
       "C:。\nThe folder @/holder on the way to drive C: can be written by others (mode 0777); "
       "use a folder of your own for drive C:."},
      // Others may add to a sticky folder, but never rename what is not theirs.
      {"a sticky folder holding drive C:, as /tmp", "holder/drive_c", "holder", 01777, ""},
  };
  for (const TFolderCase& Case : Cases)
    RunCase(Case, false);
}

TEST_F(DriveFolderTest, RefusesFoldersOfAnotherUser) {
  if (geteuid() != 0)
    GTEST_SKIP() << "giving a folder to another user needs root";
  const std::vector<TFolderCase> Cases = {
      {"drive C:'s folder", "drive_c", "drive_c", 0755,
       "磁碟機 C: 的資料夾 @/drive_c 屬於其他使用者；請改用自己的資料夾作為磁碟機 C:。\nDrive "
       "C:'s folder @/drive_c belongs to another user; use a folder of your own for drive C:."},
      {"mysql\\bin", "drive_c", "drive_c/mysql/bin", 0755,
       "磁碟機 C: 的資料夾 @/drive_c/mysql/bin 屬於其他使用者；請改用自己的資料夾作為磁碟機 "
       "C:。\nDrive C:'s folder @/drive_c/mysql/bin belongs to another user; use a folder of "
       "your own for drive C:."},
      {"a folder holding drive C:", "holder/drive_c", "holder", 0755,
       "通往磁碟機 C: 的資料夾 @/holder 屬於其他使用者；請改用自己的資料夾作為磁碟機 C:。\nThe "
       "folder @/holder on the way to drive C: belongs to another user; use a folder of your own "
       "for drive C:."},
  };
  for (const TFolderCase& Case : Cases)
    RunCase(Case, true);
}

}  // namespace
