// command.com as a black box: the real binary in a scratch world (see
// CommandComFixture.h), its output, status and every file asserted whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CommandComFixture.h"

namespace {

struct TCommandCase {
  const char* Name;
  const char* Parameters;
  const char* Input;
  int Status;
  const char* Out;
  const char* Err;
  // Files made or changed, by "C:/path" or "./path", with their whole text.
  std::map<std::string, std::string> Changed;
};

const char* const Syntax = "The syntax of the command is incorrect.\n";
const char* const Usage = "Usage: command.com /c COMMAND\n";

const std::vector<TCommandCase> Cases = {
    // Words and quotes.
    {"words split at spaces and tabs", "/c args a  b\tc", "", 0, "[a]\n[b]\n[c]\n", "", {}},
    {"quotes group a word and are removed", R"(/c args "a b" c)", "", 0, "[a b]\n[c]\n", "", {}},
    {"quotes mid-word join one word", R"(/c args a"b c"d)", "", 0, "[ab cd]\n", "", {}},
    {"empty quotes give an empty word", R"(/c args "" x "")", "", 0, "[]\n[x]\n[]\n", "", {}},
    {"an unterminated quote runs to the end of the line",
     R"(/c args x "a b > c)",
     "",
     0,
     "[x]\n[a b > c]\n",
     "",
     {}},
    {"a quoted operator is a plain word",
     R"(/c args ">" "<" ">>")",
     "",
     0,
     "[>]\n[<]\n[>>]\n",
     "",
     {}},
    // Backslashes are literal, and a word that looks like a drive path or a
    // folder is never rewritten: only the program and targets are mapped.
    {"backslashes and drive-like words reach the program as typed",
     R"(/c args c:\dir\ -h d:\x a\"b c" ..\up)",
     "",
     0,
     "[c:\\dir\\]\n[-h]\n[d:\\x]\n[a\\b c]\n[..\\up]\n",
     "",
     {}},
    // Pipes, chaining, escapes and variables are not this interpreter's.
    {"| & ^ % are plain characters",
     "/c args a|b c&d ^e %PATH%",
     "",
     0,
     "[a|b]\n[c&d]\n[^e]\n[%PATH%]\n",
     "",
     {}},
    {"\"/C\" in upper case, blanks before it", "  /C args x", "", 0, "[x]\n", "", {}},

    // Redirections.
    {"> creates a file", "/c args one > new.txt", "", 0, "", "", {{"./new.txt", "[one]\n"}}},
    {"> replaces an existing file",
     "/c args new > old.txt",
     "",
     0,
     "",
     "",
     {{"./old.txt", "[new]\n"}}},
    {">> appends to an existing file",
     "/c args more >> old.txt",
     "",
     0,
     "",
     "",
     {{"./old.txt", "old\n[more]\n"}}},
    {">> creates a missing file",
     "/c args x >>fresh.txt",
     "",
     0,
     "",
     "",
     {{"./fresh.txt", "[x]\n"}}},
    {"< feeds a file to standard input",
     "/c copyin < input.txt",
     "ignored\n",
     0,
     "line one\nline two\n",
     "",
     {}},
    {"no space before the target",
     R"(/c args a >c:\out.txt)",
     "",
     0,
     "",
     "",
     {{"C:/out.txt", "[a]\n"}}},
    {"an operator inside a word ends it; words after the target still count",
     "/c args a>b.txt c",
     "",
     0,
     "",
     "",
     {{"./b.txt", "[a]\n[c]\n"}}},
    {"a quoted target may hold blanks",
     R"(/c args x > "my file.txt")",
     "",
     0,
     "",
     "",
     {{"./my file.txt", "[x]\n"}}},
    {"input and output together",
     R"(/c copyin <input.txt >c:\copy.txt)",
     "",
     0,
     "",
     "",
     {{"C:/copy.txt", "line one\nline two\n"}}},
    // As cmd does: every output file is created, the last one gets the output.
    // ">" replaces its target only with the output of a command that
    // succeeded; anything else leaves it, and no temporary, behind.
    {"a failing program leaves the target as it was", "/c status 3 > old.txt", "", 3, "", "", {}},
    {"a program ended by a signal leaves the target as it was",
     "/c killself > old.txt",
     "",
     128 + SIGTERM,
     "",
     "",
     {}},
    {"a failing program creates no file", "/c status 3 > fresh.txt", "", 3, "", "", {}},
    {"a folder as the target is refused before the program runs",
     "/c args x > sub",
     "",
     1,
     "",
     "Access is denied: sub\n",
     {}},
    {"the last output redirection wins and all are created",
     "/c args x > first.txt >> second.txt",
     "",
     0,
     "",
     "",
     {{"./first.txt", ""}, {"./second.txt", "[x]\n"}}},
    // Digits are not file numbers here.
    {"2>x is the word 2 and output to x",
     "/c args 2>two.txt",
     "",
     0,
     "",
     "",
     {{"./two.txt", "[2]\n"}}},
    {"only a redirection creates the file and succeeds",
     "/c > empty.txt",
     "",
     0,
     "",
     "",
     {{"./empty.txt", ""}}},
    {"an empty command succeeds", "/c", "", 0, "", "", {}},
    {"> without a target", "/c args x >", "", 1, "", Syntax, {}},
    {"< without a target", "/c copyin <  ", "", 1, "", Syntax, {}},
    {"an operator where a target belongs", "/c args > > x.txt", "", 1, "", Syntax, {}},
    {">>> is >> with no target", "/c args >>> x.txt", "", 1, "", Syntax, {}},
    {"a missing folder in an output target",
     R"(/c args x > c:\missing\x.txt)",
     "",
     1,
     "",
     "The system cannot find the path specified: c:\\missing\\x.txt\n",
     {}},
    {"a missing input file",
     "/c copyin < nofile.txt",
     "",
     1,
     "",
     "The system cannot find the file specified: nofile.txt\n",
     {}},
    {"the program's standard error is not redirected",
     R"(/c both > c:\both.txt)",
     "",
     0,
     "",
     "to-stderr\n",
     {{"C:/both.txt", "to-stdout\n"}}},

    // Drive paths.
    {"drive path in lower case with backslashes",
     R"(/c args x > c:\tools\low.txt)",
     "",
     0,
     "",
     "",
     {{"C:/tools/low.txt", "[x]\n"}}},
    {"drive path in upper case with slashes",
     "/c args x > C:/tools/up.txt",
     "",
     0,
     "",
     "",
     {{"C:/tools/up.txt", "[x]\n"}}},
    {"a drive name without separator is relative to the root",
     "/c args x > c:plain.txt",
     "",
     0,
     "",
     "",
     {{"C:/plain.txt", "[x]\n"}}},
    {".. at the root stays inside the drive",
     R"(/c args x > c:\..\..\tools\..\..\esc.txt)",
     "",
     0,
     "",
     "",
     {{"C:/esc.txt", "[x]\n"}}},
    {". and empty components are dropped",
     R"(/c args x > c:\tools\.\\\/dot.txt)",
     "",
     0,
     "",
     "",
     {{"C:/tools/dot.txt", "[x]\n"}}},
    {"another drive as a target", R"(/c args x > d:\x.txt)", "", 1, "", "Invalid drive D:.\n", {}},
    {"another drive as the program", R"(/c e:\tools\dtool)", "", 1, "", "Invalid drive E:.\n", {}},
    {"a program on drive C: found with .exe added",
     R"(/c c:\tools\dtool a b)",
     "",
     0,
     "dtool a b\n",
     "",
     {}},
    {"a program on drive C: in upper case with slashes",
     "/c C:/tools/dtool.exe",
     "",
     0,
     "dtool \n",
     "",
     {}},

    // Finding the program.
    {"found with .com added", "/c withcom", "", 0, "withcom.com\n", "", {}},
    {"found with .exe added", "/c withexe", "", 0, "withexe.exe\n", "", {}},
    {"found with .bat added", "/c withbat", "", 0, "withbat.bat\n", "", {}},
    {"the name as given comes before an added extension", "/c prefer", "", 0, "prefer\n", "", {}},
    {"the current folder comes before PATH", "/c here", "", 0, "current folder here\n", "", {}},
    {"a relative path with backslashes", R"(/c sub\tool)", "", 0, "sub tool\n", "", {}},
    // Looked up first, so no empty dump file is left behind.
    {"a missing program creates no file",
     "/c nosuch x > out.txt",
     "",
     1,
     "",
     "Bad command or file name: nosuch\n",
     {}},
    {"a file without execute permission is not a program",
     "/c plain",
     "",
     1,
     "",
     "Bad command or file name: plain\n",
     {}},
    {"the exit status is passed through", "/c status 7", "", 7, "", "", {}},
    {"a program ended by a signal gives 128 + its number",
     "/c killself",
     "",
     128 + SIGTERM,
     "",
     "",
     {}},

    // The switch.
    {"parameters without /c", "/k args x", "", 1, "", Usage, {}},
    {"/c glued to the command is another switch", "/cargs x", "", 1, "", Usage, {}},
    {"no parameters at all", "", "", 1, "", Usage, {}},
};

