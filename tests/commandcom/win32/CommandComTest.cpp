// command.com for Windows as a black box, run as a command typed at a
// prompt is (sharing the test's console): what it prints, its exit status
// and the files it leaves.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "drive/DriveProgram.h"
#include "system/win32/WideText.h"
#include "tests/commandcom/win32/CommandComFixture.h"

namespace {

// The rest of the promise of ">" is the table both command.com's keep
// (RedirectionPromise.h, below).
TEST_F(CommandComTest, ReplacesATargetOnlyWithACompleteResult) {
  RunCases({
      {"a drive path is the system's own",
       "/c emit whole 0 > {here}\\whole.sql",
       0,
       "",
       "",
       {{"whole.sql", "whole\n"}}},
  });
}

// The same rows as the POSIX command.com's (RedirectionPromise.h).
TEST_F(CommandComTest, KeepsThePromiseOfRedirection) { RunPromise(RedirectionPromise()); }

TEST_F(CommandComTest, AppendsAndReads) {
  RunCases({
      {">> appends to what is there",
       "/c emit more 0 >> old.txt",
       0,
       "",
       "",
       {{"old.txt", "old\nmore\n"}}},
      {">> keeps what a failing program wrote",
       "/c emit more 2 >> old.txt",
       2,
       "",
       "",
       {{"old.txt", "old\nmore\n"}}},
      {">> makes a file that is not there",
       "/c emit first 0 >> fresh.txt",
       0,
       "",
       "",
       {{"fresh.txt", "first\n"}}},
      {"< is the program's input",
       "/c copyin < input.txt > copy.txt",
       0,
       "",
       "",
       {{"copy.txt", "line one\nline two\n"}}},
      {"an input that is not there", "/c copyin < none.txt", 1, "",
       "系統找不到指定的檔案：none.txt\nThe system cannot find the file specified: none.txt\n"},
      {"without redirections the program has command.com's own handles",
       "/c copyin",
       0,
       "typed\n",
       "",
       {},
       "typed\n"},
  });
}

TEST_F(CommandComTest, FindsTheProgram) {
  RunCases({
      {"a program with .exe is found without it on PATH", "/c withexe", 0, "bin\\withexe.exe\n"},
      {".com comes before .exe", "/c prefer", 0, "bin\\prefer.com\n"},
      {"the current folder comes before PATH", "/c here", 0, "here\\here.exe\n"},
      {"a name with a folder is used as typed", "/c sub\\tool", 0, "sub\\tool.exe\n"},
      {"a full path", "/c {bin}\\status.exe 4", 4, ""},
      {"a batch file", "/c withbat", 0, "bin\\withbat.bat\r\n"},
      {"a missing program, and no file made", "/c nosuch a > out.sql", 1, "",
       "錯誤的命令或檔案名稱：nosuch\nBad command or file name: nosuch\n"},
      {"a folder is no program", "/c sub", 1, "",
       "錯誤的命令或檔案名稱：sub\nBad command or file name: sub\n"},
      {"the exit status is the program's", "/c status 7", 7, ""},
      {"its standard output and error", "/c both", 0, "to-stdout\n", "to-stderr\n"},
      {"parameters without /c", "/k status 0", 1, "",
       "用法：command.com /c 命令\nUsage: command.com /c COMMAND\n"},
      {"a syntax error", "/c status 0 >", 1, "",
       "命令的語法不正確。\nThe syntax of the command is incorrect.\n"},
  });
}

// The program that dbbackup names at a fixed place (ProvideDriveProgram),
// and every other in its folder, comes with the MySQL or MariaDB client: one
// missing there says so and what is to be there. The name is compared as
// the system compares paths, whatever the case of its letters.
TEST_F(CommandComTest, SaysWhereAMissingClientProgramComesFrom) {
  ProvideDriveProgram({Here + "\\mysql\\bin\\mysqldump", {"mysqldump", "mariadb-dump"}});
  struct TClientCase {
    const char* Name;
    const char* Typed;
    const char* File;  // what the client's installation is to put there
  };
  const std::vector<TClientCase> Cases = {
      {"the drive program", "{here}\\mysql\\bin\\mysqldump", "{here}\\mysql\\bin\\mysqldump.exe"},
      {"another in its folder, with slashes and in other case", "{here}/MySQL/BIN/mysql.exe",
       "{here}/MySQL/BIN/mysql.exe"},
      {"a folder above it", "{here}\\mysql\\mysqldump", nullptr},
  };
  for (const TClientCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Typed = Expand(Case.Typed);
    const TRunResult Result = Run("/c " + Typed + " -u backup shop > shop.sql");
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    if (Case.File) {
      const std::string File = Expand(Case.File);
      EXPECT_EQ(Result.Err, "錯誤的命令或檔案名稱：" + Typed +
                                "。請安裝或複製 Windows 版的 MySQL 或 MariaDB 用戶端，讓 " + File +
                                " 存在。\nBad command or file name: " + Typed +
                                ". Install or copy the MySQL or MariaDB client for Windows so "
                                "that " +
                                File + " exists.\n");
    } else {
      EXPECT_EQ(Result.Err,
                "錯誤的命令或檔案名稱：" + Typed + "\nBad command or file name: " + Typed + "\n");
    }
    EXPECT_EQ(Result.Files, Baseline);
  }
  SetEnvironmentVariableA("DBBACKUP_DRIVE_PROGRAM", nullptr);
}

// The words reach the program as its argv, whatever the C runtime's
// quoting needs: blanks, empty words, backslashes before a closing quote.
TEST_F(CommandComTest, PassesTheWordsAsTheProgramsArgv) {
  RunCases({
      {"plain words", "/c args a b", 0, "[a]\n[b]\n"},
      {"blanks inside a word", "/c args \"two words\" \"a\ttab\"", 0, "[two words]\n[a\ttab]\n"},
      {"empty words", "/c args \"\" x \"\"", 0, "[]\n[x]\n[]\n"},
      {"backslashes stay as they are", R"(/c args a\b c:\x\ \\server\share)", 0,
       "[a\\b]\n[c:\\x\\]\n[\\\\server\\share]\n"},
      {"backslashes before the quote that a blank needs",
       R"(/c args "ends in a backslash\" "two\\ at the end\\")", 0,
       "[ends in a backslash\\]\n[two\\\\ at the end\\\\]\n"},
      {"quotes group mid-word", R"(/c args a"b c"d)", 0, "[ab cd]\n"},
      {"characters other shells act on", R"(/c args %PATH% "|&^" !x!)", 0,
       "[%PATH%]\n[|&^]\n[!x!]\n"},
      {"UTF-8", "/c args 商店 \"已寫入 1 MB\"", 0, "[商店]\n[已寫入 1 MB]\n"},
  });
}

// Names reach a client as typed when it reads its wide command line, as
// current clients do; one that reads its ANSI line gets them in the code
// page it runs in, which has no Chinese under Wine's default 1252.
TEST_F(CommandComTest, NamesReachAClientAsTypedOnlyThroughItsWideLine) {
  RunCases({
      {"a client reading its wide line", "/c args 商店 shop_商店", 0, "[商店]\n[shop_商店]\n"},
      {"a client reading its ANSI line", "/c ansiargs 商店 shop_商店", 0,
       "code page 1252\n[??]\n[shop_??]\n"},
  });
}

// The whole line the system gives, however many bytes of UTF-8 it is, and
// a program started only on a line the system takes whole.
TEST_F(CommandComTest, TakesTheLongestLinesWhole) {
  // 30,000 characters, 90,000 bytes: the system's ANSI copy of the line
  // wraps at 65,536 bytes and would have lost the redirection.
  std::string Chinese;
  for (int Each = 0; Each < 30000; ++Each)
    Chinese += "商";
  const std::string LongChinese = "/c emit " + Chinese + " 0 > out.sql";
  // Typed 20,005 characters long, the word takes 40,005 in the line the C
  // runtime reads back, its backslashes doubled before the closing quote.
  const std::string Doubled = "/c emit \"a b" + std::string(20000, '\\') + "\" 0 > old.txt";
  RunCases({
      {"a line of more than 65,535 bytes of UTF-8 reaches the program whole",
       LongChinese.c_str(),
       0,
       "",
       "",
       {{"out.sql", Chinese + "\n"}}},
      {"a program whose own line would be too long is not started, the target kept",
       Doubled.c_str(), 1, "",
       "無法執行 emit：它啟動時的命令列（以完整路徑指名程式）超過系統允許的 32766 "
       "個字元。請縮短命令，或把程式放在路徑較短的資料夾。\nCannot run emit: the command line "
       "it is started with, which names it by its full path, is longer than the system allows "
       "(32766 characters). Shorten the command, or keep the program in a folder with a "
       "shorter path.\n"},
  });
}

// The name is made as UTF-8 wants it, as Wine keeps it on the Linux side
// of its drive (wine_get_unix_file_name; not there on Windows itself).
TEST_F(CommandComTest, NamesTheTargetInUtf8) {
  const TRunResult Result = Run("/c emit 商店 0 > 商店20261222.sql");
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Err, "");
  TFiles Expected = Baseline;
  Expected["商店20261222.sql"] = "商店\n";
  EXPECT_EQ(Result.Files, Expected);

