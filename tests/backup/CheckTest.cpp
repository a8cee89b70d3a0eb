#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BackupRequest.h"

namespace {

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

TEST(CheckBackupRequest, AcceptsPlainValuesAndEmptyOnes) {
  EXPECT_EQ(CheckBackupRequest(Valid()), std::nullopt);
  EXPECT_EQ(CheckBackupRequest(TBackupRequest{}), std::nullopt);
  // Everything the help text and ordinary names use passes.
  EXPECT_EQ(CheckBackupRequest({"192.168.1.10", "Backup_User", "p@ss!w0rd'#$()*;=?[]{}~",
                                "shop-2004.old", "2004-03"}),
            std::nullopt);
  EXPECT_EQ(CheckBackupRequest({"資料庫主機", "使用者", "密碼", "商店", "二〇〇四"}), std::nullopt);
}

TEST(CheckBackupRequest, RefusesEachInterpreterCharacterInEachField) {
  for (const TBackupField Field : AllFields) {
    for (const auto& [Name, Character] : RefusedEverywhere) {
      for (const std::string& Value : {Character, "a" + Character + "b"}) {
        SCOPED_TRACE(BackupFieldCaption(Field) + " with " + Name + " in '" + Value + "'");
        TBackupRequest Request = Valid();
        FieldOf(Request, Field) = Value;
        EXPECT_EQ(CheckBackupRequest(Request), Field);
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
      const std::optional<TBackupField> Expected =
          FormsFileName(Field) ? std::optional(Field) : std::nullopt;
      EXPECT_EQ(CheckBackupRequest(Request), Expected);
    }
  }
}

TEST(CheckBackupRequest, RefusesLeadingAndTrailingSpacesRatherThanTrimming) {
  for (const TBackupField Field : AllFields) {
    for (const std::string Value : {" shop", "shop ", "\tshop", "shop\r\n"}) {
      SCOPED_TRACE(BackupFieldCaption(Field) + " '" + Value + "'");
      TBackupRequest Request = Valid();
      FieldOf(Request, Field) = Value;
      EXPECT_EQ(CheckBackupRequest(Request), Field);
    }
  }
}

TEST(CheckBackupRequest, ReportsTheFirstRefusedFieldInHostToStampOrder) {
  const TBackupRequest AllBad{"a b", "a b", "a b", "a b", "a b"};
  EXPECT_EQ(CheckBackupRequest(AllBad), TBackupField::Host);
  EXPECT_EQ(CheckBackupRequest({"ok", "ok", "a|b", "a/b", "a b"}), TBackupField::Password);
  EXPECT_EQ(CheckBackupRequest({"ok", "ok", "ok", "ok", "2004/03/05"}), TBackupField::DateStamp);
  // The host may carry a backslash; the database behind it may not.
  EXPECT_EQ(CheckBackupRequest({"srv\\inst", "ok", "ok", "a\\b", "1"}), TBackupField::Database);
}

TEST(BackupFieldCaption, NamesEachFieldAsTheWindowDoes) {
  EXPECT_EQ(BackupFieldCaption(TBackupField::Host), "主機IP");
  EXPECT_EQ(BackupFieldCaption(TBackupField::Account), "帳號");
  EXPECT_EQ(BackupFieldCaption(TBackupField::Password), "密碼");
  EXPECT_EQ(BackupFieldCaption(TBackupField::Database), "資料庫");
  EXPECT_EQ(BackupFieldCaption(TBackupField::DateStamp), "備份日期");
}

}  // namespace
