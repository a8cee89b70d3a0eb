// command.com's redirections: the files they make, replace or leave, and
// what a stopped or failing program leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/commandcom/CommandComFixture.h"

namespace {

const char* const Syntax = "命令的語法不正確。\nThe syntax of the command is incorrect.\n";

TEST_F(CommandComTest, RedirectsInputAndOutput) {
  RunCases({
      {"> creates a file", "/c args one > new.txt", 0, "", "", TFiles{{"./new.txt", "[one]\n"}}},
      {"> replaces an existing file", "/c args new > old.txt", 0, "", "",
       TFiles{{"./old.txt", "[new]\n"}}},
      {">> appends to an existing file", "/c args more >> old.txt", 0, "", "",
       TFiles{{"./old.txt", "old\n[more]\n"}}},
      {">> creates a missing file", "/c args x >>fresh.txt", 0, "", "",
       TFiles{{"./fresh.txt", "[x]\n"}}},
      {"< feeds a file to standard input", "/c copyin < input.txt", 0, "line one\nline two\n", "",
       TFiles{}, "ignored\n"},
      {"no space before the target", R"(/c args a >c:\out.txt)", 0, "", "",
       TFiles{{"C:/out.txt", "[a]\n"}}},
      {"an operator inside a word ends it; words after the target still count", "/c args a>b.txt c",
       0, "", "", TFiles{{"./b.txt", "[a]\n[c]\n"}}},
      {"a quoted target may hold blanks", R"(/c args x > "my file.txt")", 0, "", "",
       TFiles{{"./my file.txt", "[x]\n"}}},
      {"input and output together", R"(/c copyin <input.txt >c:\copy.txt)", 0, "", "",
       TFiles{{"C:/copy.txt", "line one\nline two\n"}}},
      // As cmd does: every output file is created, the last one gets the output.
      // ">" replaces its target only with the output of a command that
      // succeeded; anything else leaves it, and no temporary, behind.
      {"a failing program leaves the target as it was", "/c status 3 > old.txt", 3, ""},
      {"a program ended by a signal leaves the target as it was", "/c killself > old.txt",
       128 + SIGTERM, ""},
      {"a failing program creates no file", "/c status 3 > fresh.txt", 3, ""},
      {"a folder as the target is refused before the program runs", "/c args x > sub", 1, "",
       "存取被拒：sub。請取得寫入它所在資料夾的權限，或改以有此權限的使用者執行；若它是唯讀檔案，"
       "請先取消唯讀。\nAccess is denied: sub. Get write access to its folder, or run as a user "
       "who has it; if it is a read-only file, make it writable first.\n"},
      {"the last output redirection wins and all are created",
       "/c args x > first.txt >> second.txt", 0, "", "",
       TFiles{{"./first.txt", ""}, {"./second.txt", "[x]\n"}}},
      // Digits are not file numbers here.
      {"2>x is the word 2 and output to x", "/c args 2>two.txt", 0, "", "",
       TFiles{{"./two.txt", "[2]\n"}}},
      {"only a redirection creates the file and succeeds", "/c > empty.txt", 0, "", "",
       TFiles{{"./empty.txt", ""}}},
      {"an empty command succeeds", "/c", 0, ""},
      {"> without a target", "/c args x >", 1, "", Syntax},
      {"< without a target", "/c copyin <  ", 1, "", Syntax},
      {"an operator where a target belongs", "/c args > > x.txt", 1, "", Syntax},
      {">>> is >> with no target", "/c args >>> x.txt", 1, "", Syntax},
      {"a missing folder in an output target", R"(/c args x > c:\missing\x.txt)", 1, "",
       "系統找不到指定的路徑：c:\\missing\\x.txt\nThe system cannot find the path specified: "
       "c:\\missing\\x.txt\n"},
      {"a missing input file", "/c copyin < nofile.txt", 1, "",
       "系統找不到指定的檔案：nofile.txt\nThe system cannot find the file specified: nofile.txt\n"},
      {"the program's standard error is not redirected", R"(/c both > c:\both.txt)", 0, "",
       "to-stderr\n", TFiles{{"C:/both.txt", "to-stdout\n"}}},
  });
}

// The same rows as the Windows command.com's (RedirectionPromise.h).
TEST_F(CommandComTest, KeepsThePromiseOfRedirection) { RunPromise(RedirectionPromise()); }

TEST_F(CommandComTest, CreatesOutputFilesForTheOwnerOnly) {
  const TProcessResult Result = Run(R"(/c args x > c:\dump.sql >> c:\appended.sql)");
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(ModeOf(DriveC + "/dump.sql"), 0600u);
  EXPECT_EQ(ModeOf(DriveC + "/appended.sql"), 0600u);
  // A replaced file is a new one: it does not keep the old file's mode.
  WriteFile(DriveC + "/shared.sql", "old\n", 0644);
  EXPECT_EQ(Run(R"(/c args x > c:\shared.sql)").Status, 0);
  EXPECT_EQ(ModeOf(DriveC + "/shared.sql"), 0600u);
}

// A link at the target's place is replaced by the dump itself: the output
// never goes through it to a place outside drive C:.
TEST_F(CommandComTest, ReplacesALinkAtTheTargetInsteadOfWritingThroughIt) {
  const std::string Outside = Scratch.Path() + "/outside.txt";
  WriteFile(Outside, "outside\n");
  struct TLinkCase {
    const char* Name;
    std::string LinkTo;
  };
  const std::vector<TLinkCase> LinkCases = {{"a link to a file outside", Outside},
                                            {"a dangling link", Scratch.Path() + "/missing.txt"}};
  for (const TLinkCase& Case : LinkCases) {
    SCOPED_TRACE(Case.Name);
    const std::string Target = DriveC + "/linked.sql";
    std::filesystem::remove(Target);
    std::filesystem::create_symlink(Case.LinkTo, Target);
    EXPECT_EQ(Run(R"(/c args dump > c:\linked.sql)").Status, 0);
    EXPECT_FALSE(std::filesystem::is_symlink(Target));
    EXPECT_EQ(ReadFile(Target), "[dump]\n");
    EXPECT_EQ(ReadFile(Outside), "outside\n");
    EXPECT_FALSE(std::filesystem::exists(Scratch.Path() + "/missing.txt"));
  }
}

// Only a regular file of this user's with one name and command.com's mark
// is ever taken for a leftover: an entry of the temporaries' naming that
// is anything else stays, and what a link points to is never touched; so
// does a file of the user's named as the temporaries once were.
TEST_F(CommandComTest, LeavesWhatIsNoFileOfItsOwnNamedLikeALeftover) {
  const std::string Outside = Scratch.Path() + "/outside.txt";
  const std::string Named = DriveC + "/.big.sql.~command-com-75bb0e4f-AbCd12";
  struct TEntryCase {
    const char* Name;
    std::string Entry;
    void (*Make)(const std::string& Path, const std::string& Outside);
  };
  const std::vector<TEntryCase> EntryCases = {
      {"a link to a file outside", Named,
       [](const std::string& Path, const std::string& Outside) {
         std::filesystem::create_symlink(Outside, Path);
       }},
      {"a folder", Named,
       [](const std::string& Path, const std::string&) {
         std::filesystem::create_directory(Path);
       }},
      {"a pipe", Named,
       [](const std::string& Path, const std::string&) {
         ASSERT_EQ(mkfifo(Path.c_str(), 0600), 0);
       }},
      {"a file without the mark", Named,
       [](const std::string& Path, const std::string&) { WriteFile(Path, "mine\n", 0600); }},
      {"a hard link of a marked file", Named,
       [](const std::string& Path, const std::string& Outside) {
         MarkAsTemporary(Outside);
         std::filesystem::create_hard_link(Outside, Path);
       }},
      {"a hard link named as the temporaries once were", DriveC + "/.big.sql.Link01",
       [](const std::string& Path, const std::string& Outside) {
         std::filesystem::create_hard_link(Outside, Path);
       }},
  };
  for (const TEntryCase& Case : EntryCases) {
    SCOPED_TRACE(Case.Name);
    WriteFile(Outside, "outside\n", 0600);
    Case.Make(Case.Entry, Outside);
    EXPECT_EQ(Run(R"(/c args x > c:\big.sql)").Status, 0);
    EXPECT_EQ(ReadFile(DriveC + "/big.sql"), "[x]\n");
    struct stat Status {};
    EXPECT_EQ(lstat(Case.Entry.c_str(), &Status), 0) << "the entry was removed";
    EXPECT_EQ(ReadFile(Outside), "outside\n");
    std::filesystem::remove(Case.Entry);
    std::filesystem::remove(Outside);
    std::filesystem::remove(DriveC + "/big.sql");
  }
}

// A program that has started writing and then waits: it writes its name to
// its output, makes the file "started-NAME" and waits for "go-NAME" (both in
// the current folder), then exits with status 0.
void WriteWaitingProgram(const std::string& Path) {
  WriteScript(Path, R"(echo "$1"; : > "started-$1"
while [ ! -e "go-$1" ]; do /bin/sleep 0.02; done)");
}

// Told to stop while its program writes (TERM, or HUP when its window is
// closed), command.com passes the signal on, waits for the program, and
// leaves the target exactly as it was, with no temporary left.
TEST_F(CommandComTest, LeavesTheTargetAsItWasWhenToldToStop) {
  WriteWaitingProgram(Bin + "/waiting");
  for (const int Signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(Signal));
    TChildProcess Interpreter(Spec(HandOver("/c waiting one > old.txt"), {}));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Here + "/started-one"); },
                          std::chrono::seconds(20)));
    kill(Interpreter.Id(), Signal);
    const TProcessResult Result = Interpreter.Finish();
    EXPECT_EQ(Result.Status, 128 + Signal);
    std::filesystem::remove(Here + "/started-one");
    EXPECT_EQ(AllFiles(), Baseline);
  }
}

