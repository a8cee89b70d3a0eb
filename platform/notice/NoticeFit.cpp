#include "notice/NoticeFit.h"

#include <algorithm>
#include <vector>

#include "system/Utf8.h"

namespace {

const std::string Ellipsis = "…";

struct TCharacter {
  std::size_t Bytes;
  std::size_t Units;
};

// The character at Text[At]: a malformed sequence is one byte.
TCharacter CharacterAt(std::string_view Text, std::size_t At) {
  const auto Lead = static_cast<unsigned char>(Text[At]);
  const std::size_t Bytes = Lead < 0xC0   ? 1
                            : Lead < 0xE0 ? 2
                            : Lead < 0xF0 ? 3
                            : Lead < 0xF8 ? 4
                                          : 1;
  if (At + Bytes > Text.size())
    return {1, 1};
  for (std::size_t i = 1; i < Bytes; ++i) {
    if (!ContinuesUtf8Character(Text[At + i]))
      return {1, 1};
  }
  return {Bytes, Bytes == 4 ? 2u : 1u};
}

// The bytes of Text's longest start of at most Room units.
std::size_t HeadBytes(std::string_view Text, std::size_t Room) {
  std::size_t At = 0, Units = 0;
  while (At < Text.size()) {
    const TCharacter Next = CharacterAt(Text, At);
    if (Units + Next.Units > Room)
      break;
    At += Next.Bytes;
    Units += Next.Units;
  }
  return At;
}

// Path with as much of its folder's end as Excess asks for replaced by
// "…", down to its first folder's separator; Path when it has no folder.
std::string ShortenedPath(const std::string& Path, std::size_t Excess) {
  const std::size_t NameStart = Path.find_last_of("\\/");
  const std::size_t RootEnd = Path.find_first_of("\\/");
  if (NameStart == std::string::npos || NameStart == RootEnd)
    return Path;
  const std::string_view Folder(Path.data(), NameStart);
  const std::size_t Root = Utf16Length(Folder.substr(0, RootEnd + 1));
  const std::size_t FolderUnits = Utf16Length(Folder);
  const std::size_t Keep = FolderUnits > Excess + 1 ? FolderUnits - Excess - 1 : 0;
  const std::string Shortened =
      std::string(Folder.substr(0, HeadBytes(Folder, std::max(Keep, Root)))) + Ellipsis +
      Path.substr(NameStart);
  return Utf16Length(Shortened) < Utf16Length(Path) ? Shortened : Path;
}

std::vector<std::string> LinesOf(const std::string& Text) {
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  for (std::size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
    Lines.push_back(Text.substr(Start, End - Start));
  Lines.push_back(Text.substr(Start));
  return Lines;
}

std::string Joined(const std::vector<std::string>& Lines) {
  std::string Text;
  for (std::size_t i = 0; i < Lines.size(); ++i)
    Text += (i == 0 ? "" : "\n") + Lines[i];
  return Text;
}

}  // namespace

std::size_t Utf16Length(std::string_view Text) {
  std::size_t Units = 0;
  for (std::size_t At = 0; At < Text.size();) {
    const TCharacter Next = CharacterAt(Text, At);
    At += Next.Bytes;
    Units += Next.Units;
  }
  return Units;
}

std::string CutToFit(std::string_view Text, std::size_t Room) {
  if (Utf16Length(Text) <= Room)
    return std::string(Text);
  if (Room == 0)
    return "";
  return std::string(Text.substr(0, HeadBytes(Text, Room - 1))) + Ellipsis;
}

TNoticeText FitNotice(const TNoticeText& Text, const std::string& Path, std::size_t SummaryRoom,
                      std::size_t BodyRoom) {
  TNoticeText Fitted{CutToFit(Text.Summary, SummaryRoom), Text.Body};
  std::size_t Length = Utf16Length(Fitted.Body);
  if (Length <= BodyRoom)
    return Fitted;
  std::vector<std::string> Lines = LinesOf(Fitted.Body);
  std::string Shown = Path;
  if (!Path.empty() && Fitted.Body.find(Path) != std::string::npos) {
    Shown = ShortenedPath(Path, Length - BodyRoom);
    for (std::string& Line : Lines) {
      for (std::size_t At = Line.find(Path); At != std::string::npos;
           At = Line.find(Path, At + Shown.size()))
        Line.replace(At, Path.size(), Shown);
    }
    Length = Utf16Length(Joined(Lines));
  }
  for (auto Line = Lines.rbegin(); Line != Lines.rend() && Length > BodyRoom; ++Line) {
    if (!Path.empty() && Line->find(Shown) != std::string::npos)
      continue;
    const std::size_t Units = Utf16Length(*Line);
    const std::size_t Excess = Length - BodyRoom;
    *Line = CutToFit(*Line, Units > Excess + 1 ? Units - Excess : 1);
    Length = Utf16Length(Joined(Lines));
  }
  Fitted.Body = CutToFit(Joined(Lines), BodyRoom);
  return Fitted;
}
