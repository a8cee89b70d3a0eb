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
