// The hand-over file as command.com takes it: what it carries besides the
// parameters, that it is gone before anything runs, and that one that is
// not as the launch leaves it (this user's, private, named as the launch
// names it) is refused before a byte of it is read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/commandcom/CommandComFixture.h"

namespace {

namespace fs = std::filesystem;

// The file handed over, from command.com's arguments.
std::string FileOf(const std::vector<std::string>& Arguments) {
  return Arguments.back().substr(Arguments.back().find('=') + 1);
}

std::string FolderOf(const std::string& File) { return fs::path(File).parent_path(); }

// What command.com says, in both languages, when it cannot read the
// hand-over at Path for the system's Reason.
std::string CannotRead(const std::string& Path, const std::string& Reason) {
  return "無法從 " + Path + " 讀取參數：" + Reason + "。\nCannot read the parameters from " + Path +
         ": " + Reason + ".\n";
}

// What it says when it refuses to use the hand-over at Path, for a reason
// given in both languages.
std::string NotUsed(const std::string& Path, const std::string& Chinese,
                    const std::string& English) {
  return "沒有使用 " + Path + " 裡的參數：" + Chinese + "。\nThe parameters in " + Path +
         " were not used: " + English + ".\n";
}

// The hand-over file and its folder are gone before the program starts,
// and neither it nor the hold switch reaches the program's arguments.
TEST_F(CommandComTest, TakesTheHandOverFileAndRemovesItFirst) {
  WriteScript(Bin + "/gone",
              R"(for a in "$@"; do [ -e "$a" ] && echo "[kept]" || echo "[gone]"; done)");
  const std::vector<std::string> Arguments = HandOver("/c gone @", true);
  const std::string File = FileOf(Arguments);
  WriteFile(File, HandOverText("/c gone " + File + " " + FolderOf(File)), 0600);
  const TProcessResult Result = RunProcess(Spec(Arguments, {}), "\n");
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Out, "[gone]\n[gone]\n");
  EXPECT_EQ(Result.Err, "");
}