  using TUnixName = char*(__cdecl*)(const wchar_t*);
  const auto UnixName = reinterpret_cast<TUnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!UnixName)
    GTEST_SKIP() << "not under Wine";
  const std::string Path = Here + "\\商店20261222.sql";
  char* const Name = UnixName(WideFromUtf8(Path).c_str());
  ASSERT_NE(Name, nullptr);
  const std::string Unix = Name;
  HeapFree(GetProcessHeap(), 0, Name);
  EXPECT_EQ(Unix.substr(Unix.rfind('/') + 1), "商店20261222.sql");
  EXPECT_EQ(ReadFile(Path), "商店\n");
}

// Ended outright (TerminateProcess: no say of its own), command.com takes
// the program along rather than leave it running; the target stays as it
// was. (The stops it is told of, Ctrl+C and its window closing, are not
// tried here: Wine 8 delivers neither to another process.)
TEST_F(CommandComTest, TakesTheProgramAlongWhenEnded) {
  const std::unique_ptr<TCommandComProcess> Run = Start("/c hang partial > old.txt");
  ASSERT_TRUE(Run->ReadErrorUntil("ready\n")) << Run->ErrorSoFar();
  Run->Kill();
  // The program has the error output too, and its input stays open: the
  // output closes only once the program is gone.
  ASSERT_TRUE(Run->ReadErrorToEnd());
  const TRunResult Result = Run->Finish();
  EXPECT_EQ(Result.Err, "ready\n");
  EXPECT_EQ(ReadFile(Here + "\\old.txt"), "old\n");
}

