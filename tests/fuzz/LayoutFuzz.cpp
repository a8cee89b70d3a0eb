// The stored-layout reader on arbitrary bytes: a tree of objects or one
// error naming a line of the text, never a crash.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "forms/layout/LayoutParser.h"

namespace {

void Require(bool Condition) {
  if (!Condition)
    std::abort();
}

int Depth(const TLayoutObject& Object) {
  int Deepest = 0;
  for (const TLayoutObject& Child : Object.Children)
    Deepest = std::max(Deepest, Depth(Child));
  return Deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  const TLayoutParseResult Result = ParseLayout(Text);
  if (const auto* Error = std::get_if<TLayoutError>(&Result)) {
    const int Lines = static_cast<int>(std::count(Text.begin(), Text.end(), '\n')) + 1;
    Require(Error->Line >= 1 && Error->Line <= Lines);
    Require(!Error->Message.empty());
    Require(Error->Text() == "line " + std::to_string(Error->Line) + ": " + Error->Message);
  } else {
    Require(Depth(std::get<TLayoutObject>(Result)) <= MaxLayoutDepth);
  }
  return 0;
}