// A program that has exited 0 has written its whole output: a stop that
// came before its end (here sent by the program itself, which pays the
// stop passed on to it no heed) no longer costs the dump, and command.com
// says it succeeded.
TEST_F(CommandComTest, KeepsTheDumpOfAProgramThatExitedZeroWhenAStopComes) {
  WriteScript(Bin + "/stopsparent", R"(trap '' TERM; echo dump; kill -TERM $PPID; exit 0)");
  const TProcessResult Result = Run("/c stopsparent > old.txt");
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Err, "");
  TFiles Expected = Baseline;
  Expected["./old.txt"] = "dump\n";
  EXPECT_EQ(AllFiles(), Expected);
}

// Two commands aimed at one file never write into one file: each has a
// temporary of its own, and the one that completes last wins, whole.
TEST_F(CommandComTest, TwoCommandsOnOneTargetLeaveTheLaterCompleteOne) {
  WriteWaitingProgram(Bin + "/waiting");
  TChildProcess First(Spec(HandOver(R"(/c waiting first > c:\same.sql)"), {}));
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Here + "/started-first"); },
                        std::chrono::seconds(20)));
  EXPECT_EQ(Run(R"(/c args second > c:\same.sql)").Status, 0);
  EXPECT_EQ(ReadFile(DriveC + "/same.sql"), "[second]\n");
  WriteFile(Here + "/go-first", "");
  EXPECT_EQ(First.Finish().Status, 0);
  std::map<std::string, std::string> Expected = Baseline;
  Expected["C:/same.sql"] = "first\n";
  Expected["./started-first"] = "";
  Expected["./go-first"] = "";
  EXPECT_EQ(AllFiles(), Expected);
}

}  // namespace
