// command.com's parameters: how they arrive, the /c switch, and how the
// command splits into words. The real binary in a scratch world (see
// CommandComFixture.h), its output, status and files asserted whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commandcom/CommandComFixture.h"

namespace {

const char* const Usage = "用法：command.com /c 命令\nUsage: command.com /c COMMAND\n";

TEST_F(CommandComTest, SplitsTheCommandIntoWordsAsTyped) {
  RunCases({
      {"words split at spaces and tabs", "/c args a  b\tc", 0, "[a]\n[b]\n[c]\n"},
      {"quotes group a word and are removed", R"(/c args "a b" c)", 0, "[a b]\n[c]\n"},
      {"quotes mid-word join one word", R"(/c args a"b c"d)", 0, "[ab cd]\n"},
      {"empty quotes give an empty word", R"(/c args "" x "")", 0, "[]\n[x]\n[]\n"},
      {"an unterminated quote runs to the end of the line", R"(/c args x "a b > c)", 0,
       "[x]\n[a b > c]\n"},
      {"a quoted operator is a plain word", R"(/c args ">" "<" ">>")", 0, "[>]\n[<]\n[>>]\n"},
      // Backslashes are literal, and a word that looks like a drive path or a
      // folder is never rewritten: only the program and targets are mapped.
      {"backslashes and drive-like words reach the program as typed",
       R"(/c args c:\dir\ -h d:\x a\"b c" ..\up)", 0,
       "[c:\\dir\\]\n[-h]\n[d:\\x]\n[a\\b c]\n[..\\up]\n"},
      // Pipes, chaining, escapes and variables are not this interpreter's.
      {"| & ^ % are plain characters", "/c args a|b c&d ^e %PATH%", 0,
       "[a|b]\n[c&d]\n[^e]\n[%PATH%]\n"},
  });
}

TEST_F(CommandComTest, RunsOnlyACommandAfterTheSlashCSwitch) {
  RunCases({
      {"\"/C\" in upper case, blanks before it", "  /C args x", 0, "[x]\n"},
      {"parameters without /c", "/k args x", 1, "", Usage},
      {"/c glued to the command is another switch", "/cargs x", 1, "", Usage},
      {"no parameters at all", "", 1, "", Usage},
  });
}

// From a shell or a test the parameters are the arguments joined by single
// spaces, so quoting works across them as on one line.
TEST_F(CommandComTest, JoinsItsArgumentsWithoutTheVariable) {
  const TProcessResult Result = RunWithArguments({"/c", "args", "\"a", "b\"", "c d"});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Out, "[a b]\n[c]\n[d]\n");
  EXPECT_EQ(Result.Err, "");
}

}  // namespace
