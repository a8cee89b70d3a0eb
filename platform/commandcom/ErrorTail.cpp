#include "commandcom/ErrorTail.h"

#include "system/Utf8.h"

namespace {

// More than any one line a program writes as its reason.
constexpr std::size_t KeptBytes = 4096;

constexpr std::string_view Blanks = " \t\r\n";

bool IsControl(char c) {
  const auto Byte = static_cast<unsigned char>(c);
  return Byte < 0x20 || Byte == 0x7F;
}

}  // namespace

void TErrorTail::Add(std::string_view Data) {
  Kept += Data;
  if (Kept.size() <= KeptBytes)
    return;
  std::size_t Cut = Kept.size() - KeptBytes;
  // A character cut in two would make the rest no text.
  while (Cut < Kept.size() && ContinuesUtf8Character(Kept[Cut]))
    ++Cut;
  Kept.erase(0, Cut);
}

std::string TErrorTail::LastLine() const {
  const std::size_t End = Kept.find_last_not_of(Blanks);
  if (End == std::string::npos)
    return "";
  const std::size_t Break = Kept.rfind('\n', End);
  const std::size_t Start = Break == std::string::npos ? 0 : Break + 1;
  std::string Line = Kept.substr(Start, End + 1 - Start);
  for (char& c : Line) {
    if (IsControl(c))
      c = ' ';
  }
  Line.erase(0, Line.find_first_not_of(' '));
  return Line;
}