// Drive C: and the drive program come from the file alone: a terminal
// server started with other values in its environment changes nothing.
TEST_F(CommandComTest, UsesTheDriveTheHandOverNamesOverTheEnvironment) {
  WriteScript(DriveC + "/mysql/bin/client", R"(for a in "$@"; do
  case $a in
    --defaults-file=/dev/fd/*) printf '[option file]\n'; /bin/grep '^password=' "${a#*=}" ;;
    *) printf '[%s]\n' "$a" ;;
  esac
done)");
  const std::string Other = Scratch.Path() + "/other_c";
  const TProcessResult Result = RunProcess(
      Spec(HandOver(R"(/c c:\mysql\bin\client -u backup -ps3cret shop > c:\out.txt)"),
           {"DBBACKUP_DRIVE_C=" + Other, "DBBACKUP_DRIVE_PROGRAM=c:\\other\\tool|tool"}));
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Err, "");
  EXPECT_EQ(ReadFile(DriveC + "/out.txt"),
            "[option file]\npassword=\"s3cret\"\n[-u]\n[backup]\n[shop]\n");
  EXPECT_FALSE(fs::exists(Other));
}

TEST_F(CommandComTest, FailsWhenTheHandOverFileCannotBeRead) {
  const std::string Missing =
      Scratch.Path() + "/dbbackup-gone00/parameters-0123456789abcdef0123456789abcdef";
  const TProcessResult Result = RunWithArguments({"--parameters-from=" + Missing});
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, CannotRead(Missing, "No such file or directory"));
}

struct TRefusalCase {
  const char* Name;
  // Spoils the hand-over file File, as the launch left it; gives the path
  // command.com is then told.
  std::function<std::string(const std::string& File)> Spoil;
  // What command.com says after "沒有使用 PATH 裡的參數：", and after
  // "The parameters in PATH were not used: ".
  const char* ChineseReason;
  const char* Reason;
  bool FolderLeft;         // the folder told of is still there afterwards
  bool NeedsRoot = false;  // makes files of another user
};

constexpr uid_t OtherUser = 65534;

// Refused with one sentence and status 1, nothing run, and the hand-over
// gone once its folder is known to be this user's; another user's folder,
// and a path the launch would not make, are left as they are.
TEST_F(CommandComTest, RefusesAHandOverThatIsNotTheUsersOwn) {
  auto Chmod = [](unsigned Mode, bool OfFolder = false) {
    return [=](const std::string& File) {
      chmod((OfFolder ? FolderOf(File) : File).c_str(), Mode);
      return File;
    };
  };
  const std::string Elsewhere = Scratch.Path() + "/elsewhere";
  const std::vector<TRefusalCase> Cases = {
      {"the file has mode 0640", Chmod(0640), "它的權限是 0640，不是 0600",
       "it has mode 0640, not 0600", false},
      {"the file has a second name elsewhere",
       [&](const std::string& File) {
         fs::create_hard_link(File, Elsewhere);
         return File;
       },
       "它有 2 個名稱，不是一個", "it has 2 names, not one", false},
      {"the file belongs to another user",
       [](const std::string& File) {
         EXPECT_EQ(chown(File.c_str(), OtherUser, OtherUser), 0);
         return File;
       },
       "它屬於其他使用者", "it belongs to another user", false, true},
      {"a FIFO in the file's place",
       [](const std::string& File) {
         fs::remove(File);
         EXPECT_EQ(mkfifo(File.c_str(), 0600), 0);
         return File;
       },
       "它不是一般檔案", "it is not a regular file", false},
      {"content not of the launch's form",
       [](const std::string& File) {
         WriteFile(File, "/c args x > c:\\ran.txt", 0600);
         return File;
       },
       "它的內容不是啟動時寫入的格式", "its content is not what a launch writes", false},
      {"the folder has mode 0750", Chmod(0750, true), "它的資料夾權限是 0750，不是 0700",
       "its folder has mode 0750, not 0700", false},
      {"the folder belongs to another user",
       [](const std::string& File) {
         EXPECT_EQ(chown(FolderOf(File).c_str(), OtherUser, OtherUser), 0);
         return File;
       },
       "它的資料夾屬於其他使用者", "its folder belongs to another user", true, true},
      {"a folder not named as the launch names it",
       [](const std::string& File) {
         const fs::path Folder = fs::path(FolderOf(File)).parent_path() / "handover";
         fs::rename(FolderOf(File), Folder);
         return (Folder / fs::path(File).filename()).string();
       },
       "它的名稱不符合啟動時參數檔的命名方式",
       "it is not named as a launch names its hand-over file", true},
      {"a file not named as the launch names it",
       [](const std::string& File) {
         std::string Renamed = FolderOf(File) + "/parameters";
         fs::rename(File, Renamed);
         return Renamed;
       },
       "它的名稱不符合啟動時參數檔的命名方式",
       "it is not named as a launch names its hand-over file", true},
  };
  for (const TRefusalCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    if (Case.NeedsRoot && geteuid() != 0) {
      std::cout << "[ SKIPPED  ] " << Case.Name << ": making another user's file needs root\n";
      continue;
    }
    fs::remove(Elsewhere);
    const std::string Path = Case.Spoil(FileOf(HandOver("/c args x > c:\\ran.txt")));
    const TProcessResult Result = RunProcess(Spec({"--parameters-from=" + Path}, {}));
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, NotUsed(Path, Case.ChineseReason, Case.Reason));
    EXPECT_EQ(AllFiles(), Baseline);
    EXPECT_EQ(fs::exists(FolderOf(Path)), Case.FolderLeft);
  }
}

// A link in the folder's or the file's place is not followed, even to a
// hand-over of this user's own.
TEST_F(CommandComTest, FollowsNoLinkToAHandOver) {
  for (const bool LinkedFolder : {true, false}) {
    SCOPED_TRACE(LinkedFolder ? "the folder" : "the file");
    const std::string Real = FileOf(HandOver("/c args x > c:\\ran.txt"));
    const std::string Link = FileOf(HandOver("/c args y"));
    const std::string Replaced = LinkedFolder ? FolderOf(Link) : Link;
    fs::remove_all(Replaced);
    fs::create_symlink(LinkedFolder ? FolderOf(Real) : Real, Replaced);
    const TProcessResult Result = RunProcess(Spec({"--parameters-from=" + Link}, {}));
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    // Opened as a folder without following, a link is no folder.
    EXPECT_EQ(Result.Err, CannotRead(Link, LinkedFolder ? "Not a directory"
                                                        : "Too many levels of symbolic links"));
    EXPECT_EQ(AllFiles(), Baseline);
    EXPECT_TRUE(fs::exists(Real));
  }
}

}  // namespace
