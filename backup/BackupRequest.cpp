#include "backup/BackupRequest.h"

#include <optional>
#include <string_view>

#include "system/Error.h"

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

// The first character of Value that its field refuses, or nothing.
std::optional<char> RefusedCharacter(const std::string& Value, bool FormsFileName) {
  for (const char Character : Value) {
    if (WhiteSpace.find(Character) != std::string_view::npos ||
        InterpreterCharacters.find(Character) != std::string_view::npos ||
        (FormsFileName && PathCharacters.find(Character) != std::string_view::npos))
      return Character;
  }
  return std::nullopt;
}

// A field's name in the English line: its caption, which the user sees
// beside it, and what it means.
std::string EnglishFieldName(TBackupField Field) {
  switch (Field) {
    case TBackupField::Host:
      return "主機IP (host)";
    case TBackupField::Account:
      return "帳號 (account)";
    case TBackupField::Password:
      return "密碼 (password)";
    case TBackupField::Database:
      return "資料庫 (database)";
    case TBackupField::DateStamp:
      return "備份日期 (date stamp)";
  }
  return {};
}

struct TCharacterName {
  std::string Chinese;
  std::string English;
};

// White space cannot be seen in a message, and a quotation mark would read
// as the message's own quoting, so these are named in words.
TCharacterName CharacterName(char Character) {
  switch (Character) {
    case ' ':
      return {"空白", "a blank"};
    case '\t':
      return {"定位字元（Tab）", "a tab"};
    case '\r':
      return {"歸位字元（CR）", "a carriage return"};
    case '\n':
      return {"換行字元（LF）", "a line feed"};
    case '\v':
      return {"垂直定位字元", "a vertical tab"};
    case '\f':
      return {"換頁字元", "a form feed"};
    case '\0':
      return {"空字元（NUL）", "a NUL character"};
    case '"':
      return {"雙引號", "a double quotation mark"};
    default:
      return {"「" + std::string(1, Character) + "」",
              "the character " + std::string(1, Character)};
  }
}

// Every visible character the field refuses, as themselves.
std::string RefusedList(bool FormsFileName) {
  std::string List;
  for (const std::string_view Characters :
       {InterpreterCharacters.substr(1), FormsFileName ? PathCharacters : std::string_view()}) {
    for (const char Character : Characters) {
      List += List.empty() ? "" : " ";
      List += Character;
    }
  }
  return List;
}

bool FormsFileName(TBackupField Field) {
  return Field == TBackupField::Database || Field == TBackupField::DateStamp;
}

std::string CharacterMessage(const TBackupRefusal& Refusal) {
  const TCharacterName Name = CharacterName(Refusal.Character);
  const std::string List = RefusedList(FormsFileName(Refusal.Field));
  return "「" + BackupFieldCaption(Refusal.Field) + "」含有不允許的字元：" + Name.Chinese +
         "。這一欄不能含有空白、定位字元等空白字元或雙引號，也不能含有 " + List +
         " 這些字元，請修正後再試一次。\nThe " + EnglishFieldName(Refusal.Field) +
         " field contains " + Name.English +
         ", which is not allowed. This field may not contain blanks, tabs or other white space, "
         "double quotation marks, or any of " +
         List + ". Correct it and try again.";
}

std::string EmptyMessage(TBackupField Field) {
  const std::string Chinese = "「" + BackupFieldCaption(Field) + "」是空白的：";
  const std::string English = "The " + EnglishFieldName(Field) + " field is empty: ";
  switch (Field) {
    case TBackupField::Host:
      return Chinese +
             "備份程式會把下一個字（資料庫名稱）當成主機，備份無法進行。請填入伺服器的位址或名稱"
             "後再試一次。\n" +
             English +
             "the dump utility would take the next word, the database, for the host, and the "
             "backup could not run. Fill in the server's address or name and try again.";
    case TBackupField::Account:
      return Chinese +
             "備份程式會把下一個字（-p 連同密碼）當成帳號送出，備份無法進行。請填入帳號後再試一次"
             "。\n" +
             English +
             "the dump utility would send the next word, -p with the password, as the account, "
             "and the backup could not run. Fill in the account and try again.";
    default:
      return Chinese +
             "備份程式不知道要備份哪一個資料庫，備份無法進行。請填入資料庫的名稱後再試一次"
             "。\n" +
             English +
             "the dump utility would not know which database to back up, and the backup could "
             "not run. Fill in the database's name and try again.";
  }
}

}  // namespace

