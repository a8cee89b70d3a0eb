#include "commandcom/TemporaryName.h"

#include <cstdint>

#include "system/Alphabets.h"
#include "system/Utf8.h"

namespace {

constexpr std::string_view Word = ".~command-com-";
constexpr std::size_t DigestLength = 8;
// What the name adds to Name: the leading dot, the word, the digest, a
// dash and the letters.
constexpr std::size_t Added =
    1 + Word.size() + DigestLength + 1 + std::tuple_size_v<TTemporaryRandom>;

// FNV-1a over the folded name: short, and the same on every system.
std::string Digest(std::string_view Folded) {
  std::uint32_t Hash = 2166136261u;
  for (const char Byte : Folded) {
    Hash ^= static_cast<unsigned char>(Byte);
    Hash *= 16777619u;
  }
  std::string Text(DigestLength, '0');
  for (std::size_t i = DigestLength; i-- > 0; Hash >>= 4)
    Text[i] = LowerHexDigits[Hash & 0xF];
  return Text;
}

}  // namespace

std::string TemporaryName(std::string_view Name, TFoldCase Fold, const TTemporaryRandom& Random,
                          std::size_t Room) {
  const std::string_view Shown = Utf8Prefix(Name, Room > Added ? Room - Added : 0);
  std::string Temporary = "." + std::string(Shown) + std::string(Word) + Digest(Fold(Name)) + "-";
  for (const unsigned char Byte : Random)
    Temporary += LettersAndDigits[Byte % LettersAndDigits.size()];
  return Temporary;
}

bool IsTemporaryOf(std::string_view Candidate, std::string_view Name, TFoldCase Fold,
                   std::size_t Room) {
  if (Candidate.size() < Added || !Candidate.starts_with('.'))
    return false;
  const std::size_t Shown = Candidate.size() - Added;
  const std::string_view Tail = Candidate.substr(1 + Shown);
  const std::string Folded = Fold(Name);
  if (!Tail.starts_with(Word) || Tail.substr(Word.size(), DigestLength) != Digest(Folded) ||
      Tail[Word.size() + DigestLength] != '-' ||
      Tail.substr(Word.size() + DigestLength + 1).find_first_not_of(LettersAndDigits) !=
          std::string_view::npos)
    return false;
  // The whole name, or its start cut where the room ran out: less than a
  // character (four bytes at most) was left.
  const std::string FoldedShown = Fold(Candidate.substr(1, Shown));
  return FoldedShown == Folded ||
         (std::string_view(Folded).starts_with(FoldedShown) && Candidate.size() + 3 >= Room);
}
