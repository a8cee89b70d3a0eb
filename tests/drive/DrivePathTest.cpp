// The drive mapping as a pure function, and where drive C:'s root comes from.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "drive/posix/DrivePath.h"
#include "drive/posix/DriveRoot.h"

namespace {

struct TMapCase {
  const char* Name;
  std::string_view DosPath;
  const char* Root;
  const char* Expected;  // nullptr: an error
  const char* Error;
};

const std::vector<TMapCase> MapCases = {
    {"backslashes", R"(c:\mysql\bin\mysqldump)", "/r", "/r/mysql/bin/mysqldump", ""},
    {"slashes and an upper-case letter", "C:/a/b", "/r", "/r/a/b", ""},
    {"mixed separators", R"(c:\a/b\c)", "/r", "/r/a/b/c", ""},
    {"no separator after the colon is relative to the root", "c:name", "/r", "/r/name", ""},
    {"the drive alone is the root", "c:", "/r", "/r", ""},
    {"the drive root", R"(c:\)", "/r", "/r", ""},
    {". and empty components are dropped", R"(c:\\a\.\\b\)", "/r", "/r/a/b", ""},
    {".. goes up one folder", R"(c:\a\b\..\c)", "/r", "/r/a/c", ""},
    {".. never climbs above the root", R"(c:\..\..\a\..\..\etc\passwd)", "/r", "/r/etc/passwd", ""},
    {"only .. is the root", R"(c:..)", "/r", "/r", ""},
    {"three dots are a name", R"(c:\...)", "/r", "/r/...", ""},
    {"case of names is kept", R"(c:\Shop.SQL)", "/r", "/r/Shop.SQL", ""},
    {"a root with a trailing slash", R"(c:\a)", "/r/", "/r/a", ""},
    {"the file system root as root", R"(c:\a)", "/", "/a", ""},
    {"a relative root stays relative", R"(c:\a)", "rel", "rel/a", ""},
    {"another drive", R"(d:\a)", "/r", nullptr, "無效的磁碟機 D:。\nInvalid drive D:."},
    {"another drive in lower case", R"(z:)", "/r", nullptr, "無效的磁碟機 Z:。\nInvalid drive Z:."},
    {"not a drive path", R"(\a\b)", "/r", nullptr,
     "路徑 \\a\\b 不是以磁碟機代號開頭。\nThe path \\a\\b does not start with a drive letter."},
    {"a digit is no drive letter", "1:a", "/r", nullptr,
     "路徑 1:a 不是以磁碟機代號開頭。\nThe path 1:a does not start with a drive letter."},
    {"an empty root would escape to /", R"(c:\a)", "", nullptr,
     "沒有設定磁碟機 C: 的資料夾。\nThe folder for drive C: is not set."},
    {"a NUL in the path", std::string_view("c:\\a\0b", 6), "/r", nullptr,
     "路徑含有 NUL 字元。\nThe path contains a NUL character."},
};

TEST(DrivePath, MapsIntoTheRoot) {
  for (const TMapCase& Case : MapCases) {
    SCOPED_TRACE(Case.Name);
    std::string Error;
    const std::optional<std::string> Mapped = MapDrivePathInto(Case.DosPath, Case.Root, &Error);
    EXPECT_EQ(Mapped, Case.Expected ? std::optional<std::string>(Case.Expected) : std::nullopt);
    EXPECT_EQ(Error, Case.Error);
  }
}

struct TRootCase {
  const char* Name;
  const char* DriveC;  // nullptr: unset
  const char* DataHome;
  const char* Home;
  const char* Expected;
};

const std::vector<TRootCase> RootCases = {
    {"DBBACKUP_DRIVE_C first", "/d", "/x", "/h", "/d"},
    {"an empty DBBACKUP_DRIVE_C is ignored", "", "/x", "/h", "/x/dbbackup/drive_c"},
    {"then XDG_DATA_HOME", nullptr, "/x", "/h", "/x/dbbackup/drive_c"},
    {"a relative XDG_DATA_HOME is ignored", nullptr, "x", "/h", "/h/.local/share/dbbackup/drive_c"},
    {"then HOME", nullptr, nullptr, "/h", "/h/.local/share/dbbackup/drive_c"},
};

void SetOrUnset(const char* Name, const char* Value) {
  if (Value)
    setenv(Name, Value, 1);
  else
    unsetenv(Name);
}

// Changes this test process's environment; each test runs in its own process.
TEST(DrivePath, FindsTheRootInTheEnvironment) {
  for (const TRootCase& Case : RootCases) {
    SCOPED_TRACE(Case.Name);
    SetOrUnset("DBBACKUP_DRIVE_C", Case.DriveC);
    SetOrUnset("XDG_DATA_HOME", Case.DataHome);
    SetOrUnset("HOME", Case.Home);
    std::string Error;
    EXPECT_EQ(DriveCRoot(&Error), std::optional<std::string>(Case.Expected));
    EXPECT_EQ(MapDrivePath(R"(c:\shop20040305.sql)", &Error),
              std::optional<std::string>(std::string(Case.Expected) + "/shop20040305.sql"));
    EXPECT_EQ(Error, "");
  }
}

}  // namespace
