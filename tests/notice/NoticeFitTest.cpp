// The notice's texts cut to a system's room, counted in UTF-16 code units:
// the file's name stays in sight, and no character is cut in two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandcom/CommandMessages.h"
#include "notice/NoticeFit.h"

namespace {

// Runs FitNotice over a table of texts, paths and rooms and compares the outcome with texts cut by
// hand. Summary and body each have a room of their own. The path tells which part of the body has
// to stay readable; an empty one leaves a plain cut at the end.
TEST(NoticeFit, CutsWhereTheRoomEndsKeepingTheFilesName) {
  struct TCase {
    const char* Name;
    TNoticeText Text;
    std::string Path;
    std::size_t SummaryRoom, BodyRoom;
    TNoticeText Fitted;
  };
  const std::string Denied =
      "mysqldump: Got error: 1045: \"Access denied for user 'shop'@'127.0.0.1' (using password: "
      "YES)\" when trying to connect";
  const TNoticeText Failed = FailureNotice(2, "", "C:\\shop.sql", TEarlierFile::Kept, Denied);
  const std::string Wide = "𠀀";  // two UTF-16 units
  std::string Seven, Ten;
  // Seven takes the first seven rounds and Ten the last three; the line after the loop puts Seven
  // in front, which makes Ten ten characters long.
  for (int i = 0; i < 10; ++i)
    (i < 7 ? Seven : Ten) += Wide;
  Ten = Seven + Ten;
  const std::vector<TCase> Cases = {
      {"fits as it is", SuccessNotice("C:\\shop.sql", 52'345'678, 12), "C:\\shop.sql", 63, 255,
       SuccessNotice("C:\\shop.sql", 52'345'678, 12)},
      {"the folder's end gives way first",
       SuccessNotice("C:\\backups\\daily\\shop20270103.sql", 52'345'678, 12),
       "C:\\backups\\daily\\shop20270103.sql",
       63,
       60,
       {"備份完成 Backup complete",
        "C:\\backups\\…\\shop20270103.sql\n52.3 MB，12 秒 (52.3 MB in 12 s)"}},
      {"a character of two units stays whole",
       {"t", "D:\\" + Ten + "\\a.sql\nsaved"},
       "D:\\" + Ten + "\\a.sql",
       63,
       31,
       {"t", "D:\\" + Seven + "…\\a.sql\nsaved"}},
      {"the program's line loses its end, the file's line stays",
       Failed,
       "C:\\shop.sql",
       63,
       120,
       {"備份失敗 Backup failed",
        "命令失敗 (結束代碼 2) The command failed (exit code 2)\n"
        "原有的檔案已保留 The earlier file was kept: C:\\shop.sql\n"
        "mysqldump: Got error: 10…"}},
      {"without a path, the end goes",
       {"備份失敗 Backup failed", "命令失敗 The command failed"},
       "",
       63,
       10,
       {"備份失敗 Backup failed", "命令失敗 The …"}},
      {"a long title", {"備份完成 Backup complete", "x"}, "", 10, 255, {"備份完成 Back…", "x"}},
      {"a byte that is not UTF-8 counts as one",
       {"s", "\xff\xff\xffxyz"},
       "",
       63,
       5,
       {"s", "\xff\xff\xffx…"}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TNoticeText Fitted = FitNotice(Case.Text, Case.Path, Case.SummaryRoom, Case.BodyRoom);
    EXPECT_EQ(Fitted.Summary, Case.Fitted.Summary);
    EXPECT_EQ(Fitted.Body, Case.Fitted.Body);
    // A body may stay below its room. With room 31, seven wide characters give 3 + 14 + 1 + 6 + 6
    // = 30 units; an eighth would make 32, and half of one is not allowed.
    EXPECT_LE(Utf16Length(Fitted.Body), Case.BodyRoom);
  }
}

}  // namespace
