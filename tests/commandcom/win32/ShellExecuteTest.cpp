// ShellExecuteA on Windows, the system's launch behind checks of ours,
// starting the real command.com from this test's folder: a command line
// longer than the system takes is refused with its reason before anything
// starts, one at the limit reaches command.com whole, and a program that is
// not beside this one is named as such; the check before a launch answers
// the same without starting anything.
#include <windows.h>

#include <tlhelp32.h>

#include <cstdint>
#include <string>
#include <vector>

#include "launch/ShellApi.h"
#include "system/win32/WideText.h"
#include "tests/commandcom/win32/CommandComFixture.h"

namespace {

std::intptr_t Code(HINSTANCE Result) { return reinterpret_cast<std::intptr_t>(Result); }

// The command.com processes this one has started and that still run, open
// to be waited for or ended. ShellExecuteA returns once the process exists,
// so a launch that started one leaves it here until it ends.
std::vector<HANDLE> OurCommandComs() {
  std::vector<HANDLE> Found;
  const HANDLE Snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (Snapshot == INVALID_HANDLE_VALUE)
    return Found;
  PROCESSENTRY32W Entry{};
  Entry.dwSize = sizeof Entry;
  for (BOOL More = Process32FirstW(Snapshot, &Entry); More;
       More = Process32NextW(Snapshot, &Entry)) {
    if (Entry.th32ParentProcessID != GetCurrentProcessId() ||
        _wcsicmp(Entry.szExeFile, L"command.com") != 0)
      continue;
    if (const HANDLE Process =
            OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                        Entry.th32ProcessID))
      Found.push_back(Process);
  }
  CloseHandle(Snapshot);
  return Found;
}

// The launch dbbackup makes, with PATH the test programs' folder for
// command.com to find them by.
class ShellExecuteTest : public CommandComTest {
 protected:
  HINSTANCE Launch(const char* File, const std::string& Parameters) {
    SetEnvironmentVariableA("PATH", Bin.c_str());
    const HINSTANCE Result =
        ShellExecuteA(nullptr, "open", File, Parameters.c_str(), Here.c_str(), SW_HIDE);
    LastError = GetLastError();
    SetEnvironmentVariableA("PATH", nullptr);
    return Result;
  }
  // What the check before that launch answers; it starts nothing.
  HINSTANCE Check(const char* File, const std::string& Parameters) {
    SetEnvironmentVariableA("PATH", Bin.c_str());
    const HINSTANCE Result =
        CheckShellExecuteA("open", File, Parameters.c_str(), Here.c_str(), SW_HIDE);
    LastError = GetLastError();
    SetEnvironmentVariableA("PATH", nullptr);
    return Result;
  }
  unsigned long LastError = 0;
};

struct TLengthCase {
  const char* Name;
  const char* Program;  // "emit" where the line is to run, "hang" where not
  const char* Filler;   // the character the line is made long with
  std::size_t Units;    // the whole line's length in UTF-16 units, without its null
  bool Starts;
};

// The line the system makes, `"…\command.com" /c PROGRAM FILL 0 > out.sql`,
// Units long, and the word PROGRAM is to print.
struct TLine {
  std::string Parameters;
  std::string Word;
};

// FILL is the filler as often as it fits, "x" for the rest. Blanks before
// the redirection, as many as the program's path is long, make room for
// that path: command.com drops them and names the program by its full path
// in the line it starts it with, which has to fit too.
TLine LineFor(const TLengthCase& Case, const std::string& ProgramPath) {
  const std::string Head = "/c " + std::string(Case.Program) + " ";
  const std::string Tail = " 0" + std::string(WideFromUtf8(ProgramPath).size(), ' ') + " > out.sql";
  const std::size_t Fixed = WideFromUtf8("\"" + CommandComPath() + "\" " + Head + Tail).size();
  const std::size_t FillerUnits = WideFromUtf8(Case.Filler).size();
  TLine Line;
  for (std::size_t Each = 0; Each < (Case.Units - Fixed) / FillerUnits; ++Each)
    Line.Word += Case.Filler;
  Line.Word.append((Case.Units - Fixed) % FillerUnits, 'x');
  Line.Parameters = Head + Line.Word + Tail;
  return Line;
}

