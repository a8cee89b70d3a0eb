/*
 * Builds a window title from a file name and the redirections parsed out of its parameters.
 * LaunchTitle joins the pieces unfiltered and passes the finished string through
 * WithoutControlCharacters last, so one pass covers both sources. That pass walks the text
 * character by character: CharacterLength tells where each one ends, IsControl whether it is
 * dropped.
 */
#include "commandcom/LaunchTitle.h"

#include <cstddef>

#include "commandcom/CommandLine.h"
#include "system/SecretText.h"

namespace {

// The length of the well-formed UTF-8 character at Text[At], or 0.
std::size_t CharacterLength(std::string_view Text, std::size_t At) {
  const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
  const unsigned char Lead = Byte(At);
  std::size_t Length = 0;
  unsigned char Low = 0x80, High = 0xBF;  // the second byte's range
  if (Lead < 0x80)
    return 1;
  if (Lead >= 0xC2 && Lead <= 0xDF) {
    Length = 2;
  } else if (Lead >= 0xE0 && Lead <= 0xEF) {
    Length = 3;
    Low = Lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    High = Lead == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else if (Lead >= 0xF0 && Lead <= 0xF4) {
    Length = 4;
    Low = Lead == 0xF0 ? 0x90 : 0x80;
    High = Lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // The length is tested first, so Byte(At + 1) is never read past the end: a final E4 B8 needs 3
  // bytes, has 2 and gives 0.
  if (At + Length > Text.size() || Byte(At + 1) < Low || Byte(At + 1) > High)
    return 0;
  for (std::size_t I = At + 2; I < At + Length; ++I)
    if (Byte(I) < 0x80 || Byte(I) > 0xBF)
      return 0;
  return Length;
}

bool IsControl(std::string_view Character) {
  const auto Lead = static_cast<unsigned char>(Character[0]);
  if (Character.size() == 1)
    return Lead < 0x20 || Lead == 0x7F;
  // U+0080-U+009F, the C1 controls, are C2 80 to C2 9F.
  return Character.size() == 2 && Lead == 0xC2 && static_cast<unsigned char>(Character[1]) <= 0x9F;
}

}  // namespace

std::string WithoutControlCharacters(std::string_view Text) {
  std::string Kept;
  for (std::size_t At = 0; At < Text.size();) {
    const std::size_t Length = CharacterLength(Text, At);
    if (Length == 0) {
      // Only one byte is skipped, so the next is tried as a lead itself: of E4 41, the 41 ("A")
      // stays.
      ++At;
      continue;
    }
    const std::string_view Character = Text.substr(At, Length);
    if (!IsControl(Character))
      Kept += Character;
    At += Length;
  }
  return Kept;
}

std::string LaunchTitle(const char* File, const char* Parameters) {
  std::string Title = File ? File : "";
  const std::optional<std::string_view> Command =
      Parameters ? CommandOfParameters(Parameters) : std::nullopt;
  // Without parameters, or when no command is found or parsed, the title is the file's name alone.
  std::optional<TCommand> Parsed = Command ? ParseCommand(*Command) : std::nullopt;
  if (Parsed) {
    const TWipeAtExit Wipe(*Parsed);
    for (const TRedirection& Redirection : Parsed->Redirections) {
      Title += ' ';
      Title += RedirectionOperator(Redirection.Kind);
      Title += ' ';
      Title += Redirection.Target;
    }
  }
  return WithoutControlCharacters(Title);
}
