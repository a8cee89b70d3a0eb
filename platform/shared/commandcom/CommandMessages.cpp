#include "CommandMessages.h"

std::string FailureNote(int Status, const std::optional<TOutputTarget>& Replaced) {
  const std::string Code = std::to_string(Status);
  std::string Chinese = "命令失敗 (結束代碼 " + Code + ")。";
  std::string English = "The command failed (exit code " + Code + ").";
  if (Replaced && Replaced->Existed) {
    Chinese += "原有的 " + Replaced->Typed + " 已保留。";
    English += " The earlier " + Replaced->Typed + " was kept.";
  } else if (Replaced) {
    Chinese += "沒有寫入 " + Replaced->Typed + "。";
    English += " Nothing was written to " + Replaced->Typed + ".";
  }
  return Chinese + "按 Enter 關閉此視窗。\n" + English + " Press Enter to close this window.\n";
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
