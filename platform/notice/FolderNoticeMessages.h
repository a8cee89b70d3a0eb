// What the notice at a backup's end says when its action could not show
// the saved file's folder: a second notice, since the first is gone once
// acted on. Its body names the folder and why, then the saved file, so that
// the user can find it another way; Chinese on one line, English on the next:
//   無法打開資料夾 /d：xdg-open 失敗 (結束代碼 4)。備份檔是 /d/shop.sql。
//   Cannot open the folder /d: xdg-open failed (exit code 4). The backup is /d/shop.sql.
// Saved may be empty (only a folder was to be shown); its sentence is then
// left out.
#pragma once

#include <string>

#include "notice/NoticeMessages.h"

// Opener (a program's name) ended with Status.
TNoticeText OpenerFailedNotice(const std::string& Folder, const std::string& Saved,
                               const std::string& Opener, int Status);
// For Reason, the system's or the file manager's own words, used as given.
TNoticeText FolderNotShownNotice(const std::string& Folder, const std::string& Saved,
                                 const std::string& Reason);
