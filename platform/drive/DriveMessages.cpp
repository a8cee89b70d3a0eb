/*
 * Builds the drive's error sentences, putting the same values into a Chinese and an English text
 * and handing both to InBothLanguages. Nothing is looked up or kept here: callers pass folders,
 * modes and reasons ready as text. A reason is followed by a full stop here, so it should come
 * without one of its own.
 */
#include "drive/DriveMessages.h"

#include "system/Bilingual.h"

std::string NotADrivePathMessage(const std::string& Path) {
  return InBothLanguages("路徑 " + Path + " 不是以磁碟機代號開頭。",
                         "The path " + Path + " does not start with a drive letter.");
}

std::string InvalidDriveMessage(char Drive) {
  // The string is made first because adding a char to a literal would move the pointer instead of
  // joining text; 'D' gives "D:".
  const std::string Name = std::string(1, Drive) + ":";
  return InBothLanguages("無效的磁碟機 " + Name + "。", "Invalid drive " + Name + ".");
}

// The path itself is not shown: a NUL inside it would end the text early wherever it is read as a
// C string.
std::string NulInPathMessage() {
  return InBothLanguages("路徑含有 NUL 字元。", "The path contains a NUL character.");
}

std::string NoDriveRootMessage() {
  return InBothLanguages("沒有設定磁碟機 C: 的資料夾。", "The folder for drive C: is not set.");
}

// Here the search failed in the launching program, so no variable is named, unlike in
// NoDriveFolderMessage.
std::string NoHandedOverDriveMessage() {
  return InBothLanguages("磁碟機 C: 沒有資料夾：啟動本程式的程式找不到它的資料夾。",
                         "Drive C: has no folder: the program that started this one found none.");
}

// The variable's name is spelled out in both texts, so it has to change together with
// DriveCVariable in DriveVariables.h.
std::string NoDriveFolderMessage() {
  return InBothLanguages(
      "磁碟機 C: 沒有資料夾：DBBACKUP_DRIVE_C 和家目錄都沒有設定。",
      "Drive C: has no folder: neither DBBACKUP_DRIVE_C nor a home folder is set.");
}

// MatchDriveCase passes the first two of its sorted matches, so "SHOP.SQL" is named before
// "shop.sql"; a third twin would only be named after one of these is gone.
std::string CaseTwinsMessage(const std::string& A, const std::string& B,
                             const std::string& Folder) {
  return InBothLanguages("磁碟機 C: 的 " + Folder + " 裡同時有 " + A + " 和 " + B +
                             "，在 Windows 上它們是同一個名稱：請把其中一個改名或刪除。",
                         "Drive C: holds both " + A + " and " + B + " in " + Folder +
                             ", which are one name on Windows: rename or remove one of them.");
}

std::string CannotFindDriveFolderMessage(const std::string& Folder, const std::string& Reason) {
  return InBothLanguages("找不到磁碟機 C: 的資料夾 " + Folder + "：" + Reason + "。",
                         "Cannot find drive C:'s folder " + Folder + ": " + Reason + ".");
}

// Advises another folder rather than chmod, since an ordinary user cannot change the mode of a
// folder that someone else owns.
std::string DriveFolderNotOwnMessage(const std::string& Folder) {
  return InBothLanguages(
      "磁碟機 C: 的資料夾 " + Folder + " 屬於其他使用者；請改用自己的資料夾作為磁碟機 C:。",
      "Drive C:'s folder " + Folder +
          " belongs to another user; use a folder of your own for drive C:.");
}

// The advice clears the write bits of group and others: a folder of mode 0770 becomes 0750.
std::string DriveFolderOpenMessage(const std::string& Folder, const std::string& Mode) {
  return InBothLanguages("磁碟機 C: 的資料夾 " + Folder + " 其他人也能寫入 (權限 " + Mode +
                             ")；請移除他們的寫入權限 (chmod go-w)。",
                         "Drive C:'s folder " + Folder + " can be written by others (mode " + Mode +
                             "); remove their write access (chmod go-w).");
}

std::string FolderOnTheWayNotOwnMessage(const std::string& Folder) {
  return InBothLanguages(
      "通往磁碟機 C: 的資料夾 " + Folder + " 屬於其他使用者；請改用自己的資料夾作為磁碟機 C:。",
      "The folder " + Folder +
          " on the way to drive C: belongs to another user; use a folder of "
          "your own for drive C:.");
}

// Takes the same values as DriveFolderOpenMessage but gives other advice: a folder on the way,
// unlike drive C:'s own, may serve other users too, so its mode is left alone.
std::string FolderOnTheWayOpenMessage(const std::string& Folder, const std::string& Mode) {
  return InBothLanguages("通往磁碟機 C: 的資料夾 " + Folder + " 其他人也能寫入 (權限 " + Mode +
                             ")；請改用自己的資料夾作為磁碟機 C:。",
                         "The folder " + Folder +
                             " on the way to drive C: can be written by others (mode " + Mode +
                             "); use a folder of your own for drive C:.");
}

std::string CannotCreateFolderMessage(const std::string& Folder, const std::string& Reason) {
  return InBothLanguages("無法建立資料夾 " + Folder + "：" + Reason + "。",
                         "Cannot create the folder " + Folder + ": " + Reason + ".");
}

// No reason is passed, as the fault is what stands at Root and not a failed system call.
std::string DriveRootNotAFolderMessage(const std::string& Root) {
  return InBothLanguages("磁碟機 C: 的資料夾 (" + Root + ") 不是資料夾。",
                         "The folder for drive C: (" + Root + ") is not a folder.");
}

std::string CannotProtectFolderMessage(const std::string& Folder, const std::string& Reason) {
  return InBothLanguages("無法設定資料夾 " + Folder + " 的權限：" + Reason + "。",
                         "Cannot protect the folder " + Folder + ": " + Reason + ".");
}

std::string CannotRemoveLinkMessage(const std::string& Link, const std::string& Reason) {
  return InBothLanguages("無法刪除連結 " + Link + "：" + Reason + "。",
                         "Cannot remove the link " + Link + ": " + Reason + ".");
}

// All three parameters are strings, so a swapped pair would still compile: Link is the path of the
// link itself, Target what it was to point to.
std::string CannotLinkMessage(const std::string& Link, const std::string& Target,
                              const std::string& Reason) {
  return InBothLanguages("無法把 " + Link + " 連結到 " + Target + "：" + Reason + "。",
                         "Cannot link " + Link + " to " + Target + ": " + Reason + ".");
}
