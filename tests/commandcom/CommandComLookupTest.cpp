// How command.com finds the program a command names, and the status it
// passes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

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

struct TTrustCase {
  const char* Name;
  std::function<void()> Make;  // the places, from the world as SetUp left it
  std::string Path;            // "@" for the scratch folder
  const char* Command;         // after "/c"
  int Status;
  const char* Out;
  std::string Err;  // "@" for the scratch folder
};

// A bare name's program is run only when no one but the user or root may
// change it or a folder on the way to it; one that fails is passed over,
// and when none is left the sentence says why. uid 65534 plays another
// user; the tests run as root.
TEST_F(CommandComTest, RunsOnlyProgramsNoOneElseMayChange) {
  const std::string Other = Scratch.Path() + "/other";
  const auto Planted = [&] {
    std::filesystem::create_directories(Other);
    ASSERT_EQ(chown(Other.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(Other.c_str(), 0777), 0);
    WriteScript(Other + "/emit", "echo planted");
  };
  const std::string NotOwn =
      "通往 @/other/emit 的資料夾 @/other 屬於其他使用者，所以不執行這個程式；請把該資料夾從 PATH "
      "中移除。\nThe folder @/other on the way to @/other/emit belongs to another user, so that "
      "program is not run; remove the folder from PATH.\n";
  const std::string HereOpen =
      "通往 @/here/here 的資料夾 @/here 其他人也能寫入 (權限 0777)，所以不執行這個程式；請移除他們"
      "的寫入權限 (chmod go-w)，或把該資料夾從 PATH 中移除。\nThe folder @/here on the way to "
      "@/here/here can be written by others (mode 0777), so that program is not run; remove their "
      "write access (chmod go-w) or the folder from PATH.\n";
  const std::vector<TTrustCase> Cases = {
      {"another user's 0777 folder first on PATH", Planted, "@/other:" + Bin, "emit hi", 0, "hi\n",
       ""},
      {"another user's 0777 folder alone on PATH", Planted, "@/other", "emit hi", 1, "", NotOwn},
      {"the current folder writable by others", [&] { ASSERT_EQ(chmod(Here.c_str(), 0777), 0); },
       Bin, "here", 0, "bin here\n", ""},
      {"the current folder writable by others, nothing on PATH",
       [&] { ASSERT_EQ(chmod(Here.c_str(), 0777), 0); }, "/nonexistent", "here", 1, "", HereOpen},
      {"another user's program in the current folder",
       [&] { ASSERT_EQ(chown((Here + "/here").c_str(), 65534, 65534), 0); }, Bin, "here", 0,
       "bin here\n", ""},
  };
  const auto Expand = [&](std::string Text) {
    for (std::size_t At = Text.find('@'); At != std::string::npos;
         At = Text.find('@', At + Scratch.Path().size()))
      Text.replace(At, 1, Scratch.Path());
    return Text;
  };
  for (const TTrustCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::filesystem::remove_all(Other);
    ASSERT_EQ(chmod(Here.c_str(), 0700), 0);
    std::filesystem::remove(Here + "/here");
    WriteScript(Here + "/here", "echo current folder here");
    Case.Make();
    const TProcessResult Result =
        RunProcess(Spec({"/c", Case.Command}, {"PATH=" + Expand(Case.Path)}));
    EXPECT_EQ(Result.Status, Case.Status);
    EXPECT_EQ(Result.Out, Case.Out);
    EXPECT_EQ(Result.Err, Expand(Case.Err));
  }
  ASSERT_EQ(chmod(Here.c_str(), 0700), 0);
}

}  // namespace
