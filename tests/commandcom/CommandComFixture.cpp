#include "tests/commandcom/CommandComFixture.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include <sys/xattr.h>
#include <unistd.h>

#include "handover/HandOverText.h"

void MarkAsTemporary(const std::string& Path) {
  constexpr std::string_view Value = "temporary";
  if (setxattr(Path.c_str(), "user.command-com", Value.data(), Value.size(), 0) != 0) {
    EXPECT_EQ(errno, ENOTSUP) << Path;
  }
}

void CommandComTest::SetUp() {
  DriveC = Scratch.Path() + "/drive_c";
  Here = Scratch.Path() + "/here";
  Bin = Scratch.Path() + "/bin";
  // Prints each argument in brackets, one a line, so empty words and
  // blanks inside words show.
  WriteScript(Bin + "/args", R"(for a in "$@"; do printf '[%s]\n' "$a"; done)");
  WriteScript(Bin + "/copyin", "exec /bin/cat");
  WriteScript(Bin + "/status", R"(exit "$1")");
  WriteScript(Bin + "/both", "echo to-stdout; echo to-stderr >&2");
  WriteScript(Bin + "/emit", R"(printf '%s\n' "$1"; exit "${2:-0}")");
  WriteScript(Bin + "/killself", "kill -TERM $$");
  WriteScript(Bin + "/withcom.com", "echo withcom.com");
  WriteScript(Bin + "/withexe.exe", "echo withexe.exe");
  WriteScript(Bin + "/withbat.bat", "echo withbat.bat");
  WriteScript(Bin + "/prefer", "echo prefer");
  WriteScript(Bin + "/prefer.com", "echo prefer.com");
  WriteScript(Bin + "/here", "echo bin here");
  WriteFile(Bin + "/plain", "not executable\n", 0644);
  WriteScript(Here + "/here", "echo current folder here");
  WriteScript(Here + "/sub/tool", "echo sub tool");
  WriteFile(Here + "/input.txt", "line one\nline two\n");
  WriteFile(Here + "/old.txt", "old\n");
  WriteScript(DriveC + "/tools/dtool.exe", R"(echo "dtool $*")");
  Baseline = AllFiles();
}

TProcessSpec CommandComTest::Spec(const std::vector<std::string>& Arguments,
                                  const std::vector<std::string>& Extra) const {
  // As a launch from the window sets it: the dump utility drive C: holds.
  std::vector<std::string> Set = {
      "PATH=" + Bin, "DBBACKUP_DRIVE_C=" + DriveC, "HOME=" + Scratch.Path(),
      "DBBACKUP_DRIVE_PROGRAM=c:\\mysql\\bin\\mysqldump|mysqldump|mariadb-dump"};
  for (const std::string& Entry : Extra) {
    const std::string Name = Entry.substr(0, Entry.find('=') + 1);
    std::erase_if(Set, [&](const std::string& Old) { return Old.starts_with(Name); });
    Set.push_back(Entry);
  }
  // No session bus: a backup's end would show its notice on the desktop of
  // whoever runs the tests.
  std::vector<std::string> Remove = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
  if (std::any_of(Arguments.begin(), Arguments.end(), [](const std::string& Argument) {
        return Argument.starts_with("--parameters-from=");
      })) {
    std::erase_if(Set, [](const std::string& Entry) { return Entry.starts_with("DBBACKUP_"); });
    Remove.insert(Remove.end(), {"DBBACKUP_DRIVE_C", "DBBACKUP_DRIVE_PROGRAM"});
  }
  std::vector<std::string> Argv = {COMMAND_COM_PATH};
  Argv.insert(Argv.end(), Arguments.begin(), Arguments.end());
  return {Argv, EnvironmentWith(Set, Remove), Here};
}

std::string CommandComTest::HandOverText(const std::string& Parameters) const {
  return std::string(
      EncodeHandOver({Parameters, DriveC,
                      TDriveProgram{"c:\\mysql\\bin\\mysqldump", {"mysqldump", "mariadb-dump"}}}));
}

