// ShellExecuteA on Windows, the system's launch behind checks of ours,
// starting the real command.com from this test's folder: a command line
// longer than the system takes is refused with its reason before anything
// starts, one at the limit reaches command.com whole, and a program that is
// not beside this one is named as such.
#include <windows.h>

#include <tlhelp32.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shared/shell/ShellApi.h"
#include "tests/win32/commandcom/CommandComFixture.h"
#include "win32/forms/WideText.h"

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
            OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, Entry.th32ProcessID))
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
// Units long: FILL is 10,000 of the filler and "x" for the rest. (Not all
// of the filler: command.com takes its line as UTF-8, where the system
// gives no program more than 65,535 bytes of it.)
std::string ParametersFor(const TLengthCase& Case) {
  const std::string Head = "/c " + std::string(Case.Program) + " ";
  const std::string Tail = " 0 > out.sql";
  std::string Fill;
  for (int Each = 0; Each < 10000; ++Each)
    Fill += Case.Filler;
  const std::size_t Units =
      WideFromUtf8("\"" + CommandComPath() + "\" " + Head + Fill + Tail).size();
  return Head + Fill + std::string(Case.Units - Units, 'x') + Tail;
}

TEST_F(ShellExecuteTest, RefusesACommandLineLongerThanTheSystemTakes) {
  const std::vector<TLengthCase> Cases = {
      {"the longest line the system takes starts and reaches command.com whole", "emit", "x", 32766,
       true},
      {"one unit more is refused, and nothing starts", "hang", "x", 32767, false},
      {"a Chinese character counts as one unit, not as its three bytes", "emit", "商", 32766, true},
      {"a character beyond U+FFFF counts as the two units it takes", "hang", "😀", 32767, false},
      {"a command with a password of 40,000 characters", "hang", "x", 40100, false},
  };
  for (const TLengthCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    RestoreBaseline();
    const std::string Parameters = ParametersFor(Case);
    const std::intptr_t Result = Code(Launch("command.com", Parameters));
    const std::vector<HANDLE> Started = OurCommandComs();
    for (const HANDLE Process : Started) {
      // Done when it ends; one that hangs was never to start, and is ended.
      if (WaitForSingleObject(Process, Case.Starts ? 20000 : 0) != WAIT_OBJECT_0)
        TerminateProcess(Process, 1);
      WaitForSingleObject(Process, INFINITE);
      CloseHandle(Process);
    }
    TFiles Expected = Baseline;
    if (Case.Starts) {
      EXPECT_GT(Result, 32) << DescribeShellExecuteError(Result, LastError);
      EXPECT_EQ(Started.size(), 1u);
      const std::size_t Begin = Parameters.find(' ', 3) + 1;
      Expected["out.sql"] = Parameters.substr(Begin, Parameters.rfind(" 0 >") - Begin) + "\n";
    } else {
      EXPECT_EQ(Result, SE_ERR_OOM);
      EXPECT_EQ(LastError, static_cast<unsigned long>(ERROR_FILENAME_EXCED_RANGE));
      EXPECT_EQ(DescribeShellExecuteError(Result, LastError),
                "命令列超過系統允許的長度。\nThe command line is longer than the system allows.");
      EXPECT_EQ(Started.size(), 0u) << "a command.com was started";
    }
    // Compared as a whole, shown by its size: 32 KB of filler helps nobody.
    const TFiles Files = CurrentFiles();
    EXPECT_TRUE(Files == Expected)
        << Files.size() << " files, out.sql of "
        << (Files.count("out.sql") ? Files.at("out.sql").size() : 0) << " bytes";
  }
}

TEST_F(ShellExecuteTest, SaysToKeepAProgramBesideThisOne) {
  const std::intptr_t Result = Code(Launch("nosuch.com", "/c emit x 0 > out.sql"));
  EXPECT_EQ(Result, 2);
  EXPECT_EQ(DescribeShellExecuteError(Result, LastError),
            "找不到程式檔案：請把 command.com 和 dbbackup.exe 放在同一個資料夾。\n"
            "The program file was not found: keep command.com in the same folder as "
            "dbbackup.exe.");
  EXPECT_EQ(OurCommandComs().size(), 0u);
  EXPECT_EQ(CurrentFiles(), Baseline);
}

}  // namespace
