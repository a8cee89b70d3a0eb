#include "shared/shell/HandOverText.h"

#include <vector>

#include "shared/shell/LaunchProtocol.h"

namespace {

void AddField(std::string& Text, std::string_view Name, std::string_view Value) {
  Text.append(Name);
  Text += '=';
  Text.append(Value);
  Text += '\0';
}

}  // namespace

std::string EncodeHandOver(const THandOver& HandOver) {
  std::string Text;
  if (HandOver.DriveC)
    AddField(Text, DriveCField, *HandOver.DriveC);
  if (HandOver.DriveProgram)
    AddField(Text, DriveProgramField, EncodeDriveProgram(*HandOver.DriveProgram));
  AddField(Text, ParametersField, HandOver.Parameters);
  return Text;
}

std::optional<THandOver> DecodeHandOver(std::string_view Text) {
  THandOver HandOver;
  std::vector<std::string_view> Seen;
  while (!Text.empty()) {
    const std::size_t End = Text.find('\0');
    const std::size_t Equals = Text.find('=');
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
  for (const std::string_view Name : Seen)
    if (Name == ParametersField)
      return HandOver;
  return std::nullopt;
}
