#include "notice/FolderNoticeMessages.h"

#include "system/Bilingual.h"
#include "system/ExitStatusWords.h"

namespace {

TNoticeText Notice(const std::string& Folder, const std::string& Saved,
                   const std::string& ChineseWhy, const std::string& EnglishWhy) {
  std::string Chinese = "無法打開資料夾 " + Folder + "：" + ChineseWhy + "。";
  std::string English = "Cannot open the folder " + Folder + ": " + EnglishWhy + ".";
  if (!Saved.empty()) {
    Chinese += "備份檔是 " + Saved + "。";
    English += " The backup is " + Saved + ".";
  }
  return {"無法打開資料夾 Cannot open the folder", InBothLanguages(Chinese, English)};
}

}  // namespace

TNoticeText OpenerFailedNotice(const std::string& Folder, const std::string& Saved,
                               const std::string& Opener, int Status) {
  const TExitStatusWords Code = ExitStatusWords(Status);
  return Notice(Folder, Saved, Opener + " 失敗 (結束代碼 " + Code.Chinese + ")",
                Opener + " failed (exit code " + Code.English + ")");
}

TNoticeText FolderNotShownNotice(const std::string& Folder, const std::string& Saved,
                                 const std::string& Reason) {
  return Notice(Folder, Saved, Reason, Reason);
}
