#include "CommandMessages.h"

#include <cstdio>

std::string FailureNote(int Status, const std::optional<TOutputTarget>& Replaced) {
  const std::string Code = std::to_string(Status);
  std::string Chinese = "命令失敗 (結束代碼 " + Code + ")。";
  std::string English = "The command failed (exit code " + Code + ").";
  const std::string Named =
      Replaced ? Replaced->Typed + (Replaced->Real.empty() ? "" : " (" + Replaced->Real + ")") : "";
  if (Replaced && Replaced->Existed) {
    Chinese += "原有的 " + Named + " 已保留。";
    English += " The earlier " + Named + " was kept.";
  } else if (Replaced) {
    Chinese += "沒有寫入 " + Named + "。";
    English += " Nothing was written to " + Named + ".";
  }
  return Chinese + "按 Enter 關閉此視窗。\n" + English + " Press Enter to close this window.\n";
}

std::string TargetLine(const TOutputTarget& Target) {
  return Target.Typed + " = " + (Target.Real.empty() ? Target.Typed : Target.Real) + "\n";
}

TNoticeText NotStartedNotice() {
  return {"備份沒有開始 Backup did not start",
          "終端機沒有執行備份命令，沒有寫入任何檔案，請再試一次。\n"
          "The terminal did not run the backup command; nothing was written. Try again."};
}

std::string StoppedReason() { return "命令被中止 The command was stopped"; }

TNoticeText SuccessNotice(const std::string& RealPath, long long Written, long long Seconds) {
  char Size[32];
  std::snprintf(Size, sizeof Size, "%.1f MB", static_cast<double>(Written) / 1e6);
  const std::string Time = std::to_string(Seconds);
  return {"備份完成 Backup complete",
          RealPath + "\n" + Size + "，" + Time + " 秒 (" + Size + " in " + Time + " s)"};
}

TNoticeText FailureNotice(int Status, const std::string& Reason, const std::string& RealPath,
                          bool Existed) {
  const std::string Code = std::to_string(Status);
  const std::string Why = Reason.empty() ? "命令失敗 (結束代碼 " + Code +
                                               ") The command failed (exit code " + Code + ")"
                                         : Reason;
  const std::string Outcome = Existed ? "原有的檔案已保留 The earlier file was kept: " + RealPath
                                      : "沒有寫入任何檔案 Nothing was written to " + RealPath;
  return {"備份失敗 Backup failed", Why + "\n" + Outcome};
}

std::string UsageMessage() { return "Usage: command.com /c COMMAND"; }

std::string BadCommandMessage(const std::string& Name) {
  return "Bad command or file name: " + Name;
}

std::string AccessDeniedMessage(const std::string& Target) { return "Access is denied: " + Target; }

std::string FileNotFoundMessage(const std::string& Target) {
  return "The system cannot find the file specified: " + Target;
}

std::string PathNotFoundMessage(const std::string& Target) {
  return "The system cannot find the path specified: " + Target;
}

std::string CannotOpenMessage(const std::string& Target, const std::string& Reason) {
  return "Cannot open " + Target + ": " + Reason + ".";
}

std::string CannotSaveMessage(const std::string& Target, const std::string& Reason) {
  return "Cannot save " + Target + ": " + Reason + ".";
}

std::string CannotStartMessage(const std::string& Reason) {
  return "Cannot start the program: " + Reason + ".";
}

std::string CannotRunMessage(const std::string& Name, const std::string& Reason) {
  return "Cannot run " + Name + ": " + Reason + ".";
}

namespace {

std::string Octal(unsigned Mode) {
  std::string Digits;
  for (int Shift = 9; Shift >= 0; Shift -= 3)
    Digits += static_cast<char>('0' + ((Mode >> Shift) & 7));
  return Digits;
}

}  // namespace

std::string HandOverRefusedMessage(const std::string& Path, THandOverFault Fault, unsigned Mode,
                                   unsigned long Links) {
  std::string Reason;
  switch (Fault) {
    case THandOverFault::NotALaunchName:
      Reason = "it is not named as a launch names its hand-over file";
      break;
    case THandOverFault::FolderNotOwn:
      Reason = "its folder belongs to another user";
      break;
    case THandOverFault::FolderOpen:
      Reason = "its folder has mode " + Octal(Mode) + ", not 0700";
      break;
    case THandOverFault::NotAFile:
      Reason = "it is not a regular file";
      break;
    case THandOverFault::FileNotOwn:
      Reason = "it belongs to another user";
      break;
    case THandOverFault::FileOpen:
      Reason = "it has mode " + Octal(Mode) + ", not 0600";
      break;
    case THandOverFault::Linked:
      Reason = "it has " + std::to_string(Links) + " names, not one";
      break;
    case THandOverFault::NotAHandOver:
      Reason = "its content is not what a launch writes";
      break;
  }
  return "The parameters in " + Path + " were not used: " + Reason + ".";
}

std::string CannotReadParametersMessage(const std::string& Path, const std::string& Reason) {
  return "Cannot read the parameters from " + Path + ": " + Reason + ".";
}