std::string MakeDateStamp(const TDateTime& Moment) {
  return FormatDateTime(DateStampPattern, Moment);
}

bool CheckBackupRequest(const TBackupRequest& Request, TBackupRefusal* Refusal) {
  struct Examined {
    TBackupField Field;
    const std::string& Value;
  };
  const Examined Fields[] = {
      {TBackupField::Host, Request.Host},           {TBackupField::Account, Request.Account},
      {TBackupField::Password, Request.Password},   {TBackupField::Database, Request.Database},
      {TBackupField::DateStamp, Request.DateStamp},
  };
  for (const Examined& Each : Fields) {
    if (const std::optional<char> Character =
            RefusedCharacter(Each.Value, FormsFileName(Each.Field)))
      return Fail(Refusal,
                  TBackupRefusal{Each.Field, TBackupRefusalReason::RefusedCharacter, *Character});
    if (Each.Value.empty() && Each.Field != TBackupField::Password &&
        Each.Field != TBackupField::DateStamp)
      return Fail(Refusal, TBackupRefusal{Each.Field, TBackupRefusalReason::Empty});
    if (Each.Field == TBackupField::Database && Each.Value.starts_with('-'))
      return Fail(Refusal,
                  TBackupRefusal{Each.Field, TBackupRefusalReason::DatabaseStartsWithDash});
  }
  return true;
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
  switch (Refusal.Reason) {
    case TBackupRefusalReason::RefusedCharacter:
      return CharacterMessage(Refusal);
    case TBackupRefusalReason::Empty:
      return EmptyMessage(Refusal.Field);
    case TBackupRefusalReason::DatabaseStartsWithDash:
      return "「" + BackupFieldCaption(Refusal.Field) +
             "」不能以「-」開頭，否則備份程式會把它當成選項，請修正後再試一次。\nThe " +
             EnglishFieldName(Refusal.Field) +
             " field may not start with -, or the dump utility would read it as an option. "
             "Correct it and try again.";
  }
  return {};
}

std::string BuildDumpFileName(const TBackupRequest& Request, const std::string& Extension) {
  return DumpFolder + Request.Database + Request.DateStamp + Extension;
}

namespace {

// Prefix and the dump command, in one buffer sized first: a string that
// grows leaves what it held, the password too, behind in freed memory.
std::string ComposeDumpCommand(std::string_view Prefix, const TBackupRequest& Request,
                               const std::string& Extension, bool MaskPassword) {
  const std::string Mask =
      MaskPassword ? std::string(CharacterCount(Request.Password), '*') : std::string();
  const std::string File = BuildDumpFileName(Request, Extension);
  const std::string_view Pieces[] = {
      Prefix,
      DumpToolPath,
      DumpOptions,
      " -u ",
      Request.Account,
      " -p",
      MaskPassword ? std::string_view(Mask) : std::string_view(Request.Password),
      " -h ",
      Request.Host,
      " ",
      Request.Database,
      " > ",
      File};
  std::size_t Size = 0;
  for (const std::string_view Piece : Pieces)
    Size += Piece.size();
  std::string Command;
  Command.reserve(Size);
  for (const std::string_view Piece : Pieces)
    Command.append(Piece);
  return Command;
}

}  // namespace

std::string BuildDumpCommand(const TBackupRequest& Request, const std::string& Extension,
                             bool MaskPassword) {
  return ComposeDumpCommand({}, Request, Extension, MaskPassword);
}

std::string BuildPreviewText(const TBackupRequest& Request) {
  return BuildDumpCommand(Request, PreviewExtension, true);
}

std::string BuildLaunchParameters(const TBackupRequest& Request) {
  return ComposeDumpCommand(InterpreterSwitch, Request, LaunchExtension, false);
}
