/*
 * Puts together the wording of the notices as plain strings, each function returning a finished
 * summary and body. Nothing is shown, cut or escaped here, so a long path or reason goes into the
 * body whole.
 */
#include "notice/NoticeMessages.h"

#include <algorithm>
#include <cstdio>

#include "system/ExitStatusWords.h"

TNoticeText NotStartedNotice() {
  return {"備份沒有開始 Backup did not start",
          "終端機沒有執行備份命令，沒有寫入任何檔案，請再試一次。\n"
          "The terminal did not run the backup command; nothing was written. Try again."};
}

TNoticeText SuccessNotice(const std::string& RealPath, long long Written, long long Seconds) {
  char Size[32];
  // Megabytes are decimal with one digit kept: 1540000 bytes give "1.5 MB", 40000 give "0.0 MB".
  // Even the largest long long takes 18 characters, well inside Size.
  std::snprintf(Size, sizeof Size, "%.1f MB", static_cast<double>(Written) / 1e6);
  const std::string Time = std::to_string(Seconds);
  return {"備份完成 Backup complete",
          RealPath + "\n" + Size + "，" + Time + " 秒 (" + Size + " in " + Time + " s)"};
}

TNoticeText FailureNotice(int Status, const std::string& Reason, const std::string& RealPath,
                          TEarlierFile Earlier, const std::string& ProgramSaid) {
  const TExitStatusWords Code = ExitStatusWords(Status);
  std::string Why = Reason.empty() ? "命令失敗 (結束代碼 " + Code.Chinese +
                                         ") The command failed (exit code " + Code.English + ")"
                                   : Reason;
  // The reason must stay on the body's first line, so that Outcome is always the second and
  // ProgramSaid, if there is one, comes after it.
  std::replace(Why.begin(), Why.end(), '\n', ' ');
  std::string Outcome;
  switch (Earlier) {
    case TEarlierFile::Kept:
      Outcome = "原有的檔案已保留 The earlier file was kept: " + RealPath;
      break;
    case TEarlierFile::Gone:
      Outcome =
          "沒有寫入任何檔案，原有的檔案也已不在 Nothing was written, and the earlier file "
          "is gone: " +
          RealPath;
      break;
    case TEarlierFile::None:
      Outcome = "沒有寫入任何檔案 Nothing was written to " + RealPath;
      break;
  }
  return {"備份失敗 Backup failed",
          Why + "\n" + Outcome + (ProgramSaid.empty() ? "" : "\n" + ProgramSaid)};
}

std::string OpenFolderAction() { return "打開資料夾 Open folder"; }
