#include "drive/posix/DriveCase.h"

#include <dirent.h>
#include <locale.h>
#include <sys/stat.h>
#include <wctype.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "drive/DriveMessages.h"
#include "system/Error.h"

namespace {

// The C.UTF-8 locale knows the case of every letter; glibc has it built in.
locale_t UnicodeLocale() {
  static const locale_t Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return Locale;
}

// The next character of Text from Position on, as a code point; a byte that
// starts no well-formed UTF-8 sequence stands for itself, apart from every
// character (0x110000 and up).
char32_t NextCharacter(std::string_view Text, std::size_t& Position) {
  const auto Lead = static_cast<unsigned char>(Text[Position]);
  const int Length = Lead < 0x80       ? 1
                     : Lead >> 5 == 6  ? 2
                     : Lead >> 4 == 14 ? 3
                     : Lead >> 3 == 30 ? 4
                                       : 0;
  if (Length == 1 || Length == 0 || Position + Length > Text.size()) {
    ++Position;
    return Length == 1 ? Lead : 0x110000 + Lead;
  }
  char32_t Code = Lead & (0x7F >> Length);
  for (int i = 1; i < Length; ++i) {
    const auto Next = static_cast<unsigned char>(Text[Position + i]);
    if (Next >> 6 != 2) {
      ++Position;
      return 0x110000 + Lead;
    }
    Code = Code << 6 | (Next & 0x3F);
  }
  Position += Length;
  return Code;
}

std::u32string UpperCase(std::string_view Text) {
  std::u32string Upper;
  const locale_t Locale = UnicodeLocale();
  for (std::size_t Position = 0; Position < Text.size();) {
    const char32_t Code = NextCharacter(Text, Position);
    if (Code < 0x110000 && Locale)
      Upper += static_cast<char32_t>(towupper_l(static_cast<wint_t>(Code), Locale));
    else if (Code < 0x80)
      Upper += Code >= 'a' && Code <= 'z' ? Code - 'a' + 'A' : Code;
    else
      Upper += Code;
  }
  return Upper;
}

bool Exists(const std::string& Path) {
  struct stat Status {};
  return lstat(Path.c_str(), &Status) == 0;
}

// The entries of Folder that are Name but for case, sorted; nothing when
// the folder cannot be read (it is not there yet, or not ours to list).
std::vector<std::string> EntriesLike(const std::string& Folder, const std::string& Name) {
  std::vector<std::string> Found;
  DIR* Listing = opendir(Folder.c_str());
  if (!Listing)
    return Found;
  const std::u32string Wanted = UpperCase(Name);
  while (const dirent* Entry = readdir(Listing)) {
    const std::string_view Candidate = Entry->d_name;
    if (Candidate != "." && Candidate != ".." && UpperCase(Candidate) == Wanted)
      Found.emplace_back(Candidate);
  }
  closedir(Listing);
  std::sort(Found.begin(), Found.end());
  return Found;
}

}  // namespace

std::string UpperCaseName(std::string_view Name) {
  std::string Upper;
  for (const char32_t Code : UpperCase(Name)) {
    if (Code >= 0x110000)
      Upper += static_cast<char>(Code - 0x110000);
    else if (Code < 0x80)
      Upper += static_cast<char>(Code);
    else if (Code < 0x800)
      Upper += {static_cast<char>(0xC0 | Code >> 6), static_cast<char>(0x80 | (Code & 0x3F))};
    else if (Code < 0x10000)
      Upper += {static_cast<char>(0xE0 | Code >> 12), static_cast<char>(0x80 | (Code >> 6 & 0x3F)),
                static_cast<char>(0x80 | (Code & 0x3F))};
    else
      Upper +=
          {static_cast<char>(0xF0 | Code >> 18), static_cast<char>(0x80 | (Code >> 12 & 0x3F)),
           static_cast<char>(0x80 | (Code >> 6 & 0x3F)), static_cast<char>(0x80 | (Code & 0x3F))};
  }
  return Upper;
}

std::optional<std::string> MatchDriveCase(const std::string& Root, const std::string& Path,
                                          std::string* Error) {
  std::string_view Base(Root);
  while (Base.size() > 1 && Base.back() == '/')
    Base.remove_suffix(1);
  if (!std::string_view(Path).starts_with(Base))
    return Path;
  std::string Matched(Base);
  std::string_view Rest = std::string_view(Path).substr(Base.size());
  bool Searching = true;
  while (!Rest.empty()) {
    if (Rest.front() == '/') {
      Rest.remove_prefix(1);
      continue;
    }
    const std::size_t End = std::min(Rest.find('/'), Rest.size());
    const std::string Component(Rest.substr(0, End));
    Rest.remove_prefix(End);
    const std::string Folder = Matched;
    if (Matched.empty() || Matched.back() != '/')
      Matched += '/';
    // Written exactly as it is there: the common case, one look-up.
    if (!Searching || Exists(Matched + Component)) {
      Matched += Component;
      continue;
    }
    const std::vector<std::string> Like = EntriesLike(Folder, Component);
    if (Like.size() > 1) {
      Fail(Error, CaseTwinsMessage(Like[0], Like[1], Folder));
      return std::nullopt;
    }
    if (Like.empty()) {
      // Nothing there by that name: the rest is yet to be made, as written.
      Searching = false;
      Matched += Component;
    } else {
      Matched += Like.front();
    }
  }
  return Matched;
}
