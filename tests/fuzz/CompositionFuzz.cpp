// Any five values: every request that the check accepts must reach our
// command.com as exactly the dump utility, the given pieces as its words in
// their order, and one output redirection into the dump file inside drive
// C:'s folder, in the launch parameters and (masked) in the preview alike.
// Read as the dump utility reads its words, they give it no option beyond
// the user, password and host, and a password given lands as the password
// of the account given.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "backup/BackupRequest.h"
#include "commandcom/CommandLine.h"
#include "drive/posix/DrivePath.h"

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
  return {DumpToolPath,    "--routines", "-u",         Request.Account,
          "-p" + Password, "-h",         Request.Host, Request.Database};
}

// The words after the program as the dump utility's option parser takes
// them: "-u" and "-h" take the rest of their word or else the next word,
// whatever it starts with; "-p" takes only the rest of its word; any other
// word starting with "-" is another option; the rest are database names.
struct TDumpReading {
  std::optional<std::string> User;
  std::optional<std::string> Password;
  std::optional<std::string> Host;
  std::vector<std::string> OtherOptions;
  std::vector<std::string> Databases;
};

TDumpReading ReadAsDumpUtility(const std::vector<std::string>& Words) {
  TDumpReading Reading;
  for (std::size_t i = 1; i < Words.size(); ++i) {
    const std::string& Word = Words[i];
    if (Word.size() < 2 || Word[0] != '-') {
      Reading.Databases.push_back(Word);
      continue;
    }
    const char Letter = Word[1];
    if (Letter == 'p') {
      Reading.Password = Word.substr(2);
    } else if (Letter == 'u' || Letter == 'h') {
      std::string Value = Word.substr(2);
      if (Value.empty() && i + 1 < Words.size())
        Value = Words[++i];
      (Letter == 'u' ? Reading.User : Reading.Host) = Value;
    } else {
      Reading.OtherOptions.push_back(Word);
    }
  }
  return Reading;
}

// Every accepted request has a host, an account and a database, so each
// lands in its place; an empty password leaves "-p" bare, which asks.
void RequireReadAsMeant(const std::vector<std::string>& Words, const TBackupRequest& Request) {
  const TDumpReading Reading = ReadAsDumpUtility(Words);
  Require(Reading.OtherOptions == std::vector<std::string>{"--routines"});
  Require(Reading.User == Request.Account);
  Require(Reading.Password == Request.Password);
  Require(Reading.Host == Request.Host);
  Require(Reading.Databases == std::vector<std::string>{Request.Database});
}

void RequireDumpCommand(std::string_view Command, const TBackupRequest& Request,
                        const std::string& Password, const std::string& Extension) {
  const std::optional<TCommand> Parsed = ParseCommand(Command);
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
  if (!CheckBackupRequest(Request, nullptr))
    return 0;

  const std::string Parameters = BuildLaunchParameters(Request);
  const std::optional<std::string_view> Command = CommandOfParameters(Parameters);
  Require(Command.has_value());
  RequireDumpCommand(*Command, Request, Request.Password, LaunchExtension);
  RequireReadAsMeant(ParseCommand(*Command)->Words, Request);

  RequireDumpCommand(BuildPreviewText(Request), Request,
                     std::string(CharacterCount(Request.Password), '*'), PreviewExtension);
  return 0;
}
