// command.com's parser, drive mapping and password hand-over on arbitrary
// bytes: no crash, no undefined behaviour, every mapped path inside its
// drive's folder, an option file that includes each file on a line of its
// own and holds its password on one line, and a hand-over file's content
// read back as it was written.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "commandcom/CommandLine.h"
#include "commandcom/posix/ClientPassword.h"
#include "drive/posix/DrivePath.h"
#include "handover/HandOverText.h"

namespace {

constexpr std::string_view Root = "/fuzz/drive_c";

void Require(bool Condition) {
  if (!Condition)
    std::abort();
}

// Inside the root: the root itself, or below it with no component that
// climbs or stays (no "..", ".", or empty component).
void RequireInsideRoot(std::string_view Word) {
  if (!IsDrivePath(Word))
    return;
  const std::optional<std::string> Mapped = MapDrivePathInto(Word, Root, nullptr);
  if (!Mapped)
    return;
  const std::string_view Path = *Mapped;
  Require(Path.substr(0, Root.size()) == Root);
  std::string_view Rest = Path.substr(Root.size());
  Require(Rest.empty() || Rest.front() == '/');
  while (!Rest.empty()) {
    Rest.remove_prefix(1);
    const std::string_view Component = Rest.substr(0, Rest.find('/'));
    Require(!Component.empty() && Component != "." && Component != "..");
    Rest.remove_prefix(Component.size());
  }
}

// The client keeps its name and loses words only; each file the option
// file includes takes one line, and the password its two lines and nothing
// after them.
void RequireSoundHandover(const std::vector<std::string>& Words) {
  const TClientWords Taken = TakeClientPassword(Words);
  Require(Taken.Words.size() <= Words.size());
  Require(Taken.Words.empty() == Words.empty());
  if (!Words.empty())
    Require(Taken.Words.front() == Words.front());
  for (const std::string& Name : OptionFilesRead(Taken.OptionFiles, {"~/", {}, "/fuzz/here"})) {
    const std::optional<std::string> Line = OptionFileInclusion(Name);
    if (!Line)
      continue;
    Require(Line->starts_with("!include ") && Line->find('\n') == Line->size() - 1);
    Require(Line->size() - 1 <= MaxOptionFileLine);
  }
  if (!Taken.Password)
    return;
  const std::optional<TSecretText> File = ClientPasswordLines(*Taken.Password);
  if (!File)
    return;
  const std::string_view Text = *File;
  Require(Text.substr(0, 18) == "[client]\npassword=");
  Require(Text.back() == '\n' && Text.find('\n', 9) == Text.size() - 1);
  Require(Text.size() - 10 <= MaxOptionFileLine);
}

// Text taken as a hand-over's content says the same once written again.
void RequireHandOverRoundTrip(std::string_view Text) {
  const std::optional<THandOver> HandOver = DecodeHandOver(Text);
  if (HandOver)
    Require(DecodeHandOver(EncodeHandOver(*HandOver)) == HandOver);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  RequireInsideRoot(Text);
  RequireHandOverRoundTrip(Text);
  const std::string_view Command = CommandOfParameters(Text).value_or(Text);
  const std::optional<TCommand> Parsed = ParseCommand(Command);
  if (!Parsed)
    return 0;
  if (!Parsed->Words.empty())
    RequireInsideRoot(Parsed->Words.front());
  RequireSoundHandover(Parsed->Words);
  for (const TRedirection& Redirection : Parsed->Redirections)
    RequireInsideRoot(Redirection.Target);
  return 0;
}