TEST_F(ShellExecuteTest, RefusesACommandLineLongerThanTheSystemTakes) {
  const std::vector<TLengthCase> Cases = {
      {"the longest line the system takes starts and reaches command.com whole", "emit", "x", 32766,
       true},
      {"one unit more is refused, and nothing starts", "hang", "x", 32767, false},
      // Some 98 KB of UTF-8, more than the system's ANSI copy of a line holds.
      {"a Chinese character counts as one unit, not as its three bytes", "emit", "商", 32766, true},
      {"a character beyond U+FFFF counts as the two units it takes", "hang", "😀", 32767, false},
      {"a command with a password of 40,000 characters", "hang", "x", 40100, false},
  };
  for (const TLengthCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    RestoreBaseline();
    const TLine Line = LineFor(Case, Bin + "\\" + Case.Program + ".exe");
    SetLastError(0);
    const std::intptr_t Checked = Code(Check("command.com", Line.Parameters));
    const unsigned long CheckedError = LastError;
    EXPECT_EQ(OurCommandComs().size(), 0u) << "the check started a command.com";
    const std::intptr_t Result = Code(Launch("command.com", Line.Parameters));
    const std::vector<HANDLE> Started = OurCommandComs();
    DWORD Status = STILL_ACTIVE;
    for (const HANDLE Process : Started) {
      // One that was never to start is ended at once. One that was ends by
      // itself: it waits for Enter in its window only after a failure, and
      // then ctest's timeout ends the test.
      if (!Case.Starts)
        TerminateProcess(Process, 1);
      WaitForSingleObject(Process, INFINITE);
      GetExitCodeProcess(Process, &Status);
      CloseHandle(Process);
    }
    TFiles Expected = Baseline;
    if (Case.Starts) {
      EXPECT_GT(Result, 32) << DescribeShellExecuteError(Result, LastError);
      EXPECT_GT(Checked, 32);
      EXPECT_EQ(Started.size(), 1u);
      EXPECT_EQ(Status, 0u);
      Expected["out.sql"] = Line.Word + "\n";
    } else {
      EXPECT_EQ(Result, SE_ERR_OOM);
      EXPECT_EQ(LastError, static_cast<unsigned long>(ERROR_FILENAME_EXCED_RANGE));
      EXPECT_EQ(Checked, Result);
      EXPECT_EQ(CheckedError, LastError);
      EXPECT_EQ(DescribeShellExecuteError(Result, LastError),
                "命令列超過系統允許的長度。\nThe command line is longer than the system allows.");
      EXPECT_EQ(Started.size(), 0u) << "a command.com was started";
    }
    // Compared as a whole, shown by its size: 32 KB of filler helps nobody.
    const TFiles Files = CurrentFiles();
    EXPECT_TRUE(Files == Expected)
        << Files.size() << " files, "
        << (Files.count("out.sql")
                ? std::to_string(Files.at("out.sql").size()) + " bytes of out.sql"
                : "no out.sql");
  }
}

TEST_F(ShellExecuteTest, SaysToKeepAProgramBesideThisOne) {
  EXPECT_EQ(Code(Check("nosuch.com", "/c emit x 0 > out.sql")), 2);
  EXPECT_EQ(LastError, DBB_ERROR_NOT_BESIDE_PROGRAM);
  const std::intptr_t Result = Code(Launch("nosuch.com", "/c emit x 0 > out.sql"));
  EXPECT_EQ(LastError, DBB_ERROR_NOT_BESIDE_PROGRAM);
  EXPECT_EQ(Result, 2);
  EXPECT_EQ(DescribeShellExecuteError(Result, LastError),
            "找不到程式檔案：請把 command.com 和 dbbackup.exe 放在同一個資料夾。\n"
            "The program file was not found: keep command.com in the same folder as "
            "dbbackup.exe.");
  EXPECT_EQ(OurCommandComs().size(), 0u);
  EXPECT_EQ(CurrentFiles(), Baseline);
}

}  // namespace
