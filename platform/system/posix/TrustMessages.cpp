/*
 * Puts together the sentences that tell the user why a program was passed over or a path could not
 * be checked. Each function joins its arguments into a Chinese and an English text and hands both
 * to InBothLanguages, so a change of wording has to be made in both halves. The functions check
 * nothing themselves: the caller has already judged the path.
 */
#include "system/posix/TrustMessages.h"

#include "system/Bilingual.h"

std::string ProgramFolderNotOwnMessage(const std::string& Folder, const std::string& Program) {
  return InBothLanguages("通往 " + Program + " 的資料夾 " + Folder +
                             " 屬於其他使用者，所以不執行這個程式；請把該資料夾從 PATH 中移除。",
                         "The folder " + Folder + " on the way to " + Program +
                             " belongs to another user, so that program is not run; remove the "
                             "folder from PATH.");
}

// Mode arrives as text ready to show, such as "0775" from ModeText.
std::string ProgramFolderOpenMessage(const std::string& Folder, const std::string& Program,
                                     const std::string& Mode) {
  return InBothLanguages(
      "通往 " + Program + " 的資料夾 " + Folder + " 其他人也能寫入 (權限 " + Mode +
          ")，所以不執行這個程式；請移除他們的寫入權限 (chmod go-w)，或把該資料夾從 "
          "PATH 中移除。",
      "The folder " + Folder + " on the way to " + Program + " can be written by others (mode " +
          Mode +
          "), so that program is not run; remove their write access (chmod "
          "go-w) or the folder from PATH.");
}

std::string ProgramNotOwnMessage(const std::string& Program) {
  return InBothLanguages(
      "程式 " + Program + " 屬於其他使用者，所以不執行它；請把它的資料夾從 PATH 中移除。",
      "The program " + Program +
          " belongs to another user, so it is not run; remove its folder from PATH.");
}

std::string ProgramOpenMessage(const std::string& Program, const std::string& Mode) {
  return InBothLanguages("程式 " + Program + " 其他人也能寫入 (權限 " + Mode +
                             ")，所以不執行它；請移除他們的寫入權限 (chmod go-w)。",
                         "The program " + Program + " can be written by others (mode " + Mode +
                             "), so it is not run; remove their write access (chmod go-w).");
}

// Reason goes into both halves as it is; the callers in TrustedPath.cpp pass strerror's text, and
// Folder may then be a link or a file.
std::string CannotCheckFolderMessage(const std::string& Folder, const std::string& Reason) {
  return InBothLanguages("無法檢查資料夾 " + Folder + "：" + Reason + "。",
                         "Cannot check the folder " + Folder + ": " + Reason + ".");
}
