#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "backup/BackupRequest.h"
#include "forms/layout/LayoutParser.h"

// For readable failures; found by argument lookup, so outside the namespace.
void PrintTo(const TBackupRefusal& Refusal, std::ostream* Out) {
  *Out << BackupFieldCaption(Refusal.Field) << " refused, reason "
       << static_cast<int>(Refusal.Reason) << ", character " << static_cast<int>(Refusal.Character);
}

namespace {

TBackupRefusal ForCharacter(TBackupField Field, char Character) {
  return {Field, TBackupRefusalReason::RefusedCharacter, Character};
}

TBackupRefusal ForEmpty(TBackupField Field) { return {Field, TBackupRefusalReason::Empty}; }

// The refusal, or nothing when the request passes.
std::optional<TBackupRefusal> RefusalOf(const TBackupRequest& Request) {
  TBackupRefusal Refusal{};
  if (CheckBackupRequest(Request, &Refusal))
    return std::nullopt;
  return Refusal;
}

TBackupRequest Valid() { return {"dbhost", "backup", "secret", "shop", "20040305"}; }

std::string& FieldOf(TBackupRequest& Request, TBackupField Field) {
  switch (Field) {
    case TBackupField::Host:
      return Request.Host;
    case TBackupField::Account:
      return Request.Account;
    case TBackupField::Password:
      return Request.Password;
    case TBackupField::Database:
      return Request.Database;
    case TBackupField::DateStamp:
      return Request.DateStamp;
  }
  return Request.Host;
}

const TBackupField AllFields[] = {TBackupField::Host, TBackupField::Account, TBackupField::Password,
                                  TBackupField::Database, TBackupField::DateStamp};

// Characters refused wherever they appear: they end or split the command,
// or the command interpreter acts on them.
const std::vector<std::pair<const char*, std::string>> RefusedEverywhere = {
    {"space", " "},
    {"tab", "\t"},
    {"carriage return", "\r"},
    {"line feed", "\n"},
    {"vertical tab", "\v"},
    {"form feed", "\f"},
    {"NUL", std::string(1, '\0')},
    {"double quote", "\""},
    {"less than", "<"},
    {"greater than", ">"},
    {"pipe", "|"},
    {"ampersand", "&"},
    {"caret", "^"},
    {"percent", "%"},
};

// Characters that only the two fields forming the file name refuse.
const std::vector<std::pair<const char*, std::string>> FileNameOnly = {
    {"backslash", "\\"}, {"slash", "/"}, {"colon", ":"}};

bool FormsFileName(TBackupField Field) {
  return Field == TBackupField::Database || Field == TBackupField::DateStamp;
}

TEST(CheckBackupRequest, AcceptsPlainValuesAndAnEmptyPasswordOrStamp) {
  EXPECT_EQ(RefusalOf(Valid()), std::nullopt);
  EXPECT_EQ(RefusalOf({"dbhost", "backup", "", "shop", ""}), std::nullopt);
  // Everything the help text and ordinary names use passes.
  EXPECT_EQ(RefusalOf({"192.168.1.10", "Backup_User", "p@ss!w0rd'#$()*;=?[]{}~", "shop-2004.old",
                       "2004-03"}),
            std::nullopt);
  EXPECT_EQ(RefusalOf({"資料庫主機", "使用者", "密碼", "商店", "二〇〇四"}), std::nullopt);
}

TEST(CheckBackupRequest, RefusesEachInterpreterCharacterInEachField) {
  for (const TBackupField Field : AllFields) {
    for (const auto& [Name, Character] : RefusedEverywhere) {
      for (const std::string& Value : {Character, "a" + Character + "b"}) {
        SCOPED_TRACE(BackupFieldCaption(Field) + " with " + Name + " in '" + Value + "'");
        TBackupRequest Request = Valid();
        FieldOf(Request, Field) = Value;
        EXPECT_EQ(RefusalOf(Request), ForCharacter(Field, Character[0]));
      }
    }
  }
}

TEST(CheckBackupRequest, RefusesPathCharactersOnlyInFileNameFields) {
  for (const TBackupField Field : AllFields) {
    for (const auto& [Name, Character] : FileNameOnly) {
      SCOPED_TRACE(BackupFieldCaption(Field) + " with " + Name);
      TBackupRequest Request = Valid();
      FieldOf(Request, Field) = "x" + Character + "y";
      const std::optional<TBackupRefusal> Expected =
          FormsFileName(Field) ? std::optional(ForCharacter(Field, Character[0])) : std::nullopt;
      EXPECT_EQ(RefusalOf(Request), Expected);
    }
  }
}

TEST(CheckBackupRequest, RefusesLeadingAndTrailingSpacesRatherThanTrimming) {
  for (const TBackupField Field : AllFields) {
    for (const std::string Value : {" shop", "shop ", "\tshop", "shop\r\n"}) {
      SCOPED_TRACE(BackupFieldCaption(Field) + " '" + Value + "'");
      TBackupRequest Request = Valid();
      FieldOf(Request, Field) = Value;
      const char First = Value[Value.find_first_of(" \t\r")];
      EXPECT_EQ(RefusalOf(Request), ForCharacter(Field, First));
    }
  }
}

TEST(CheckBackupRequest, ReportsTheFirstRefusedFieldInHostToStampOrder) {
  const TBackupRequest AllBad{"a b", "a b", "a b", "a b", "a b"};
  EXPECT_EQ(RefusalOf(AllBad), ForCharacter(TBackupField::Host, ' '));
  EXPECT_EQ(RefusalOf({"ok", "ok", "a|b", "a/b", "a b"}),
            ForCharacter(TBackupField::Password, '|'));
  EXPECT_EQ(RefusalOf({"ok", "ok", "ok", "ok", "2004/03/05"}),
            ForCharacter(TBackupField::DateStamp, '/'));
  // The host may carry a backslash; the database behind it may not.
  EXPECT_EQ(RefusalOf({"srv\\inst", "ok", "ok", "a\\b", "1"}),
            ForCharacter(TBackupField::Database, '\\'));
  // Within a value, the first refused character is the one named.
  EXPECT_EQ(RefusalOf({"ok", "ok", "ok", "a:b c", "1"}), ForCharacter(TBackupField::Database, ':'));
  // An empty field is reported in its turn, after an earlier refused one.
  EXPECT_EQ(RefusalOf({"ok", "", "a|b", "", "1"}), ForEmpty(TBackupField::Account));
  EXPECT_EQ(RefusalOf({"ok", "a b", "ok", "", "1"}), ForCharacter(TBackupField::Account, ' '));
}

// Values free of refused characters that the dump utility would still
// misread: an empty host or account makes it take the next word as the
// value, an empty database leaves it nothing to dump, a database starting
// with "-" is taken as an option. An empty password is asked for in the
// utility's window, an empty stamp only shortens the file's name.
TEST(CheckBackupRequest, RefusesWordsTheDumpUtilityWouldMisread) {
  struct TCase {
    const char* Name;
    TBackupRequest Request;
    std::optional<TBackupRefusal> Expected;
  };
  const TBackupRefusal Dash{TBackupField::Database, TBackupRefusalReason::DatabaseStartsWithDash};
  const std::vector<TCase> Cases = {
      {"empty host", {"", "a", "pw", "shop", "1"}, ForEmpty(TBackupField::Host)},
      {"empty account", {"h", "", "", "shop", "1"}, ForEmpty(TBackupField::Account)},
      {"empty account with a password",
       {"h", "", "pw", "shop", "1"},
       ForEmpty(TBackupField::Account)},
      {"empty database", {"h", "a", "pw", "", "1"}, ForEmpty(TBackupField::Database)},
      {"every field empty", {"", "", "", "", ""}, ForEmpty(TBackupField::Host)},
      {"every field empty but the stamp",
       {"", "", "", "", "20261222"},
       ForEmpty(TBackupField::Host)},
      {"empty password", {"h", "a", "", "shop", "1"}, std::nullopt},
      {"empty stamp", {"h", "a", "pw", "shop", ""}, std::nullopt},
      {"empty account before a password with a space",
       {"h", "", "p w", "shop", "1"},
       ForEmpty(TBackupField::Account)},
      {"host with a space before an empty account",
       {"a b", "", "pw", "shop", "1"},
       ForCharacter(TBackupField::Host, ' ')},
      {"database of a dash alone", {"h", "a", "pw", "-", "1"}, Dash},
      {"database starting with a dash", {"h", "a", "pw", "-x", "1"}, Dash},
      {"database that names a result file", {"h", "a", "pw", "-rnotes.txt", "1"}, Dash},
      {"database asking for help", {"h", "a", "pw", "-?", "1"}, Dash},
      {"database of two dashes", {"h", "a", "pw", "--", "1"}, Dash},
      {"database with a dash inside", {"h", "a", "pw", "a-b", "1"}, std::nullopt},
      {"database ending in a dash", {"h", "a", "pw", "x-", "1"}, std::nullopt},
      {"database with a dash and a space names the character",
       {"h", "a", "pw", "-a b", "1"},
       ForCharacter(TBackupField::Database, ' ')},
      {"empty account before a dashed database",
       {"h", "", "pw", "-x", "1"},
       ForEmpty(TBackupField::Account)},
      {"host starting with a dash", {"-x", "a", "pw", "shop", "1"}, std::nullopt},
      {"account starting with a dash", {"h", "-x", "pw", "shop", "1"}, std::nullopt},
      {"password starting with a dash", {"h", "a", "-x", "shop", "1"}, std::nullopt},
      {"stamp starting with a dash", {"h", "a", "pw", "shop", "-1"}, std::nullopt},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(RefusalOf(Case.Request), Case.Expected);
  }
}

const TLayoutObject* FindObject(const TLayoutObject& Object, const std::string& Name) {
  if (Object.Name == Name)
    return &Object;
  for (const TLayoutObject& Child : Object.Children) {
    if (const TLayoutObject* Found = FindObject(Child, Name))
      return Found;
  }
  return nullptr;
}

const TLayoutValue* FindValue(const TLayoutObject& Object, const std::string& Property) {
  for (const TLayoutProperty& Each : Object.Properties) {
    if (Each.Name == Property)
      return &Each.Value;
  }
  return nullptr;
}

int IntegerOf(const TLayoutObject& Object, const std::string& Property) {
  const TLayoutValue* Value = FindValue(Object, Property);
  EXPECT_TRUE(Value && Value->Kind == TLayoutValue::TKind::Integer)
      << Object.Name << "." << Property;
  return Value ? Value->Integer : 0;
}

std::string CaptionOf(const TLayoutObject& Object) {
  const TLayoutValue* Value = FindValue(Object, "Caption");
  return Value && Value->Kind == TLayoutValue::TKind::String ? Value->Text : "<no caption>";
}

// The captions come from the window the user reads them in: the program's
// stored layout, read with the program's own layout reader.
TEST(BackupFieldCaption, IsTheCaptionBesideTheFieldInTheStoredLayout) {
  std::ifstream File(STORED_LAYOUT_PATH, std::ios::binary);
  ASSERT_TRUE(File) << STORED_LAYOUT_PATH;
  const std::string Text{std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
  const TLayoutParseResult Parsed = ParseLayout(Text);
  const auto* Form = std::get_if<TLayoutObject>(&Parsed);
  ASSERT_NE(Form, nullptr) << std::get<TLayoutError>(Parsed).Text();

  struct TCase {
    TBackupField Field;
    const char* Edit;  // the edit the window reads the field from
    const char* Label;
  };
  const std::vector<TCase> Cases = {
      {TBackupField::Host, "Edit1", "Label5"},      {TBackupField::Account, "Edit2", "Label6"},
      {TBackupField::Password, "Edit3", "Label7"},  {TBackupField::Database, "Edit4", "Label8"},
      {TBackupField::DateStamp, "Edit5", "Label9"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Edit) + " and " + Case.Label);
    const TLayoutObject* Edit = FindObject(*Form, Case.Edit);
    const TLayoutObject* Label = FindObject(*Form, Case.Label);
    ASSERT_NE(Edit, nullptr);
    ASSERT_NE(Label, nullptr);
    // The label is the one on the edit's row, to its left.
    const int Row = IntegerOf(*Label, "Top") - IntegerOf(*Edit, "Top");
    EXPECT_TRUE(Row >= 0 && Row < IntegerOf(*Edit, "Height")) << Row;
    EXPECT_LE(IntegerOf(*Label, "Left") + IntegerOf(*Label, "Width"), IntegerOf(*Edit, "Left"));
    EXPECT_EQ(BackupFieldCaption(Case.Field), CaptionOf(*Label));
    // And it names the edit, for screen readers.
    const TLayoutValue* Named = FindValue(*Label, "FocusControl");
    ASSERT_TRUE(Named && Named->Kind == TLayoutValue::TKind::Identifier);
    EXPECT_EQ(Named->Text, Case.Edit);
  }
}

// What a field that cannot contain a character says, after the character:
// every character it refuses, the visible ones as themselves.
const std::string Ordinary =
    "。這一欄不能含有空白、定位字元等空白字元或雙引號，也不能含有 < > | & ^ % 這些字元，"
    "請修正後再試一次。\n";
const std::string OrdinaryEnglish =
    ", which is not allowed. This field may not contain blanks, tabs or other white space, "
    "double quotation marks, or any of < > | & ^ %. Correct it and try again.";
const std::string FileName =
    "。這一欄不能含有空白、定位字元等空白字元或雙引號，也不能含有 < > | & ^ % \\ / : "
    "這些字元，請修正後再試一次。\n";
const std::string FileNameEnglish =
    ", which is not allowed. This field may not contain blanks, tabs or other white space, "
    "double quotation marks, or any of < > | & ^ % \\ / :. Correct it and try again.";

TEST(BackupRefusalMessage, NamesTheFieldAndWhatItRefusedInBothLanguages) {
  struct TCase {
    const char* Name;
    TBackupRefusal Refusal;
    std::string Message;
  };
  const std::vector<TCase> Cases = {
      {"a blank in the host", ForCharacter(TBackupField::Host, ' '),
       "「主機IP」含有不允許的字元：空白" + Ordinary + "The 主機IP (host) field contains a blank" +
           OrdinaryEnglish},
      {"a tab in the account", ForCharacter(TBackupField::Account, '\t'),
       "「帳號」含有不允許的字元：定位字元（Tab）" + Ordinary +
           "The 帳號 (account) field contains a tab" + OrdinaryEnglish},
      {"a quotation mark in the password", ForCharacter(TBackupField::Password, '"'),
       "「密碼」含有不允許的字元：雙引號" + Ordinary +
           "The 密碼 (password) field contains a double quotation mark" + OrdinaryEnglish},
      {"a line feed in the host", ForCharacter(TBackupField::Host, '\n'),
       "「主機IP」含有不允許的字元：換行字元（LF）" + Ordinary +
           "The 主機IP (host) field contains a line feed" + OrdinaryEnglish},
      {"a pipe in the account", ForCharacter(TBackupField::Account, '|'),
       "「帳號」含有不允許的字元：「|」" + Ordinary +
           "The 帳號 (account) field contains the character |" + OrdinaryEnglish},
      {"a backslash in the database", ForCharacter(TBackupField::Database, '\\'),
       "「資料庫」含有不允許的字元：「\\」" + FileName +
           "The 資料庫 (database) field contains the character \\" + FileNameEnglish},
      {"a slash in the stamp", ForCharacter(TBackupField::DateStamp, '/'),
       "「備份日期」含有不允許的字元：「/」" + FileName +
           "The 備份日期 (date stamp) field contains the character /" + FileNameEnglish},
      {"a colon in the stamp", ForCharacter(TBackupField::DateStamp, ':'),
       "「備份日期」含有不允許的字元：「:」" + FileName +
           "The 備份日期 (date stamp) field contains the character :" + FileNameEnglish},
      {"an empty host", ForEmpty(TBackupField::Host),
       "「主機IP」是空白的：備份程式會把下一個字（資料庫名稱）當成主機，備份無法進行。"
       "請填入伺服器的位址或名稱後再試一次。\n"
       "The 主機IP (host) field is empty: the dump utility would take the next word, the "
       "database, for the host, and the backup could not run. Fill in the server's address or "
       "name and try again."},
      {"an empty account", ForEmpty(TBackupField::Account),
       "「帳號」是空白的：備份程式會把下一個字（-p 連同密碼）當成帳號送出，備份無法進行。"
       "請填入帳號後再試一次。\n"
       "The 帳號 (account) field is empty: the dump utility would send the next word, -p with "
       "the password, as the account, and the backup could not run. Fill in the account and try "
       "again."},
      {"an empty database", ForEmpty(TBackupField::Database),
       "「資料庫」是空白的：備份程式不知道要備份哪一個資料庫，備份無法進行。"
       "請填入資料庫的名稱後再試一次。\n"
       "The 資料庫 (database) field is empty: the dump utility would not know which database to "
       "back up, and the backup could not run. Fill in the database's name and try again."},
      {"database starting with a dash",
       {TBackupField::Database, TBackupRefusalReason::DatabaseStartsWithDash},
       "「資料庫」不能以「-」開頭，否則備份程式會把它當成選項，請修正後再試一次。\n"
       "The 資料庫 (database) field may not start with -, or the dump utility would read it as "
       "an option. Correct it and try again."},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(BackupRefusalMessage(Case.Refusal), Case.Message);
  }
}

}  // namespace
