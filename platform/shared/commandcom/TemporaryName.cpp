#include "shared/commandcom/TemporaryName.h"

namespace {

constexpr std::string_view Letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::string TemporaryName(std::string_view Name, const TTemporaryRandom& Random) {
  std::string Temporary = "." + std::string(Name) + ".";
  for (const unsigned char Byte : Random)
    Temporary += Letters[Byte % Letters.size()];
  return Temporary;
}

bool IsTemporaryOf(std::string_view Candidate, std::string_view Name) {
  const std::size_t Suffix = std::tuple_size_v<TTemporaryRandom>;
  if (Candidate.size() != Name.size() + 2 + Suffix || !Candidate.starts_with('.') ||
      Candidate.substr(1, Name.size()) != Name || Candidate[1 + Name.size()] != '.')
    return false;
  return Candidate.substr(2 + Name.size()).find_first_not_of(Letters) == std::string_view::npos;
}
