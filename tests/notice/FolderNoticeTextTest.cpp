// The second notice, when the first one's action could not show the saved
// file's folder: why, with the folder and the file, in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notice/FolderNoticeMessages.h"

namespace {

// Compares whole notices from OpenerFailedNotice and FolderNotShownNotice with fixed text, so a
// change of wording, punctuation or line order shows up here. Each body is a Chinese line, a line
// break, then the same in English. An empty file path, as in the last case, leaves the sentence
// about the backup out of both lines.
TEST(FolderNoticeText, SaysWhyWithTheFolderAndTheFile) {
  struct TCase {
    const char* Name;
    TNoticeText Notice;
    const char* Body;
  };
  const std::vector<TCase> Cases = {
      {"the opener's exit status", OpenerFailedNotice("/d", "/d/shop.sql", "xdg-open", 4),
       "無法打開資料夾 /d：xdg-open 失敗 (結束代碼 4)。備份檔是 /d/shop.sql。\n"
       "Cannot open the folder /d: xdg-open failed (exit code 4). The backup is /d/shop.sql."},
      {"the file manager's own words",
       FolderNotShownNotice("/d", "/d/shop.sql",
                            "No such interface “org.freedesktop.FileManager1”"),
       "無法打開資料夾 /d：No such interface “org.freedesktop.FileManager1”。備份檔是 "
       "/d/shop.sql。\n"
       "Cannot open the folder /d: No such interface “org.freedesktop.FileManager1”. The backup "
       "is /d/shop.sql."},
      {"only a folder to show", OpenerFailedNotice("/d", "", "xdg-open", 3),
       "無法打開資料夾 /d：xdg-open 失敗 (結束代碼 3)。\n"
       "Cannot open the folder /d: xdg-open failed (exit code 3)."},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The summary stands here and not in the table because it is the same whichever function made
    // the notice.
    EXPECT_EQ(Case.Notice.Summary, "無法打開資料夾 Cannot open the folder");
    EXPECT_EQ(Case.Notice.Body, Case.Body);
  }
}

}  // namespace
