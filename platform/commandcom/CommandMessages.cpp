/*
 * Builds the texts command.com shows its user from the values handed in, keeping no state between
 * calls. The one-sentence errors give InBothLanguages a Chinese and an English version carrying
 * the same values, so a change to one has to be made in the other too. FailureNote joins its two
 * lines itself, after EarlierFileOf has decided which sentence about the output file goes into
 * both. OpenFailureMessage picks among the file-local messages by the kind of redirection and the
 * sorted fault. The progress texts and StoppedReason put both languages on one line instead.
 */
#include "commandcom/CommandMessages.h"

#include <algorithm>
#include <cstdio>

#include "system/ExitStatusWords.h"

TEarlierFile EarlierFileOf(const TOutputTarget& Target) {
  // Existed is tested first, so Gone counts only for a target that had a file before: Existed
  // false with Gone true still gives None.
  if (!Target.Existed)
    return TEarlierFile::None;
  return Target.Gone ? TEarlierFile::Gone : TEarlierFile::Kept;
}

std::string FailureNote(int Status, const std::optional<TOutputTarget>& Replaced,
                        const std::string& ProgramSaid) {
  const TExitStatusWords Code = ExitStatusWords(Status);
  // The two lines grow side by side, so each case below adds to both. The English additions start
  // with a space; the Chinese ones need none after their full-width stop.
  std::string Chinese = "命令失敗 (結束代碼 " + Code.Chinese + ")。";
  std::string English = "The command failed (exit code " + Code.English + ").";
  if (Replaced) {
    // MovedTo wins over Real, being the place found after the command ended. With Typed
    // c:\shop.sql, Real /srv/shop.sql and MovedTo empty, Named is "c:\shop.sql (/srv/shop.sql)";
    // with both places empty it is Typed alone.
    const std::string& Place = Replaced->MovedTo.empty() ? Replaced->Real : Replaced->MovedTo;
    const std::string Named = Replaced->Typed + (Place.empty() ? "" : " (" + Place + ")");
    switch (EarlierFileOf(*Replaced)) {
      case TEarlierFile::Kept:
        Chinese += "原有的 " + Named + " 已保留。";
        English += " The earlier " + Named + " was kept.";
        break;
      case TEarlierFile::Gone:
        Chinese += "沒有寫入 " + Named + "，原有的檔案也已不在。";
        English += " Nothing was written to " + Named + ", and the earlier file is gone.";
        break;
      case TEarlierFile::None:
        Chinese += "沒有寫入 " + Named + "。";
        English += " Nothing was written to " + Named + ".";
        break;
    }
  }
  return Chinese + "按 Enter 關閉此視窗。\n" + English + " Press Enter to close this window.\n" +
         (ProgramSaid.empty() ? "" : ProgramSaid + "\n");
}

std::string TargetLine(const TOutputTarget& Target) {
  // With Real empty the typed name stands on both sides, as in "out.sql = out.sql".
  return Target.Typed + " = " + (Target.Real.empty() ? Target.Typed : Target.Real) + "\n";
}

// CommandMain hands this to FailureNotice in place of End.Error when the command was stopped.
std::string StoppedReason() { return "命令被中止 The command was stopped"; }

std::string UsageMessage() {
  return InBothLanguages("用法：command.com /c 命令", "Usage: command.com /c COMMAND");
}

std::string SyntaxErrorMessage() {
  return InBothLanguages("命令的語法不正確。", "The syntax of the command is incorrect.");
}

std::string BadCommandMessage(const std::string& Name) {
  return InBothLanguages("錯誤的命令或檔案名稱：" + Name, "Bad command or file name: " + Name);
}

std::string MissingClientMessage(const std::string& Name) {
  return InBothLanguages(
      "錯誤的命令或檔案名稱：" + Name +
          "。它由 Debian 套件 mariadb-client 或 default-mysql-client 提供，請安裝其中一個。",
      "Bad command or file name: " + Name +
          ". The Debian packages mariadb-client and default-mysql-client provide it: "
          "install one of them.");
}

std::string MissingWindowsClientMessage(const std::string& Name, const std::string& File) {
  return InBothLanguages(
      "錯誤的命令或檔案名稱：" + Name + "。請安裝或複製 Windows 版的 MySQL 或 MariaDB 用戶端，讓 " +
          File + " 存在。",
      "Bad command or file name: " + Name +
          ". Install or copy the MySQL or MariaDB client for Windows so that " + File + " exists.");
}

std::string AccessDeniedMessage(const std::string& Target) {
  return InBothLanguages("存取被拒：" + Target, "Access is denied: " + Target);
}

namespace {

// ">" to a folder, a read-only file or into a folder not writable, with
// what to do about it.
std::string WriteAccessDeniedMessage(const std::string& Target) {
  return InBothLanguages(
      "存取被拒：" + Target + "。請取得寫入它所在資料夾的權限，或改以有此權限的使用者執行；" +
          "若它是唯讀檔案，請先取消唯讀。",
      "Access is denied: " + Target +
          ". Get write access to its folder, or run as a user who has it; if it is a read-only "
          "file, make it writable first.");
}

// "<" from a file not there.
std::string FileNotFoundMessage(const std::string& Target) {
  return InBothLanguages("系統找不到指定的檔案：" + Target,
                         "The system cannot find the file specified: " + Target);
}

// ">" into a folder not there.
std::string PathNotFoundMessage(const std::string& Target) {
  return InBothLanguages("系統找不到指定的路徑：" + Target,
                         "The system cannot find the path specified: " + Target);
}

// A full stop is put after Reason in both lines, so Reason should come without one.
std::string CannotOpenMessage(const std::string& Target, const std::string& Reason) {
  return InBothLanguages("無法開啟 " + Target + "：" + Reason + "。",
                         "Cannot open " + Target + ": " + Reason + ".");
}

}  // namespace

