// The desktop notice's text at a failed backup's end: the reason on one
// line, then what became of the file, then the program's own last line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandcom/CommandMessages.h"

namespace {

// Builds notices with FailureNotice and compares the whole body, line by line in its fixed order.
// With an empty reason the first line is made from the exit status; a given reason takes its
// place, its two languages side by side, and the status is not shown. The program's line comes
// last and is left out when empty.
TEST(NoticeText, GivesTheReasonOfAFailureOnOneLine) {
  struct TCase {
    const char* Name;
    int Status;
    std::string Reason;
    TEarlierFile Earlier;
    std::string ProgramSaid;
    std::string Body;
  };
  // The quotes, colons and brackets in it have to come through unchanged.
  const std::string Denied =
      "mysqldump: Got error: 1045: \"Access denied for user 'shop'@'127.0.0.1' (using password: "
      "YES)\" when trying to connect";
  const std::vector<TCase> Cases = {
      {"the program's exit status, the earlier file kept", 2, "", TEarlierFile::Kept, "",
       "命令失敗 (結束代碼 2) The command failed (exit code 2)\n"
       "原有的檔案已保留 The earlier file was kept: /d/shop.sql"},
      {"the program's own last line at the end", 2, "", TEarlierFile::Kept, Denied,
       "命令失敗 (結束代碼 2) The command failed (exit code 2)\n"
       "原有的檔案已保留 The earlier file was kept: /d/shop.sql\n" +
           Denied},
      {"an error of command.com's, in both languages", 1, AccessDeniedMessage("c:\\shop.sql"),
       TEarlierFile::None, "",
       "存取被拒：c:\\shop.sql Access is denied: c:\\shop.sql\n"
       "沒有寫入任何檔案 Nothing was written to /d/shop.sql"},
      {"the earlier file gone meanwhile", 1, CannotSaveMessage("c:\\shop.sql", "No such file"),
       TEarlierFile::Gone, "",
       "無法儲存 c:\\shop.sql：No such file。 Cannot save c:\\shop.sql: No such file.\n"
       "沒有寫入任何檔案，原有的檔案也已不在 Nothing was written, and the earlier file is gone: "
       "/d/shop.sql"},
      {"told to stop", 143, StoppedReason(), TEarlierFile::Kept, "",
       "命令被中止 The command was stopped\n"
       "原有的檔案已保留 The earlier file was kept: /d/shop.sql"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The path given here is /d/shop.sql while the reasons name c:\shop.sql, so a body shows which
    // of the two each line was made from.
    const TNoticeText Notice =
        FailureNotice(Case.Status, Case.Reason, "/d/shop.sql", Case.Earlier, Case.ProgramSaid);
    EXPECT_EQ(Notice.Summary, "備份失敗 Backup failed");
    EXPECT_EQ(Notice.Body, Case.Body);
  }
}

}  // namespace
