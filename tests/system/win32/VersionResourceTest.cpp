// dbbackup.exe and command.com carry the project's version, name and
// licence where Explorer's Properties read them: the strings of the
// resource's English and Traditional Chinese blocks (those its translation
// list names) and its numbers, read back from the programs beside this
// test.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "system/win32/WideText.h"

namespace {

// The full path of a file in the folder of the running test, so the result does not depend on the
// current directory.
std::wstring BesideThisProgram(const std::string& Name) {
  std::wstring Path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD Length = GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
    // A path that does not fit is cut and the returned length equals the buffer's size, so only a
    // smaller length means the whole path came. Otherwise the buffer doubles, from 260 to 520 and
    // on.
    if (Length < Path.size()) {
      Path.resize(Length);
      break;
    }
    Path.resize(Path.size() * 2);
  }
  // The separator is kept by the + 1. With no separator, npos + 1 wraps to 0 and the name stands
  // alone.
  return Path.substr(0, Path.find_last_of(L"\\/") + 1) + WideFromUtf8(Name);
}

// The file's version resource, empty when it has none.
std::vector<char> VersionInfoOf(const std::wstring& Path) {
  DWORD Ignored = 0;
  const DWORD Size = GetFileVersionInfoSizeW(Path.c_str(), &Ignored);
  std::vector<char> Info(Size);
  // A size of 0 means there is no resource to read. A failed read also ends up empty, so callers
  // have one condition to check.
  if (Size == 0 || !GetFileVersionInfoW(Path.c_str(), 0, Size, Info.data()))
    Info.clear();
  return Info;
}

// One string of one block, or nothing when the block or the name is missing. Block is the language
// and code page in hexadecimal, such as 040904B0 for 0409 and 1200.
std::optional<std::string> StringOf(const std::vector<char>& Info, const char* Block,
                                    const std::string& Name) {
  const std::wstring Key = WideFromUtf8(std::string("\\StringFileInfo\\") + Block + "\\" + Name);
  void* Value = nullptr;
  UINT Length = 0;
  if (!VerQueryValueW(Info.data(), Key.c_str(), &Value, &Length) || !Value)
    return std::nullopt;
  // Value points into Info, so the text is copied out while Info is alive. It is read up to its
  // null.
  return Utf8FromWide(static_cast<const wchar_t*>(Value));
}

// The translation list as "language/code page" pairs, e.g. "0409/1200".
std::vector<std::string> TranslationsOf(const std::vector<char>& Info) {
  // Laid out as the resource stores each pair: two 16-bit words, language first.
  struct TTranslation {
    WORD Language;
    WORD CodePage;
  };
  void* Value = nullptr;
  UINT Length = 0;
  std::vector<std::string> Translations;
  if (!VerQueryValueW(Info.data(), L"\\VarFileInfo\\Translation", &Value, &Length))
    return Translations;
  const auto* Each = static_cast<const TTranslation*>(Value);
  // Length is in bytes here: two translations take 8 bytes, and 8 / 4 gives two passes.
  for (UINT i = 0; i < Length / sizeof(TTranslation); ++i) {
    char Text[16];
    // The language is printed in hexadecimal and the code page in decimal, so 0x0409 and 1200 give
    // "0409/1200".
    std::snprintf(Text, sizeof Text, "%04X/%u", Each[i].Language, Each[i].CodePage);
    Translations.emplace_back(Text);
  }
  return Translations;
}

// "0.1" as Windows' four numbers, "0.1.0.0".
std::string FourNumbers(std::string Version) {
  // The dots are counted once, before any are added: "0.1" has one, so two rounds append ".0"
  // twice. A version with three dots stays as it is.
  for (int Dots = static_cast<int>(std::count(Version.begin(), Version.end(), '.')); Dots < 3;
       ++Dots)
    Version += ".0";
  return Version;
}

std::string NumbersOf(DWORD High, DWORD Low) {
  return std::to_string(HIWORD(High)) + "." + std::to_string(LOWORD(High)) + "." +
         std::to_string(HIWORD(Low)) + "." + std::to_string(LOWORD(Low));
}

// What differs between the programs. File is both the name to open and the OriginalFilename
// expected inside.
struct TProgramCase {
  const char* File;
  const char* Description;
  const char* ChineseDescription;
  const char* InternalName;
};

}  // namespace

TEST(VersionResource, EachProgramCarriesTheProjectsVersionAndLicence) {
  const std::vector<TProgramCase> Cases = {
      {"dbbackup.exe", "MySQL database backup", "MySQL 資料庫備份", "dbbackup"},
      {"command.com", "dbbackup's command interpreter", "dbbackup 的命令直譯器", "command"},
  };
  for (const TProgramCase& Case : Cases) {
    SCOPED_TRACE(Case.File);
    const std::vector<char> Info = VersionInfoOf(BesideThisProgram(Case.File));
    // Stops the test here, since the queries below need a resource to search.
    ASSERT_FALSE(Info.empty()) << "no version resource";
    EXPECT_EQ(TranslationsOf(Info), (std::vector<std::string>{"0409/1200", "0404/1200"}));

    // The blocks differ in the description alone: the licence is in its own words.
    const std::map<std::string, std::string> Descriptions = {{"040904B0", Case.Description},
                                                             {"040404B0", Case.ChineseDescription}};
    for (const auto& [Block, Description] : Descriptions) {
      SCOPED_TRACE(Block);
      const std::map<std::string, std::string> Expected = {
          {"CompanyName", "the dbbackup maintainers"},
          {"FileDescription", Description},
          {"FileVersion", DBBACKUP_VERSION},
          {"InternalName", Case.InternalName},
          {"LegalCopyright", "Copyright (c) 2026 the dbbackup maintainers; MIT License"},
          {"OriginalFilename", Case.File},
          {"ProductName", "dbbackup"},
          {"ProductVersion", DBBACKUP_VERSION},
      };
      // Gathered under the expected names and compared as one map, so a failure shows every string
      // at once, with a missing one as "(none)".
      std::map<std::string, std::string> Strings;
      for (const auto& [Name, Ignored] : Expected)
        Strings[Name] = StringOf(Info, Block.c_str(), Name).value_or("(none)");
      EXPECT_EQ(Strings, Expected);
    }

    void* Value = nullptr;
    UINT Length = 0;
    // The root block holds the binary version numbers, stored apart from the strings above, so the
    // two could disagree. Its length is checked before the cast relies on it.
    ASSERT_TRUE(VerQueryValueW(Info.data(), L"\\", &Value, &Length));
    ASSERT_EQ(Length, sizeof(VS_FIXEDFILEINFO));
    const auto* Fixed = static_cast<const VS_FIXEDFILEINFO*>(Value);
    EXPECT_EQ(Fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(NumbersOf(Fixed->dwFileVersionMS, Fixed->dwFileVersionLS),
              FourNumbers(DBBACKUP_VERSION));
    EXPECT_EQ(NumbersOf(Fixed->dwProductVersionMS, Fixed->dwProductVersionLS),
              FourNumbers(DBBACKUP_VERSION));
    EXPECT_EQ(Fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  }
}
