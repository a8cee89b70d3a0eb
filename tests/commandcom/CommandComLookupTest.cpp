// How command.com finds the program a command names, and the status it
// passes on.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/commandcom/CommandComFixture.h"

namespace {

TEST_F(CommandComTest, FindsTheProgramAndPassesItsStatusOn) {
  RunCases({
      {"found with .com added", "/c withcom", 0, "withcom.com\n"},
      {"found with .exe added", "/c withexe", 0, "withexe.exe\n"},
      {"found with .bat added", "/c withbat", 0, "withbat.bat\n"},
      {"the name as given comes before an added extension", "/c prefer", 0, "prefer\n"},
      {"the current folder comes before PATH", "/c here", 0, "current folder here\n"},
      {"a relative path with backslashes", R"(/c sub\tool)", 0, "sub tool\n"},
      // Looked up first, so no empty dump file is left behind.
      {"a missing program creates no file", "/c nosuch x > out.txt", 1, "",
       "錯誤的命令或檔案名稱：nosuch\nBad command or file name: nosuch\n"},
      {"a file without execute permission is not a program", "/c plain", 1, "",
       "錯誤的命令或檔案名稱：plain\nBad command or file name: plain\n"},
      {"the exit status is passed through", "/c status 7", 7, ""},
      {"a program ended by a signal gives 128 + its number", "/c killself", 128 + SIGTERM, ""},
  });
}

struct TSearchCase {
  const char* Name;
  std::string Path;
  int Status;
  const char* Out;
  const char* Err;
};

// A PATH entry relative to the folder command.com runs in is never searched:
// whoever can write there would have their program run with the password.
TEST_F(CommandComTest, SearchesOnlyAbsolutePathFolders) {
  const std::vector<TSearchCase> Cases = {
      {"a relative entry", "sub:" + Bin, 1, "",
       "錯誤的命令或檔案名稱：tool\nBad command or file name: tool\n"},
      {"the same folder named absolutely", Here + "/sub:" + Bin, 0, "sub tool\n", ""},
  };
  for (const TSearchCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TProcessResult Result = RunProcess(Spec({"/c", "tool"}, {"PATH=" + Case.Path}));
    EXPECT_EQ(Result.Status, Case.Status);
    EXPECT_EQ(Result.Out, Case.Out);
    EXPECT_EQ(Result.Err, Case.Err);
  }
}

}  // namespace
