// UTF-8 as bytes: where a character starts, so that text cut by bytes never
// splits one in two.
#pragma once

#include <cstddef>
#include <string_view>

// A continuation byte (10xxxxxx): inside a character, never its start.
constexpr bool ContinuesUtf8Character(char Byte) {
  return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80;
}

// Text's longest start of at most Length bytes that ends between characters.
constexpr std::string_view Utf8Prefix(std::string_view Text, std::size_t Length) {
  if (Text.size() <= Length)
    return Text;
  while (Length > 0 && ContinuesUtf8Character(Text[Length]))
    --Length;
  return Text.substr(0, Length);
}