std::vector<std::string> CommandComTest::HandOver(const std::string& Parameters, bool HoldOnError) {
  // Outside drive C: and the current folder, whose files the tests compare;
  // named and protected as the launch makes them.
  char Suffix[8];
  std::snprintf(Suffix, sizeof Suffix, "hand%02d", ++HandOvers % 100);
  const std::string Folder = Scratch.Path() + "/handovers/dbbackup-" + Suffix;
  const std::string File = Folder + "/parameters-0123456789abcdef0123456789abcdef";
  WriteFile(File, HandOverText(Parameters), 0600);
  std::filesystem::permissions(Folder, std::filesystem::perms::owner_all);
  std::vector<std::string> Arguments;
  if (HoldOnError)
    Arguments.emplace_back("--hold-on-error");
  Arguments.push_back("--parameters-from=" + File);
  return Arguments;
}

TProcessResult CommandComTest::Run(const std::string& Parameters, const std::string& Input,
                                   bool HoldOnError) {
  return RunProcess(Spec(HandOver(Parameters, HoldOnError), {}), Input);
}

TProcessResult CommandComTest::RunWithArguments(const std::vector<std::string>& Arguments) {
  return RunProcess(Spec(Arguments, {}));
}

void CommandComTest::RestoreBaseline() {
  for (const auto& [Name, Text] : AllFiles())
    if (!Baseline.count(Name))
      std::filesystem::remove(PathOf(Name));
  for (const auto& [Name, Text] : Baseline)
    WriteFile(PathOf(Name), Text, ModeOf(PathOf(Name)));
}

void CommandComTest::RunCases(const std::vector<TCommandCase>& Cases) {
  for (const TCommandCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    RestoreBaseline();

    const TProcessResult Result = Run(Case.Parameters, Case.Input);
    EXPECT_EQ(Result.Status, Case.Status);
    EXPECT_EQ(Result.Out, Case.Out);
    EXPECT_EQ(Result.Err, Case.Err);
    TFiles Expected = Baseline;
    for (const auto& [Name, Text] : Case.Changed)
      Expected[Name] = Text;
    EXPECT_EQ(AllFiles(), Expected);
  }
}

TFiles CommandComTest::AllFiles() const {
  TFiles Files;
  for (const auto& [Name, Text] : FilesUnder(DriveC))
    Files["C:/" + Name] = Text;
  for (const auto& [Name, Text] : FilesUnder(Here))
    Files["./" + Name] = Text;
  return Files;
}

std::string CommandComTest::PathOf(const std::string& Name) const {
  return Name.starts_with("C:/") ? DriveC + Name.substr(2) : Here + Name.substr(1);
}

namespace {

// A row's text as POSIX paths read it.
std::string WithSlashes(std::string Text) {
  std::replace(Text.begin(), Text.end(), '\\', '/');
  return Text;
}

}  // namespace

void CommandComTest::RunPromise(const std::vector<TPromiseCase>& Cases) {
  for (const TPromiseCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    if (Case.Systems == TPromiseSystems::WindowsOnly || (Case.NeedsModes && geteuid() == 0))
      continue;
    RestoreBaseline();
    TFiles Expected = Baseline;
    for (const TPlacedFile& Placed : Case.Placed) {
      WriteFile(Here + "/" + Placed.Name, Placed.Content,
                Placed.Kind == TPlacedFile::ReadOnly ? 0444 : 0600);
      if (Placed.Kind == TPlacedFile::Leftover)
        MarkAsTemporary(Here + "/" + Placed.Name);
      Expected[std::string("./") + Placed.Name] = Placed.Content;
    }
    if (Case.Earlier)
      Run(WithSlashes(Case.Earlier));
    const TProcessResult Result = Run(WithSlashes(Case.Command));
    EXPECT_EQ(Result.Status, Case.Status);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, WithSlashes(Case.Err));
    for (const auto& [Name, Text] : Case.Changed) {
      if (Text)
        Expected["./" + Name] = Text;
      else
        Expected.erase("./" + Name);
    }
    EXPECT_EQ(AllFiles(), Expected);
  }
  RestoreBaseline();
}