TEST_F(CommandComTest, RunsEachCommandLine) {
  for (const TCommandCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Each row starts from the same world.
    for (const auto& [Name, Text] : AllFiles())
      if (!Baseline.count(Name))
        std::filesystem::remove(PathOf(Name));
    for (const auto& [Name, Text] : Baseline)
      WriteFile(PathOf(Name), Text, ModeOf(PathOf(Name)));

    const TProcessResult Result = Run(Case.Parameters, Case.Input);
    EXPECT_EQ(Result.Status, Case.Status);
    EXPECT_EQ(Result.Out, Case.Out);
    EXPECT_EQ(Result.Err, Case.Err);
    std::map<std::string, std::string> Expected = Baseline;
    for (const auto& [Name, Text] : Case.Changed)
      Expected[Name] = Text;
    EXPECT_EQ(AllFiles(), Expected);
  }
}

// From a shell or a test the parameters are the arguments joined by single
// spaces, so quoting works across them as on one line.
TEST_F(CommandComTest, JoinsItsArgumentsWithoutTheVariable) {
  const TProcessResult Result = RunWithArguments({"/c", "args", "\"a", "b\"", "c d"});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Out, "[a b]\n[c]\n[d]\n");
  EXPECT_EQ(Result.Err, "");
}

// The variable wins over the arguments and never reaches the program;
// neither does the hold switch.
TEST_F(CommandComTest, TakesTheCommandLineVariableAndHidesItFromTheProgram) {
  WriteScript(
      Bin + "/showenv",
      R"(printf '%s\n' "${DBBACKUP_COMMAND_LINE-unset}" "${DBBACKUP_HOLD_ON_ERROR-unset}")");
  TProcessSpec Spec = this->Spec({"/c", "args", "from-arguments"},
                                 {"DBBACKUP_COMMAND_LINE=/c showenv", "DBBACKUP_HOLD_ON_ERROR=1"});
  const TProcessResult Result = RunProcess(Spec);
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Out, "unset\nunset\n");
  EXPECT_EQ(Result.Err, "");
}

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
    TChildProcess Interpreter(Spec({}, {"DBBACKUP_COMMAND_LINE=/c waiting one > old.txt"}));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Here + "/started-one"); },
                          std::chrono::seconds(20)));
    kill(Interpreter.Id(), Signal);
    const TProcessResult Result = Interpreter.Finish();
    EXPECT_EQ(Result.Status, 128 + Signal);
    std::filesystem::remove(Here + "/started-one");
    EXPECT_EQ(AllFiles(), Baseline);
  }
}

