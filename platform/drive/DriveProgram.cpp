/*
 * Turns a drive program into text divided by "|" and back.
 */
#include "drive/DriveProgram.h"

// Nothing is escaped or checked: an empty name is written all the same, and DecodeDriveProgram
// then refuses the whole text.
std::string EncodeDriveProgram(const TDriveProgram& Program) {
  std::string Text = Program.DosPath;
  for (const std::string& Name : Program.NativeNames)
    Text += "|" + Name;
  return Text;
}

std::optional<TDriveProgram> DecodeDriveProgram(std::string_view Text) {
  std::vector<std::string> Parts;
  for (std::size_t Start = 0;;) {
    const std::size_t End = Text.find('|', Start);
    // For the last part End is npos, and the huge count makes substr take all that is left.
    Parts.emplace_back(Text.substr(Start, End - Start));
    if (Parts.back().empty())
      return std::nullopt;
    if (End == std::string_view::npos)
      break;
    Start = End + 1;
  }
  if (Parts.size() < 2)
    return std::nullopt;
  return TDriveProgram{Parts.front(), {Parts.begin() + 1, Parts.end()}};
}
