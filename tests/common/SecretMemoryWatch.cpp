#include "tests/common/SecretMemoryWatch.h"

#include <algorithm>

namespace {

TSecretMemoryWatch* Active = nullptr;

std::string Line(const TGivenBack& Given) {
  return std::to_string(Given.Size) + (Given.Wiped ? " bytes wiped" : " bytes NOT wiped");
}

}  // namespace

TSecretMemoryWatch::TSecretMemoryWatch() : Previous(SetSecretMemory({Take, GiveBack})) {
  Active = this;
}

TSecretMemoryWatch::~TSecretMemoryWatch() {
  SetSecretMemory(Previous);
  Active = nullptr;
}

std::vector<std::string> TSecretMemoryWatch::Story() const {
  std::vector<std::string> Lines;
  for (const TGivenBack& Given : Seen)
    Lines.push_back(Line(Given));
  return Lines;
}

std::vector<std::string> TSecretMemoryWatch::StoryOf(const char* Buffer) const {
  std::vector<std::string> Lines;
  for (const TGivenBack& Given : Seen) {
    if (Given.Buffer == Buffer)
      Lines.push_back(Line(Given));
  }
  return Lines;
}

char* TSecretMemoryWatch::Take(std::size_t Size) { return new char[Size]; }

void TSecretMemoryWatch::GiveBack(char* Buffer, std::size_t Size) {
  if (Active)
    Active->Seen.push_back(
        {Buffer, Size, std::all_of(Buffer, Buffer + Size, [](char c) { return c == '\0'; })});
  delete[] Buffer;
}
