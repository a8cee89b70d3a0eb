#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backup/BackupRequest.h"

namespace {

struct CompositionCase {
  const char* Name;
  TBackupRequest Request;
  const char* Preview;
  const char* Launch;
};

// Every text in full, to the character.
const std::vector<CompositionCase> Cases = {
    {"the worked example",
     {"dbhost", "backup", "secret", "shop", "20040305"},
     R"(c:\mysql\bin\mysqldump --routines -u backup -p****** -h dbhost shop > c:\shop20040305.SQL)",
     R"(/c c:\mysql\bin\mysqldump --routines -u backup -psecret -h dbhost shop > c:\shop20040305.sql)"},
    {"an address, an account with capitals and a long password",
     {"192.168.1.20", "Backup", "Tr0ub4dor&3x", "Sales_2026", "20261222"},
     R"(c:\mysql\bin\mysqldump --routines -u Backup -p************ -h 192.168.1.20 Sales_2026 > c:\Sales_202620261222.SQL)",
     R"(/c c:\mysql\bin\mysqldump --routines -u Backup -pTr0ub4dor&3x -h 192.168.1.20 Sales_2026 > c:\Sales_202620261222.sql)"},
    {"empty account gives two spaces between -u and -p",
     {"dbhost", "", "pw", "shop", "20040305"},
     R"(c:\mysql\bin\mysqldump --routines -u  -p** -h dbhost shop > c:\shop20040305.SQL)",
     R"(/c c:\mysql\bin\mysqldump --routines -u  -ppw -h dbhost shop > c:\shop20040305.sql)"},
    {"empty password leaves -p bare",
     {"dbhost", "backup", "", "shop", "20040305"},
     R"(c:\mysql\bin\mysqldump --routines -u backup -p -h dbhost shop > c:\shop20040305.SQL)",
     R"(/c c:\mysql\bin\mysqldump --routines -u backup -p -h dbhost shop > c:\shop20040305.sql)"},
    {"empty database names the file after the stamp alone",
     {"dbhost", "backup", "pw", "", "20040305"},
     R"(c:\mysql\bin\mysqldump --routines -u backup -p** -h dbhost  > c:\20040305.SQL)",
     R"(/c c:\mysql\bin\mysqldump --routines -u backup -ppw -h dbhost  > c:\20040305.sql)"},
    {"every value empty",
     {"", "", "", "", ""},
     R"(c:\mysql\bin\mysqldump --routines -u  -p -h   > c:\.SQL)",
     R"(/c c:\mysql\bin\mysqldump --routines -u  -p -h   > c:\.sql)"},
    {"a stamp edited by the user is used as typed",
     {"dbhost", "backup", "pw", "shop", "2004-03"},
     R"(c:\mysql\bin\mysqldump --routines -u backup -p** -h dbhost shop > c:\shop2004-03.SQL)",
     R"(/c c:\mysql\bin\mysqldump --routines -u backup -ppw -h dbhost shop > c:\shop2004-03.sql)"},
    {"a backslash in the host is kept",
     {"srv\\inst", "backup", "pw", "shop", "20040305"},
     R"(c:\mysql\bin\mysqldump --routines -u backup -p** -h srv\inst shop > c:\shop20040305.SQL)",
     R"(/c c:\mysql\bin\mysqldump --routines -u backup -ppw -h srv\inst shop > c:\shop20040305.sql)"},
    {"letter case of every value is kept",
     {"DbHost", "BACKUP", "PassWord", "Shop", "20040305x"},
     R"(c:\mysql\bin\mysqldump --routines -u BACKUP -p******** -h DbHost Shop > c:\Shop20040305x.SQL)",
     R"(/c c:\mysql\bin\mysqldump --routines -u BACKUP -pPassWord -h DbHost Shop > c:\Shop20040305x.sql)"},
    {"a password of typed Chinese characters masks one asterisk each",
     {"dbhost", "backup", "密碼ab", "shop", "20040305"},
     R"(c:\mysql\bin\mysqldump --routines -u backup -p**** -h dbhost shop > c:\shop20040305.SQL)",
     R"(/c c:\mysql\bin\mysqldump --routines -u backup -p密碼ab -h dbhost shop > c:\shop20040305.sql)"},
};

TEST(Composition, PreviewAndLaunchTextsInFull) {
  for (const CompositionCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(BuildPreviewText(Case.Request), Case.Preview);
    EXPECT_EQ(BuildLaunchParameters(Case.Request), Case.Launch);
  }
}

TEST(Composition, DumpCommandTakesExtensionAndMaskAsGiven) {
  const TBackupRequest Request{"dbhost", "backup", "abc", "shop", "20040305"};
  EXPECT_EQ(
      BuildDumpCommand(Request, ".gz", false),
      R"(c:\mysql\bin\mysqldump --routines -u backup -pabc -h dbhost shop > c:\shop20040305.gz)");
  EXPECT_EQ(
      BuildDumpCommand(Request, "", true),
      R"(c:\mysql\bin\mysqldump --routines -u backup -p*** -h dbhost shop > c:\shop20040305)");
  EXPECT_EQ(BuildDumpFileName(Request, LaunchExtension), R"(c:\shop20040305.sql)");
}

}  // namespace
