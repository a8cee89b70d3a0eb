// Any five values: every request that the check accepts must reach our
// command.com as exactly the dump utility, the given pieces as its words in
// their order, and one output redirection into the dump file inside drive
// C:'s folder, in the launch parameters and (masked) in the preview alike.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BackupRequest.h"
#include "CommandLine.h"
#include "DrivePath.h"

namespace {

constexpr const char* Root = "/fuzz/drive_c";

void Require(bool Condition) {
  if (!Condition)
    std::abort();
}

// A typed character is one UTF-8 lead byte with its continuation bytes.
std::size_t CharacterCount(const std::string& Text) {
  std::size_t Count = 0;
  for (const char Byte : Text)
    Count += (static_cast<unsigned char>(Byte) & 0xC0) != 0x80;
  return Count;
}

std::vector<std::string> ExpectedWords(const TBackupRequest& Request, const std::string& Password) {
  std::vector<std::string> Words = {DumpToolPath, "-u"};
  if (!Request.Account.empty())
    Words.push_back(Request.Account);
  Words.push_back("-p" + Password);
  Words.push_back("-h");
  if (!Request.Host.empty())
    Words.push_back(Request.Host);
  if (!Request.Database.empty())
    Words.push_back(Request.Database);
  return Words;
}

void RequireDumpCommand(std::string_view Command, const TBackupRequest& Request,
                        const std::string& Password, const std::string& Extension) {
  const std::optional<TCommand> Parsed = ParseCommand(Command, nullptr);
  Require(Parsed.has_value());
  Require(Parsed->Words == ExpectedWords(Request, Password));
  const std::string Target = DumpFolder + Request.Database + Request.DateStamp + Extension;
  Require(Parsed->Redirections == std::vector<TRedirection>{{TRedirectionKind::Output, Target}});
  const std::optional<std::string> File = MapDrivePathInto(Target, Root, nullptr);
  Require(File == std::string(Root) + "/" + Request.Database + Request.DateStamp + Extension);
  const std::optional<std::string> Program = MapDrivePathInto(DumpToolPath, Root, nullptr);
  Require(Program == std::string(Root) + "/mysql/bin/mysqldump");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  FuzzedDataProvider Input(Data, Size);
  TBackupRequest Request;
  for (std::string* Field :
       {&Request.Host, &Request.Account, &Request.Password, &Request.Database, &Request.DateStamp})
    *Field = Input.ConsumeRandomLengthString(64);
  if (CheckBackupRequest(Request))
    return 0;

  const std::string Parameters = BuildLaunchParameters(Request);
  const std::optional<std::string_view> Command = CommandOfParameters(Parameters);
  Require(Command.has_value());
  RequireDumpCommand(*Command, Request, Request.Password, LaunchExtension);

  RequireDumpCommand(BuildPreviewText(Request), Request,
                     std::string(CharacterCount(Request.Password), '*'), PreviewExtension);
  return 0;
}
