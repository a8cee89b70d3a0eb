// The desktop notice's text at a failed backup's end: the reason on one
// line, then what became of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/commandcom/CommandMessages.h"

namespace {

TEST(NoticeText, GivesTheReasonOfAFailureOnOneLine) {
  struct TCase {
    const char* Name;
    int Status;
    std::string Reason;
    bool Existed;
    const char* Body;
  };
  const std::vector<TCase> Cases = {
      {"the program's exit status, the earlier file kept", 2, "", true,
       "命令失敗 (結束代碼 2) The command failed (exit code 2)\n"
       "原有的檔案已保留 The earlier file was kept: /d/shop.sql"},
      {"an error of command.com's, in both languages", 1, AccessDeniedMessage("c:\\shop.sql"),
       false,
       "存取被拒：c:\\shop.sql Access is denied: c:\\shop.sql\n"
       "沒有寫入任何檔案 Nothing was written to /d/shop.sql"},
      {"told to stop", 143, StoppedReason(), true,
       "命令被中止 The command was stopped\n"
       "原有的檔案已保留 The earlier file was kept: /d/shop.sql"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TNoticeText Notice = FailureNotice(Case.Status, Case.Reason, "/d/shop.sql", Case.Existed);
    EXPECT_EQ(Notice.Summary, "備份失敗 Backup failed");
    EXPECT_EQ(Notice.Body, Case.Body);
  }
}

}  // namespace