std::string OpenFailureMessage(TRedirectionKind Kind, TFileFault Fault, const std::string& Target,
                               const std::string& Reason) {
  switch (Fault) {
    case TFileFault::NotFound:
      // For ">" and ">>" a missing file is no fault in itself, so "not found" is reported as a
      // missing path; only "<" names the file as missing.
      if (Kind == TRedirectionKind::Input)
        return FileNotFoundMessage(Target);
      return PathNotFoundMessage(Target);
    case TFileFault::PathNotFound:
      return PathNotFoundMessage(Target);
    case TFileFault::AccessDenied:
      // Advice on write access and read-only files would mislead someone who only reads, so "<"
      // gets the bare sentence.
      if (Kind == TRedirectionKind::Input)
        return AccessDeniedMessage(Target);
      return WriteAccessDeniedMessage(Target);
    // Reason is used for this fault alone; the others have fixed words and drop it. With no
    // default label, a compiler can warn when a new TFileFault value has no case.
    case TFileFault::Other:
      break;
  }
  return CannotOpenMessage(Target, Reason);
}

std::string CannotSaveMessage(const std::string& Target, const std::string& Reason) {
  return InBothLanguages("無法儲存 " + Target + "：" + Reason + "。",
                         "Cannot save " + Target + ": " + Reason + ".");
}

std::string CannotStartMessage(const std::string& Reason) {
  return InBothLanguages("無法啟動程式：" + Reason + "。",
                         "Cannot start the program: " + Reason + ".");
}

std::string CannotRunMessage(const std::string& Name, const std::string& Reason) {
  return InBothLanguages("無法執行 " + Name + "：" + Reason + "。",
                         "Cannot run " + Name + ": " + Reason + ".");
}

std::string ProgramLineTooLongMessage(const std::string& Name, std::size_t Limit) {
  const std::string Count = std::to_string(Limit);
  return InBothLanguages("無法執行 " + Name +
                             "：它啟動時的命令列（以完整路徑指名程式）超過系統允許的 " + Count +
                             " 個字元。請縮短命令，或把程式放在路徑較短的資料夾。",
                         "Cannot run " + Name +
                             ": the command line it is started with, which names it by its full "
                             "path, is longer than the system allows (" +
                             Count +
                             " characters). Shorten the command, or keep the program in a "
                             "folder with a shorter path.");
}

std::string CannotHandOverPasswordMessage(const std::string& Reason) {
  return InBothLanguages("無法轉交密碼：" + Reason + "。",
                         "Cannot hand over the password: " + Reason + ".");
}

std::string OptionFileNotNamableMessage(const std::string& Name, const std::string& Client) {
  return InBothLanguages(
      "選項檔 " + Name + " 無法寫進把密碼轉交給 " + Client +
          " 的選項檔：它的名稱以空白開頭或結尾、含有換行，或是太長。",
      "The option file " + Name + " cannot be named in the one that hands the password over to " +
          Client +
          ": its name begins or ends with white space, holds a line break or is too "
          "long.");
}

std::string PasswordTooLongMessage(const std::string& Client) {
  return InBothLanguages("密碼太長，無法轉交給 " + Client + "。",
                         "The password is too long to hand over to " + Client + ".");
}

std::string CannotReadOptionFilesMessage(const std::string& Client) {
  return InBothLanguages(Client + " 無法讀取它的選項檔。",
                         Client + " cannot read its option files.");
}

std::string WrittenSoFarText(long long Written, long long Seconds) {
  // A megabyte is a million bytes here, rounded to one decimal: 52345678 gives "52.3" and 49000
  // gives "0.0". The largest long long takes 15 characters, so 32 hold any value with its sign and
  // the closing null.
  char Megabytes[32];
  std::snprintf(Megabytes, sizeof Megabytes, "%.1f", static_cast<double>(Written) / 1e6);
  const std::string Size = std::string(Megabytes) + " MB";
  const std::string Time = std::to_string(Seconds);
  return "已寫入 " + Size + "，" + Time + " 秒 " + Size + " written in " + Time + " s";
}

std::string WaitingForProgramText(const std::string& Program, long long Seconds) {
  const std::string Time = std::to_string(Seconds);
  return "等待 " + Program + " 回應…" + Time + " 秒 Waiting for " + Program + " to respond… " +
         Time + " s";
}

std::string LongWaitHint() {
  // The promise about the earlier file rests on RunParsedCommand, which discards the output when
  // the program ends with a nonzero status.
  return InBothLanguages("關閉此視窗就會停止備份，同名的原有檔案保持不變。",
                         "Closing this window stops the backup and leaves any earlier file as "
                         "it was.");
}

// Stands in as a Reason inside both language lines, so it stays short and without a full stop:
// code 5 gives "error 5".
std::string UnnamedSystemReason(unsigned long Code) { return "error " + std::to_string(Code); }
