/*
 * Builds the sentence that tells the user why a hand-over was refused or could not be read, in
 * Chinese and English. For a refusal, the fault selects one clause per language, and both clauses
 * go into the same frame around the path. Mode and Links appear only in the clauses that quote
 * them.
 */
#include "handover/HandOverMessages.h"

#include "system/Bilingual.h"

namespace {

// Gives exactly four digits from the low twelve bits, highest first, keeping leading zeros: mode
// 0750 comes out as "0750" and 01777 as "1777". Higher bits, such as the file type in st_mode, do
// not show.
std::string Octal(unsigned Mode) {
  std::string Digits;
  for (int Shift = 9; Shift >= 0; Shift -= 3)
    Digits += static_cast<char>('0' + ((Mode >> Shift) & 7));
  return Digits;
}

}  // namespace

std::string HandOverRefusedMessage(const std::string& Path, THandOverFault Fault, unsigned Mode,
                                   unsigned long Links) {
  std::string Chinese;
  std::string English;
  // Each fault has its own case and there is no default: a fault added without one would leave
  // both clauses empty and the sentence without its reason.
  switch (Fault) {
    case THandOverFault::NotALaunchName:
      Chinese = "它的名稱不符合啟動時參數檔的命名方式";
      English = "it is not named as a launch names its hand-over file";
      break;
    case THandOverFault::FolderNotOwn:
      Chinese = "它的資料夾屬於其他使用者";
      English = "its folder belongs to another user";
      break;
    case THandOverFault::FolderOpen:
      Chinese = "它的資料夾權限是 " + Octal(Mode) + "，不是 0700";
      English = "its folder has mode " + Octal(Mode) + ", not 0700";
      break;
    case THandOverFault::NotAFile:
      Chinese = "它不是一般檔案";
      English = "it is not a regular file";
      break;
    case THandOverFault::FileNotOwn:
      Chinese = "它屬於其他使用者";
      English = "it belongs to another user";
      break;
    case THandOverFault::FileOpen:
      Chinese = "它的權限是 " + Octal(Mode) + "，不是 0600";
      English = "it has mode " + Octal(Mode) + ", not 0600";
      break;
    case THandOverFault::Linked:
      Chinese = "它有 " + std::to_string(Links) + " 個名稱，不是一個";
      English = "it has " + std::to_string(Links) + " names, not one";
      break;
    case THandOverFault::NotAHandOver:
      Chinese = "它的內容不是啟動時寫入的格式";
      English = "its content is not what a launch writes";
      break;
  }
  return InBothLanguages("沒有使用 " + Path + " 裡的參數：" + Chinese + "。",
                         "The parameters in " + Path + " were not used: " + English + ".");
}

std::string CannotReadParametersMessage(const std::string& Path, const std::string& Reason) {
  return InBothLanguages("無法從 " + Path + " 讀取參數：" + Reason + "。",
                         "Cannot read the parameters from " + Path + ": " + Reason + ".");
}
