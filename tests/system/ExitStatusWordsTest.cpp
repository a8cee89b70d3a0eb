// What command.com's notes call an exit status, on every system alike: a
// program's own status as its number, the system's end of a program as the
// code a user looks up, with what it means.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commandcom/CommandMessages.h"
#include "system/ExitStatusWords.h"

namespace {

// Checks the words ExitStatusWords gives for a status, and that FailureNote puts those words where
// a number would stand. The table keeps statuses as unsigned 32-bit values, so that they read like
// the codes users see, and hands them over as int. Chinese and English are joined by a line break,
// so one comparison covers both.
struct TStatusCase {
  const char* Name;
  std::uint32_t Status;  // as GetExitCodeProcess gives it
  const char* Words;     // Chinese, a line break, English
};

// The sign does not decide between number and code: 0xFFFFFFFF and 0xC0000001 are both negative as
// int, yet the first is shown as -1 and the second in hex. Nor does size: 0x10000000 stays a
// decimal number, while 0x40010004, also above zero, is a code.
TEST(ExitStatusWords, NamesTheSystemsEndsOfAProgram) {
  // A code with a meaning is followed by a full-width colon in Chinese, and by a plain colon and a
  // space in English. Without a meaning both languages are the same bare text.
  const std::vector<TStatusCase> Cases = {
      {"a program's own status", 2, "2\n2"},
      {"success", 0, "0\n0"},
      {"the highest status POSIX knows", 255, "255\n255"},
      {"-1, an application's code, stays a number", 0xFFFFFFFF, "-1\n-1"},
      {"Ctrl+C", 0xC000013A, "0xC000013A：被 Ctrl+C 中斷\n0xC000013A: interrupted by Ctrl+C"},
      {"a crash", 0xC0000005,
       "0xC0000005：記憶體存取違規，程式當機\n0xC0000005: access violation, the program crashed"},
      {"endless recursion", 0xC00000FD,
       "0xC00000FD：堆疊溢位，程式當機\n0xC00000FD: stack overflow, the program crashed"},
      {"a fast fail", 0xC0000409,
       "0xC0000409：堆疊緩衝區溢位或程式自行緊急結束\n0xC0000409: stack buffer overrun, or the "
       "program ended itself at once (fast fail)"},
      {"heap corruption", 0xC0000374,
       "0xC0000374：堆積損毀，程式當機\n0xC0000374: heap corruption, the program crashed"},
      {"an instruction the processor lacks", 0xC000001D,
       "0xC000001D：不合法的指令：程式不適用這部電腦的處理器\n0xC000001D: illegal instruction: the "
       "program does not suit this computer's processor"},
      {"a privileged instruction", 0xC0000096,
       "0xC0000096：特權指令，程式當機\n0xC0000096: privileged instruction, the program crashed"},
      {"division by zero", 0xC0000094,
       "0xC0000094：整數除以零，程式當機\n0xC0000094: integer divide by zero, the program "
       "crashed"},
      {"no memory", 0xC0000017, "0xC0000017：記憶體不足\n0xC0000017: not enough memory"},
      {"a DLL missing", 0xC0000135,
       "0xC0000135：找不到程式需要的 DLL：請重新安裝該程式\n0xC0000135: a DLL the program needs "
       "was not found: reinstall the program"},
      {"an entry point missing", 0xC0000139,
       "0xC0000139：DLL 中找不到程式需要的進入點：DLL 與程式的版本不符\n0xC0000139: an entry "
       "point the program needs is not in its DLL: their versions do not match"},
      {"a DLL's start failing", 0xC0000142,
       "0xC0000142：DLL 初始化失敗\n0xC0000142: a DLL failed to initialise"},
      {"32 and 64 bits mixed", 0xC000007B,
       "0xC000007B：程式或它的 DLL 不是有效的執行檔 (32 位元與 64 位元混用？)\n0xC000007B: the "
       "program or one of its DLLs is not a valid executable (32-bit and 64-bit mixed?)"},
      {"a page not read in", 0xC0000006,
       "0xC0000006：無法從磁碟或網路讀入程式\n0xC0000006: the program could not be read from "
       "disk or network"},
      {"a breakpoint", 0x80000003,
       "0x80000003：程式停在中斷點\n0x80000003: the program stopped at a breakpoint"},
      {"a debugger's end, a status above zero", 0x40010004,
       "0x40010004：被偵錯工具結束\n0x40010004: ended by a debugger"},
      {"a C++ exception nobody caught", 0xE06D7363,
       "0xE06D7363：未處理的 C++ 例外，程式當機\n0xE06D7363: unhandled C++ exception, the program "
       "crashed"},
      {"a system error of no known meaning is still its hex code", 0xC0000001,
       "0xC0000001\n0xC0000001"},
      {"a large status of the program's own is its number", 0x10000000, "268435456\n268435456"},
  };
  for (const TStatusCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The cast keeps the 32 bits and changes only how they are read: 0xC000013A becomes
    // -1073741510, and the hex in the words has to come out as the unsigned form again.
    const TExitStatusWords Words = ExitStatusWords(static_cast<int>(Case.Status));
    EXPECT_EQ(Words.Chinese + "\n" + Words.English, Case.Words);
  }
}

// The words in the note a failed command leaves in its window.
TEST(ExitStatusWords, StandInTheNoteForTheNumber) {
  // Compares the whole note: the words stand inside the brackets after the exit code, colon
  // included, and the sentences about the file and the Enter key follow as usual.
  EXPECT_EQ(FailureNote(static_cast<int>(0xC000013A), TOutputTarget{"c:\\shop.sql", true}),
            "命令失敗 (結束代碼 0xC000013A：被 Ctrl+C 中斷)。原有的 c:\\shop.sql 已保留。"
            "按 Enter 關閉此視窗。\n"
            "The command failed (exit code 0xC000013A: interrupted by Ctrl+C). The earlier "
            "c:\\shop.sql was kept. Press Enter to close this window.\n");
}

}  // namespace
