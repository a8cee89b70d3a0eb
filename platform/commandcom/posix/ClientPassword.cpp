#include "commandcom/posix/ClientPassword.h"

#include <algorithm>
#include <string_view>

namespace {

// mariadb-dump 10.11's options, as its --help lists them. Only whether an
// option requires a value matters here: such an option given without one
// takes the next word. An optional value ("[=name]") never comes from the
// next word, so those options stand with the ones that take none.
//
// Letters: "h", "P", "r", "S", "T", "u" and "w" require a value; "#" and
// "p" take an optional one, which is the rest of their word.
constexpr std::string_view LettersWithoutValue = "?ABCEFHKNQRVXYacdefilnqtvxy";
constexpr std::string_view LettersWithOptionalValue = "#p";

// Shown with "=name" or "=#".
constexpr std::string_view LongOptionsWithValue =
    "as-of character-sets-dir compatible default-auth default-character-set "
    "fields-enclosed-by fields-escaped-by fields-optionally-enclosed-by "
    "fields-terminated-by host ignore-database ignore-table ignore-table-data "
    "lines-terminated-by log-error max-allowed-packet max-statement-time net-buffer-length "
    "plugin-dir port protocol result-file socket ssl-ca ssl-capath ssl-cert ssl-cipher "
    "ssl-crl ssl-crlpath ssl-key system tab tls-version user where";

// Shown without a value, or with "[=...]": "debug", "dump-slave",
// "master-data" and "password".
constexpr std::string_view LongOptionsWithoutValue =
    "add-drop-database add-drop-table add-drop-trigger add-locks all-databases "
    "all-tablespaces allow-keywords apply-slave-statements comments compact "
    "complete-insert compress copy-s3-tables create-options databases debug debug-check "
    "debug-info delayed-insert delete-master-logs disable-keys dump-date dump-history "
    "dump-slave events extended-insert flush-logs flush-privileges force galera-info gtid "
    "header help hex-blob include-master-host-port insert-ignore lock-all-tables "
    "lock-tables log-queries master-data no-autocommit no-create-db no-create-info no-data "
    "no-data-med no-set-names no-tablespaces opt order-by-primary order-by-size password "
    "quick quote-names replace routines set-charset single-transaction skip-opt ssl "
    "ssl-verify-server-cert tables triggers tz-utc verbose version xml";

// May stand before any long name; "--skip-user" is odd but accepted.
constexpr std::string_view LongNamePrefixes[] = {"loose-", "maximum-", "skip-", "disable-",
                                                 "enable-"};

struct TLongOption {
  std::string_view Name;
  bool RequiresValue = false;
};

// Long names compare without regard to case, "_" standing for "-".
char Folded(char c) {
  if (c == '_')
    return '-';
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether Typed, folded, begins Name (a table entry, folded already).
bool Begins(std::string_view Typed, std::string_view Name) {
  if (Typed.size() > Name.size())
    return false;
  for (std::size_t i = 0; i < Typed.size(); ++i) {
    if (Folded(Typed[i]) != Name[i])
      return false;
  }
  return true;
}

// The option Name is, exactly or as the beginning of one option's name;
// nothing when it names none or could be several.
[[nodiscard]] std::optional<TLongOption> FindLongOption(std::string_view Name) {
  std::optional<TLongOption> Found;
  int Candidates = 0;
  // True on an exact match, which wins over beginnings of longer names.
  auto LookIn = [&](std::string_view Options, bool RequiresValue) {
    while (!Options.empty()) {
      const std::size_t Blank = std::min(Options.find(' '), Options.size());
      const std::string_view Option = Options.substr(0, Blank);
      Options.remove_prefix(std::min(Blank + 1, Options.size()));
      if (!Begins(Name, Option))
        continue;
      Found = TLongOption{Option, RequiresValue};
      ++Candidates;
      if (Name.size() == Option.size())
        return true;
    }
    return false;
  };
  if (LookIn(LongOptionsWithValue, true) || LookIn(LongOptionsWithoutValue, false))
    return Found;
  if (Candidates != 1)
    return std::nullopt;
  return Found;
}

// The option a long name stands for, its prefixes looked through.
[[nodiscard]] std::optional<TLongOption> ResolveLongName(std::string_view Name) {
  if (Name.empty())
    return std::nullopt;
  if (std::optional<TLongOption> Option = FindLongOption(Name))
    return Option;
  for (std::string_view Prefix : LongNamePrefixes) {
    if (Name.size() > Prefix.size() && Begins(Name.substr(0, Prefix.size()), Prefix)) {
      if (std::optional<TLongOption> Option = ResolveLongName(Name.substr(Prefix.size())))
        return Option;
    }
  }
  return std::nullopt;
}

enum class TLetterValue { None, Optional, Required };

// Letters the client refuses count as requiring a value (see the header).
TLetterValue LetterValue(char Letter) {
  if (LettersWithoutValue.find(Letter) != std::string_view::npos)
    return TLetterValue::None;
  if (LettersWithOptionalValue.find(Letter) != std::string_view::npos)
    return TLetterValue::Optional;
  return TLetterValue::Required;
}

enum class TPasswordForm { WithValue, Bare, Long };

struct TPasswordOption {
  std::size_t Word;
  TPasswordForm Form;
  std::size_t Letter = 0;  // where "p" stands in a short form, 0 in a long one
};

// The password options among Words, in order, read as the client reads
// them.
std::vector<TPasswordOption> FindPasswordOptions(const std::vector<std::string>& Words,
                                                 std::size_t First) {
  std::vector<TPasswordOption> Found;
  bool ValueNext = false;
  for (std::size_t i = First; i < Words.size(); ++i) {
    const std::string_view Word = Words[i];
    if (ValueNext) {
      ValueNext = false;
      continue;
    }
    if (Word == "--")
      break;
    if (Word.size() < 2 || Word[0] != '-')
      continue;  // not an option: the client reads options after these too
    if (Word[1] == '-') {
      const std::size_t Equals = Word.find('=');
      const std::optional<TLongOption> Option = ResolveLongName(Word.substr(2, Equals - 2));
      if (Option && Option->Name == "password")
        Found.push_back({i, TPasswordForm::Long});
      ValueNext = Equals == std::string_view::npos && (!Option || Option->RequiresValue);
      continue;
    }
    for (std::size_t Pos = 1; Pos < Word.size(); ++Pos) {
      const bool Last = Pos + 1 == Word.size();
      if (Word[Pos] == 'p') {
        Found.push_back({i, Last ? TPasswordForm::Bare : TPasswordForm::WithValue, Pos});
        break;
      }
      const TLetterValue Value = LetterValue(Word[Pos]);
      if (Value == TLetterValue::None)
        continue;
      // The rest of the word is the value; with nothing left, a required
      // value is the next word.
      ValueNext = Last && Value == TLetterValue::Required;
      break;
    }
  }
  return Found;
}

}  // namespace

TClientWords TakeClientPassword(const std::vector<std::string>& Words) {
  const TOptionFileWords Chosen = ReadOptionFileWords(Words);
  const std::vector<TPasswordOption> Found = FindPasswordOptions(Words, Chosen.End);
  const bool HandOver = !Found.empty() && Found.back().Form == TPasswordForm::WithValue;
  if (Found.empty())
    return {Words, std::nullopt, Chosen};

  // How much of each word stays. A handed-over password comes first, so
  // every password option before the last goes: any would override it.
  // Otherwise only the values go, none of which counts.
  std::vector<std::size_t> Kept(Words.size(), std::string::npos);
  for (const TPasswordOption& Option : Found) {
    if (HandOver || Option.Form == TPasswordForm::WithValue)
      Kept[Option.Word] = Option.Letter > 1 ? Option.Letter : 0;  // the letters before "p"
  }
  // The option file names the files that these words name.
  if (HandOver) {
    for (std::size_t i = 1; i < Chosen.End; ++i) {
      const std::string_view Word = Words[i];
      if (Word == "--no-defaults" || Word.starts_with("--defaults-file=") ||
          Word.starts_with("--defaults-extra-file="))
        Kept[i] = 0;
    }
  }
  TClientWords Result{{}, std::nullopt, Chosen};
  for (std::size_t i = 0; i < Words.size(); ++i) {
    if (Kept[i] != 0)
      Result.Words.push_back(Words[i].substr(0, Kept[i]));
  }
  if (HandOver)
    Result.Password = Words[Found.back().Word].substr(Found.back().Letter + 1);
  return Result;
}

std::optional<TSecretText> ClientPasswordLines(const std::string& Password) {
  constexpr std::string_view Group = "[client]\n";
  constexpr std::string_view Start = "password=\"";
  // Room for every character escaped: the text never moves as it grows.
  TSecretText Lines(Group.size() + Start.size() + 2 * Password.size() + 2);
  Lines.Append(Group);
  Lines.Append(Start);
  for (char c : Password) {
    switch (c) {
      case '\0':
        return std::nullopt;
      case '\\':
      case '"':
        Lines.Append('\\');
        Lines.Append(c);
        break;
      case '\t':
        Lines.Append("\\t");
        break;
      case '\r':
        Lines.Append("\\r");
        break;
      case '\n':
        Lines.Append("\\n");
        break;
      default:
        Lines.Append(c);
    }
  }
  Lines.Append('"');
  if (Lines.Size() - Group.size() > MaxOptionFileLine)
    return std::nullopt;
  Lines.Append('\n');
  return Lines;
}
