#include "backup/BackupRequest.h"

#include <string_view>

namespace {

// Every character that ends or splits a command line: space, tab, CR, LF,
// vertical tab and form feed. NUL ends the text handed to the launch call.
constexpr std::string_view WhiteSpace{" \t\r\n\v\f\0", 7};

// Characters the command interpreter acts on: quoting, redirection, pipes,
// command chaining, escaping and variable expansion.
constexpr std::string_view InterpreterCharacters = "\"<>|&^%";

// Characters that would make the dump file's name reach another folder or
// drive.
constexpr std::string_view PathCharacters = "\\/:";

bool ContainsAnyOf(const std::string& Value, std::string_view Refused) {
  return Value.find_first_of(Refused) != std::string::npos;
}

// The text is UTF-8 here: one character is a lead byte and its
// continuation bytes, so a typed character gives one asterisk.
std::size_t CharacterCount(const std::string& Text) {
  std::size_t Count = 0;
  for (const char Byte : Text) {
    if ((static_cast<unsigned char>(Byte) & 0xC0) != 0x80)
      ++Count;
  }
  return Count;
}

bool IsRefused(const std::string& Value, bool FormsFileName) {
  return ContainsAnyOf(Value, WhiteSpace) || ContainsAnyOf(Value, InterpreterCharacters) ||
         (FormsFileName && ContainsAnyOf(Value, PathCharacters));
}

}  // namespace

std::string MakeDateStamp(const TDateTime& Moment) {
  return FormatDateTime(DateStampPattern, Moment);
}

std::optional<TBackupRefusal> CheckBackupRequest(const TBackupRequest& Request) {
  struct Examined {
    TBackupField Field;
    const std::string& Value;
    bool FormsFileName;
  };
  const Examined Fields[] = {
      {TBackupField::Host, Request.Host, false},
      {TBackupField::Account, Request.Account, false},
      {TBackupField::Password, Request.Password, false},
      {TBackupField::Database, Request.Database, true},
      {TBackupField::DateStamp, Request.DateStamp, true},
  };
  for (const Examined& Each : Fields) {
    if (IsRefused(Each.Value, Each.FormsFileName))
      return TBackupRefusal{Each.Field, TBackupRefusalReason::RefusedCharacter};
    if (Each.Field == TBackupField::Account && Each.Value.empty() && !Request.Password.empty())
      return TBackupRefusal{Each.Field, TBackupRefusalReason::PasswordWithoutAccount};
    if (Each.Field == TBackupField::Database && Each.Value.starts_with('-'))
      return TBackupRefusal{Each.Field, TBackupRefusalReason::DatabaseStartsWithDash};
  }
  return std::nullopt;
}

std::string BackupFieldCaption(TBackupField Field) {
  switch (Field) {
    case TBackupField::Host:
      return "主機IP";
    case TBackupField::Account:
      return "帳號";
    case TBackupField::Password:
      return "密碼";
    case TBackupField::Database:
      return "資料庫";
    case TBackupField::DateStamp:
      return "備份日期";
  }
  return {};
}

std::string BackupRefusalMessage(const TBackupRefusal& Refusal) {
  const std::string Field = "「" + BackupFieldCaption(Refusal.Field) + "」";
  switch (Refusal.Reason) {
    case TBackupRefusalReason::RefusedCharacter:
      return Field + "含有不允許的字元（空白、引號或 < > | & ^ % 等），請修正後再試一次。";
    case TBackupRefusalReason::PasswordWithoutAccount:
      return "已填入「" + BackupFieldCaption(TBackupField::Password) + "」時" + Field +
             "不能空白，否則密碼會被當成帳號送出，請填入帳號後再試一次。";
    case TBackupRefusalReason::DatabaseStartsWithDash:
      return Field + "不能以「-」開頭，否則備份程式會把它當成選項，請修正後再試一次。";
  }
  return {};
}

std::string BuildDumpFileName(const TBackupRequest& Request, const std::string& Extension) {
  return DumpFolder + Request.Database + Request.DateStamp + Extension;
}

std::string BuildDumpCommand(const TBackupRequest& Request, const std::string& Extension,
                             bool MaskPassword) {
  const std::string Password =
      MaskPassword ? std::string(CharacterCount(Request.Password), '*') : Request.Password;
  return DumpToolPath + DumpOptions + " -u " + Request.Account + " -p" + Password + " -h " +
         Request.Host + " " + Request.Database + " > " + BuildDumpFileName(Request, Extension);
}

std::string BuildPreviewText(const TBackupRequest& Request) {
  return BuildDumpCommand(Request, PreviewExtension, true);
}

std::string BuildLaunchParameters(const TBackupRequest& Request) {
  return InterpreterSwitch + BuildDumpCommand(Request, LaunchExtension, false);
}
