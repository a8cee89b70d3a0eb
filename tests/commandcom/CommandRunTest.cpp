// What a command's end makes of its ">" target, decided once for every
// system: the run over this system's own files (its command.com's), with
// the program's end given, as a stop can come at any moment of it. A
// program that has exited 0 has written its whole output, which replaces
// the target even when a stop came too; any other end keeps the target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "commandcom/CommandRun.h"

namespace {

namespace fs = std::filesystem;

// The system's files, and a program that ends as told without writing.
class TGivenEnd : public TCommandSystem {
 public:
  explicit TGivenEnd(TProgramEnd End) : End(std::move(End)) {}
  bool FindProgram(const TCommand&, std::string*) override { return true; }
  TProgramEnd Run(const TRedirectedFiles&) override { return End; }

 private:
  TProgramEnd End;
};

std::string ReadWhole(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

TEST(CommandRun, KeepsTheOutputOfAProgramThatExitedZeroWhateverStopCame) {
  struct TEndCase {
    const char* Name;
    TProgramEnd End;
    const char* Target;  // what the target holds afterwards
  };
  const std::vector<TEndCase> Cases = {
      {"exited 0", {0, false}, ""},
      {"exited 0 though told to stop while it ran", {0, true}, ""},
      {"failed", {3, false}, "earlier\n"},
      {"ended by the stop", {143, true}, "earlier\n"},
  };
  const fs::path Folder = fs::temp_directory_path() / "dbbackup-command-run-test";
  fs::remove_all(Folder);
  fs::create_directories(Folder);
  const fs::path Target = Folder / "dump.sql";
  for (const TEndCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::ofstream(Target, std::ios::binary | std::ios::trunc) << "earlier\n";
    TGivenEnd System(Case.End);
    const TRunOutcome Outcome =
        RunParsedCommand(System, {{"dump"}, {{TRedirectionKind::Output, Target.string()}}});
    EXPECT_EQ(Outcome.Status, Case.End.Status);
    EXPECT_EQ(Outcome.Stopped, Case.End.Stopped);
    EXPECT_EQ(Outcome.Error, "");
    EXPECT_EQ(ReadWhole(Target), Case.Target);
    std::vector<std::string> Names;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
      Names.push_back(Entry.path().filename().string());
    EXPECT_EQ(Names, std::vector<std::string>{"dump.sql"}) << "a temporary was left";
  }
  fs::remove_all(Folder);
}

}  // namespace