// The hidden files of the current folder: command.com's temporaries.
std::vector<std::string> HiddenIn(const TFiles& Files) {
  std::vector<std::string> Hidden;
  for (const auto& [Name, Content] : Files)
    if (Name.starts_with('.'))
      Hidden.push_back(Name);
  return Hidden;
}

// What a command.com ended outright leaves, its temporary, goes with the
// next dump to that name, written in any case, as soon as that one starts;
// the earlier complete file stays in place until the new dump has
// completed.
TEST_F(CommandComTest, RemovesTheLeftoverOfAnEndedDumpWithTheNextOne) {
  struct TEndedCase {
    const char* Name;
    const char* Ended;  // the ended dump's target, then the next one's
    const char* Next;
    TFiles Saved;  // the current folder's files that the next dump changes
  };
  const std::vector<TEndedCase> Cases = {
      {"the same name", "old.txt", "old.txt", {{"old.txt", "next\n"}}},
      {"the name in another case, with nothing there before",
       "Shop5.sql",
       "shop5.sql",
       {{"shop5.sql", "next\n"}}},
  };
  for (const TEndedCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    RestoreBaseline();
    const std::unique_ptr<TCommandComProcess> Ended =
        Start(std::string("/c hang partial > ") + Case.Ended);
    ASSERT_TRUE(Ended->ReadErrorUntil("ready\n")) << Ended->ErrorSoFar();
    Ended->Kill();
    ASSERT_TRUE(Ended->ReadErrorToEnd());
    Ended->Finish();
    const std::vector<std::string> Leftover = HiddenIn(CurrentFiles());
    ASSERT_EQ(Leftover.size(), 1u) << "an ended command.com leaves its temporary";

    const std::unique_ptr<TCommandComProcess> Next =
        Start(std::string("/c hang next > ") + Case.Next);
    ASSERT_TRUE(Next->ReadErrorUntil("ready\n")) << Next->ErrorSoFar();
    const std::vector<std::string> Writing = HiddenIn(CurrentFiles());
    ASSERT_EQ(Writing.size(), 1u) << "the leftover is gone, the new dump's temporary is there";
    EXPECT_NE(Writing.front(), Leftover.front());
    EXPECT_EQ(ReadFile(Here + "\\old.txt"), "old\n");
    const TRunResult Result = Next->Finish();
    EXPECT_EQ(Result.Status, 0);
    TFiles Expected = Baseline;
    for (const auto& [Name, Content] : Case.Saved)
      Expected[Name] = Content;
    EXPECT_EQ(CurrentFiles(), Expected);
  }
}