// Two commands aimed at one file never write into one file: each has a
// temporary of its own, and the one that completes last wins, whole.
TEST_F(CommandComTest, TwoCommandsOnOneTargetLeaveTheLaterCompleteOne) {
  WriteWaitingProgram(Bin + "/waiting");
  TChildProcess First(Spec({}, {R"(DBBACKUP_COMMAND_LINE=/c waiting first > c:\same.sql)"}));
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

// The MySQL client programs in c:\mysql\bin get their password from an
// option file on a pipe, never as a word of their arguments; other programs
// get every word as typed.
TEST_F(CommandComTest, HandsAClientItsPasswordThroughAnOptionFile) {
  // Prints each argument, and the option file's text where one is named.
  WriteScript(DriveC + "/mysql/bin/client", R"(for a in "$@"; do
  case $a in
    --defaults-extra-file=/dev/fd/*) printf '[option file]\n'; /bin/cat "${a#*=}" ;;
    *) printf '[%s]\n' "$a" ;;
  esac
done)");
  struct THandoverCase {
    const char* Name;
    const char* Parameters;
    const char* Out;
  };
  const std::vector<THandoverCase> HandoverCases = {
      {"the password word becomes an option file",
       R"(/c c:\mysql\bin\client -u backup -ps3cret -h dbhost shop)",
       "[option file]\n[client]\npassword=\"s3cret\"\n[-u]\n[backup]\n[-h]\n[dbhost]\n[shop]\n"},
      {"without a password nothing is added", R"(/c c:\mysql\bin\client -u backup shop)",
       "[-u]\n[backup]\n[shop]\n"},
      {"a bare -p stays, so the client asks for the password",
       R"(/c c:\mysql\bin\client -u backup -p shop)", "[-u]\n[backup]\n[-p]\n[shop]\n"},
      {"a program elsewhere gets the word as typed", "/c args -u backup -ps3cret",
       "[-u]\n[backup]\n[-ps3cret]\n"},
  };
  for (const THandoverCase& Case : HandoverCases) {
    SCOPED_TRACE(Case.Name);
    const TProcessResult Result = Run(Case.Parameters);
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Out, Case.Out);
    EXPECT_EQ(Result.Err, "");
  }
}

TEST_F(CommandComTest, CreatesAMissingDriveRootPrivateAndLeavesAnExistingOneAlone) {
  const std::string Fresh = Scratch.Path() + "/new/deeper/drive_c";
  const TProcessResult Result =
      RunProcess(Spec({"/c", "args", "x", ">", "c:\\made.txt"}, {"DBBACKUP_DRIVE_C=" + Fresh}));
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Err, "");
  EXPECT_EQ(ModeOf(Fresh), 0700u);
  EXPECT_EQ(ReadFile(Fresh + "/made.txt"), "[x]\n");

  chmod(DriveC.c_str(), 0750);
  EXPECT_EQ(Run("/c args x").Status, 0);
  EXPECT_EQ(ModeOf(DriveC), 0750u);
}

// The backup command names c:\mysql\bin\mysqldump; on first use it becomes a
// link to the dump utility on PATH.
TEST_F(CommandComTest, LinksTheDumpUtilityOnFirstUse) {
  struct TLinkCase {
    const char* Name;
    std::vector<const char*> Utilities;  // put in a folder on PATH
    const char* LinkedTo;                // nullptr: no link
  };
  const std::vector<TLinkCase> LinkCases = {
      {"mysqldump is preferred", {"mysqldump", "mariadb-dump"}, "mysqldump"},
      {"mariadb-dump when mysqldump is missing", {"mariadb-dump"}, "mariadb-dump"},
      {"nothing to link", {}, nullptr},
  };
  const std::string Tool = DriveC + "/mysql/bin/mysqldump";
  for (const TLinkCase& Case : LinkCases) {
    SCOPED_TRACE(Case.Name);
    TScratchFolder Utilities;
    for (const char* Name : Case.Utilities)
      WriteScript(Utilities.Path() + "/" + Name, std::string("printf %s ") + Name + R"(; for a; do
  case $a in --defaults-extra-file=*) printf ' [option file]' ;; *) printf ' %s' "$a" ;; esac
done; echo; echo "--" >&2)");
    std::filesystem::remove_all(DriveC + "/mysql");

    const TProcessResult Result =
        RunProcess(Spec({"/c", R"(c:\mysql\bin\mysqldump -u backup -psecret -h dbhost shop)", ">",
                         R"(c:\shop20040305.sql)"},
                        {"PATH=" + Bin + ":" + Utilities.Path()}));
    if (Case.LinkedTo) {
      EXPECT_EQ(Result.Status, 0);
      EXPECT_EQ(Result.Err, "--\n");
      EXPECT_EQ(std::filesystem::read_symlink(Tool), Utilities.Path() + "/" + Case.LinkedTo);
      EXPECT_EQ(ReadFile(DriveC + "/shop20040305.sql"),
                std::string(Case.LinkedTo) + " [option file] -u backup -h dbhost shop\n");
    } else {
      EXPECT_EQ(Result.Status, 1);
      EXPECT_EQ(Result.Err, "Bad command or file name: c:\\mysql\\bin\\mysqldump\n");
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Tool)));
    }
  }
}

// A dump tool already in place (here with an added extension) is used as it
// is, and a dangling link of ours is replaced.
TEST_F(CommandComTest, KeepsAnExistingDumpToolAndReplacesADanglingLink) {
  TScratchFolder Utilities;
  WriteScript(Utilities.Path() + "/mysqldump", "echo from-path");
  const std::vector<std::string> Path = {"PATH=" + Bin + ":" + Utilities.Path()};
  const std::string Tool = DriveC + "/mysql/bin/mysqldump";

  WriteScript(Tool + ".exe", "echo own-tool");
  EXPECT_EQ(RunProcess(Spec({"/c", R"(c:\mysql\bin\mysqldump)"}, Path)).Out, "own-tool\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Tool)));

  std::filesystem::remove(Tool + ".exe");
  std::filesystem::create_symlink(Scratch.Path() + "/uninstalled", Tool);
  EXPECT_EQ(RunProcess(Spec({"/c", R"(c:\mysql\bin\mysqldump)"}, Path)).Out, "from-path\n");
  EXPECT_EQ(std::filesystem::read_symlink(Tool), Utilities.Path() + "/mysqldump");
}

const char* const HoldNote =
    "命令失敗 (結束代碼 3)。按 Enter 關閉此視窗。\n"
    "The command failed (exit code 3). Press Enter to close this window.\n";

// In a window of its own a failed command waits for Enter, so its error
// stays readable; a successful one closes at once.
TEST_F(CommandComTest, HoldsOnErrorUntilEnter) {
  TChildProcess Failing(
      Spec({}, {"DBBACKUP_COMMAND_LINE=/c status 3", "DBBACKUP_HOLD_ON_ERROR=1"}));
  EXPECT_TRUE(Failing.StillRunningAfter(std::chrono::milliseconds(300)));
  Failing.Write("\n");
  const TProcessResult Failed = Failing.Finish();
  EXPECT_EQ(Failed.Status, 3);
  EXPECT_EQ(Failed.Err, HoldNote);

  TChildProcess Succeeding(
      Spec({}, {"DBBACKUP_COMMAND_LINE=/c status 0", "DBBACKUP_HOLD_ON_ERROR=1"}));
  EXPECT_FALSE(Succeeding.StillRunningAfter(std::chrono::seconds(5)));
  EXPECT_EQ(Succeeding.Finish().Err, "");
}

// The note says what became of the file the command was to replace.
TEST_F(CommandComTest, TellsWhetherTheEarlierFileWasKept) {
  struct TNoteCase {
    const char* Name;
    const char* Parameters;
    const char* Err;
  };
  const std::vector<TNoteCase> NoteCases = {
      {"an earlier file of that name", "/c status 3 > old.txt",
       "命令失敗 (結束代碼 3)。原有的 old.txt 已保留。按 Enter 關閉此視窗。\n"
       "The command failed (exit code 3). The earlier old.txt was kept. "
       "Press Enter to close this window.\n"},
      {"no earlier file", R"(/c status 3 > c:\new.sql)",
       "命令失敗 (結束代碼 3)。沒有寫入 c:\\new.sql。按 Enter 關閉此視窗。\n"
       "The command failed (exit code 3). Nothing was written to c:\\new.sql. "
       "Press Enter to close this window.\n"},
      {"the program is not found", "/c nosuch > old.txt",
       "Bad command or file name: nosuch\n"
       "命令失敗 (結束代碼 1)。原有的 old.txt 已保留。按 Enter 關閉此視窗。\n"
       "The command failed (exit code 1). The earlier old.txt was kept. "
       "Press Enter to close this window.\n"},
      {">> names no file to replace", "/c status 3 >> old.txt",
       "命令失敗 (結束代碼 3)。按 Enter 關閉此視窗。\n"
       "The command failed (exit code 3). Press Enter to close this window.\n"},
  };
  for (const TNoteCase& Case : NoteCases) {
    SCOPED_TRACE(Case.Name);
    const TProcessResult Result = Run(Case.Parameters, "\n", {"DBBACKUP_HOLD_ON_ERROR=1"});
    EXPECT_EQ(Result.Err, Case.Err);
    EXPECT_EQ(AllFiles(), Baseline);
  }
}

TEST_F(CommandComTest, HoldsOnInterpreterErrorsAndEndsAtEndOfInput) {
  const TProcessResult Result = Run("/c nosuch", "", {"DBBACKUP_HOLD_ON_ERROR=1"});
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err,
            "Bad command or file name: nosuch\n"
            "命令失敗 (結束代碼 1)。按 Enter 關閉此視窗。\n"
            "The command failed (exit code 1). Press Enter to close this window.\n");
  // Without the switch nothing waits and no note is printed.
  EXPECT_EQ(Run("/c status 3").Err, "");
}

}  // namespace
