/*
 * Turns a THandOver into the text of the hand-over file and back. Encoding leaves out the optional
 * fields that are absent and writes the parameters last; decoding accepts the fields in any order
 * but gives up the whole text at the first one it cannot accept.
 */
#include "handover/HandOverText.h"

#include <vector>

#include "handover/LaunchProtocol.h"

namespace {

// Must count exactly what AddField appends, the two ones being '=' and the NUL: "drive-c" with
// "/srv" takes 7 + 1 + 4 + 1 = 13.
std::size_t FieldSize(std::string_view Name, std::string_view Value) {
  return Name.size() + 1 + Value.size() + 1;
}

void AddField(TSecretText& Text, std::string_view Name, std::string_view Value) {
  Text.Append(Name);
  Text.Append('=');
  Text.Append(Value);
  Text.Append('\0');
}

}  // namespace

TSecretText EncodeHandOver(const THandOver& HandOver) {
  // Encoded once and kept, because both the size and the field need it.
  const std::optional<std::string> DriveProgram =
      HandOver.DriveProgram ? std::optional(EncodeDriveProgram(*HandOver.DriveProgram))
                            : std::nullopt;
  // Sized first, so that the parameters are never moved.
  TSecretText Text((HandOver.DriveC ? FieldSize(DriveCField, *HandOver.DriveC) : 0) +
                   (DriveProgram ? FieldSize(DriveProgramField, *DriveProgram) : 0) +
                   FieldSize(ParametersField, HandOver.Parameters));
  if (HandOver.DriveC)
    AddField(Text, DriveCField, *HandOver.DriveC);
  if (DriveProgram)
    AddField(Text, DriveProgramField, *DriveProgram);
  AddField(Text, ParametersField, HandOver.Parameters);
  return Text;
}

std::optional<THandOver> DecodeHandOver(std::string_view Text) {
  THandOver HandOver;
  // Views into the caller's buffer; they stay valid as Text, a local view, is shortened.
  std::vector<std::string_view> Seen;
  while (!Text.empty()) {
    const std::size_t End = Text.find('\0');
    const std::size_t Equals = Text.find('=');
    // The first '=' ends the name, so a value may contain more of them. With no '=' left, Equals
    // is npos, greater than End, and is refused here too.
    if (End == std::string_view::npos || Equals > End)
      return std::nullopt;
    const std::string_view Name = Text.substr(0, Equals);
    const std::string_view Value = Text.substr(Equals + 1, End - Equals - 1);
    Text.remove_prefix(End + 1);
    for (const std::string_view Earlier : Seen)
      if (Earlier == Name)
        return std::nullopt;
    Seen.push_back(Name);
    if (Name == ParametersField) {
      HandOver.Parameters = Value;
    } else if (Name == DriveCField) {
      if (!Value.starts_with('/'))
        return std::nullopt;
      HandOver.DriveC = std::string(Value);
    } else if (Name == DriveProgramField) {
      HandOver.DriveProgram = DecodeDriveProgram(Value);
      if (!HandOver.DriveProgram)
        return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  // The field must be present, but its value may be empty. Empty text skips the loop and ends with
  // nothing.
  for (const std::string_view Name : Seen)
    if (Name == ParametersField)
      return HandOver;
  return std::nullopt;
}