// A file with another name besides (a hard link) is somebody's, even named
// and hidden as a temporary is; and a target whose path takes all but a
// few of the characters a path may have is written, its temporary's name
// cut to fit.
TEST_F(CommandComTest, LeavesAHardLinkAndFitsTheTemporaryBesideALongPath) {
  const std::string Linked = ".old.txt.~command-com-1b3a66d0-AbCd12";
  ASSERT_TRUE(
      CreateHardLinkA((Here + "\\" + Linked).c_str(), (Here + "\\old.txt").c_str(), nullptr));
  SetFileAttributesA((Here + "\\" + Linked).c_str(), FILE_ATTRIBUTE_HIDDEN);
  const std::size_t Used = WideFromUtf8(Here).size() + 1;
  ASSERT_LT(Used + 40, std::size_t{MAX_PATH});
  const std::string Long = std::string(MAX_PATH - 1 - Used - 4, 'n') + ".sql";
  const TRunResult Result = Run("/c emit whole 0 > " + Long + " > old.txt");
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Err, "");
  TFiles Expected = Baseline;
  Expected["old.txt"] = "whole\n";
  Expected[Linked] = "old\n";
  Expected[Long] = "";
  EXPECT_EQ(Result.Files, Expected);
}

// A temporary still being written is never taken for a leftover: a second
// dump to the same name completes beside it, and the first one, once it
// completes too, replaces the second's.
TEST_F(CommandComTest, LeavesTheTemporaryOfALiveDumpAlone) {
  const std::unique_ptr<TCommandComProcess> First = Start("/c hang first > old.txt");
  ASSERT_TRUE(First->ReadErrorUntil("ready\n")) << First->ErrorSoFar();
  const std::vector<std::string> Writing = HiddenIn(CurrentFiles());
  ASSERT_EQ(Writing.size(), 1u) << "the dump goes into a temporary";

  const TRunResult Second = Run("/c emit second 0 > old.txt");
  EXPECT_EQ(Second.Status, 0);
  EXPECT_EQ(Second.Files.at("old.txt"), "second\n");
  EXPECT_EQ(HiddenIn(Second.Files), Writing);
  EXPECT_EQ(First->Finish().Status, 0);
  TFiles Expected = Baseline;
  Expected["old.txt"] = "first\n";
  EXPECT_EQ(CurrentFiles(), Expected);
}

