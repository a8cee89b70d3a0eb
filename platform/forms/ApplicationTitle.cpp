// The title a program file gets, the same on every system but for the
// characters folders end at and the system's own lower case.
#include "forms/Application.h"

#include <algorithm>
#include <string_view>

namespace {

// The length of the UTF-8 character Text starts with; a byte that starts
// none counts as one.
std::size_t FirstCharacterLength(std::string_view Text) {
  const unsigned char Lead = static_cast<unsigned char>(Text.front());
  const std::size_t Length = Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : Lead >= 0xC0 ? 2 : 1;
  return std::min(Length, Text.size());
}

}  // namespace

std::string DeriveApplicationTitle(const std::string& ProgramFile) {
  std::string_view Name = ProgramFile;
  if (const std::size_t End = Name.find_last_of(FolderSeparators()); End != std::string_view::npos)
    Name.remove_prefix(End + 1);
  Name = Name.substr(0, Name.find('.'));
  if (Name.empty())
    return {};
  const std::size_t First = FirstCharacterLength(Name);
  return std::string(Name.substr(0, First)) + LowerCaseText(std::string(Name.substr(First)));
}