// On a console, until the program's first byte, a line says that it
// waits for the program and for how long; while the output grows it shows
// how much has been written and for how long. It is erased before the
// program's error output and at the end, and never reaches the file.
TEST_F(CommandComTest, ShowsTheWaitThenTheProgressOnTheConsole) {
  SECURITY_ATTRIBUTES Inherited{sizeof Inherited, nullptr, TRUE};
  const HANDLE Screen =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &Inherited, CONSOLE_TEXTMODE_BUFFER, nullptr);
  ASSERT_NE(Screen, INVALID_HANDLE_VALUE);
  // A row of the screen as text, without the blanks that fill it.
  const auto Row = [&](SHORT Number) {
    wchar_t Cells[80];
    DWORD Got = 0;
    ReadConsoleOutputCharacterW(Screen, Cells, 80, COORD{0, Number}, &Got);
    std::wstring Text(Cells, Got);
    Text.erase(Text.find_last_not_of(L' ') + 1);
    return Utf8FromWide(Text);
  };
  // Looks at the first row until it shows Line, in which each '#' stands
  // for a number, or for 20 s, a bound only a hang reaches.
  const auto Shape = [](const std::string& Text) {
    std::string Shaped;
    for (std::size_t i = 0; i < Text.size(); ++i) {
      const bool Digit = Text[i] >= '0' && Text[i] <= '9';
      if (!Digit)
        Shaped += Text[i];
      else if (i == 0 || Text[i - 1] < '0' || Text[i - 1] > '9')
        Shaped += '#';
    }
    return Shaped;
  };
  const auto LineShown = [&](const TCommandComProcess& Run, const std::string& Begins,
                             const std::string& Line) {
    for (int Look = 0; Look < 1000 && Run.Running(); ++Look) {
      const std::string Shown = Row(0);
      if (Shown.starts_with(Begins) && Shape(Shown) == Line)
        return true;
      Sleep(20);
    }
    return false;
  };
  const std::unique_ptr<TCommandComProcess> Run = Start("/c fill 1234567 > out.sql", 0, Screen);
  EXPECT_TRUE(
      LineShown(*Run, "等待 fill 回應…", "等待 fill 回應…# 秒 Waiting for fill to respond… # s"))
      << Row(0);
  Run->Write("go\n");  // its first byte comes once it has read a line
  EXPECT_TRUE(LineShown(*Run, "已寫入 1.2 MB，", "已寫入 #.# MB，# 秒 #.# MB written in # s"))
      << Row(0);
  const TRunResult Result = Run->Finish();
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Row(0), "an error line");
  EXPECT_EQ(Row(1), "");
  TFiles Files = CurrentFiles();
  const std::string Output = Files["out.sql"];
  Files.erase("out.sql");
  EXPECT_EQ(Files, Baseline);
  // Compared as a whole, shown by its size: a megabyte of text helps nobody.
  EXPECT_TRUE(Output == std::string(1234567, 'x')) << "out.sql holds " << Output.size() << " bytes";
  CloseHandle(Screen);
}

// In a console of its own, as ShellExecuteA gives it, a failed command
// says so and what became of the target, ends with the program's own last
// line of error output, and waits for Enter; a program the system ended is
// named by the system's code and what it means.
TEST_F(CommandComTest, WaitsForEnterAfterAFailureInAConsoleOfItsOwn) {
  struct TNoteCase {
    const char* Name;
    const char* Parameters;
    int Status;
    const char* Note;
  };
  const std::vector<TNoteCase> Cases = {
      {"a program's own status", "/c emit partial 2 > old.txt", 2,
       "命令失敗 (結束代碼 2)。原有的 old.txt 已保留。按 Enter 關閉此視窗。\n"
       "The command failed (exit code 2). The earlier old.txt was kept. Press Enter to close "
       "this window.\n"},
      {"the program's own last words at the end",
       "/c emit partial 2 \"mysqldump: Got error: 1049: Unknown database 'shop'\" > old.txt", 2,
       "mysqldump: Got error: 1049: Unknown database 'shop'\n"
       "命令失敗 (結束代碼 2)。原有的 old.txt 已保留。按 Enter 關閉此視窗。\n"
       "The command failed (exit code 2). The earlier old.txt was kept. Press Enter to close "
       "this window.\n"
       "mysqldump: Got error: 1049: Unknown database 'shop'\n"},
      {"a program that crashed", "/c status -1073741819 > new.sql", -1073741819,
       "命令失敗 (結束代碼 0xC0000005：記憶體存取違規，程式當機)。沒有寫入 new.sql。按 Enter "
       "關閉此視窗。\n"
       "The command failed (exit code 0xC0000005: access violation, the program crashed). "
       "Nothing was written to new.sql. Press Enter to close this window.\n"},
  };
  for (const TNoteCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::unique_ptr<TCommandComProcess> Run = Start(Case.Parameters, CREATE_NEW_CONSOLE);
    ASSERT_TRUE(Run->ReadErrorUntil(Case.Note)) << Run->ErrorSoFar();
    EXPECT_TRUE(Run->Running());
    Run->Write("\r\n");
    const TRunResult Result = Run->Finish();
    EXPECT_EQ(Result.Status, Case.Status);
    EXPECT_EQ(Result.Err, Case.Note);
    EXPECT_EQ(CurrentFiles(), Baseline);
  }
}

}  // namespace
