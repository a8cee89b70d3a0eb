#include "system/ExitStatusWords.h"

#include <cstdint>
#include <cstdio>

namespace {

struct TKnownStatus {
  std::uint32_t Code;
  const char* Chinese;
  const char* English;
};

// The ends of a program a user may meet, most often a crash.
constexpr TKnownStatus KnownStatuses[] = {
    {0xC000013A, "被 Ctrl+C 中斷", "interrupted by Ctrl+C"},
    {0xC0000005, "記憶體存取違規，程式當機", "access violation, the program crashed"},
    {0xC00000FD, "堆疊溢位，程式當機", "stack overflow, the program crashed"},
    {0xC0000409, "堆疊緩衝區溢位或程式自行緊急結束",
     "stack buffer overrun, or the program ended itself at once (fast fail)"},
    {0xC0000374, "堆積損毀，程式當機", "heap corruption, the program crashed"},
    {0xC000001D, "不合法的指令：程式不適用這部電腦的處理器",
     "illegal instruction: the program does not suit this computer's processor"},
    {0xC0000096, "特權指令，程式當機", "privileged instruction, the program crashed"},
    {0xC0000094, "整數除以零，程式當機", "integer divide by zero, the program crashed"},
    {0xC0000017, "記憶體不足", "not enough memory"},
    {0xC0000135, "找不到程式需要的 DLL：請重新安裝該程式",
     "a DLL the program needs was not found: reinstall the program"},
    {0xC0000139, "DLL 中找不到程式需要的進入點：DLL 與程式的版本不符",
     "an entry point the program needs is not in its DLL: their versions do not match"},
    {0xC0000142, "DLL 初始化失敗", "a DLL failed to initialise"},
    {0xC000007B, "程式或它的 DLL 不是有效的執行檔 (32 位元與 64 位元混用？)",
     "the program or one of its DLLs is not a valid executable (32-bit and 64-bit mixed?)"},
    {0xC0000006, "無法從磁碟或網路讀入程式", "the program could not be read from disk or network"},
    {0x80000003, "程式停在中斷點", "the program stopped at a breakpoint"},
    {0x40010004, "被偵錯工具結束", "ended by a debugger"},
    {0xE06D7363, "未處理的 C++ 例外，程式當機", "unhandled C++ exception, the program crashed"},
};

std::string Hex(std::uint32_t Code) {
  char Text[16];
  std::snprintf(Text, sizeof Text, "0x%08X", static_cast<unsigned>(Code));
  return Text;
}

// Of the system's own: a severity (warning, error, information) and not a
// code of an application's (bit 29), which -1 and its like are.
bool IsSystemStatus(std::uint32_t Code) {
  return (Code & 0xC0000000) != 0 && (Code & 0x20000000) == 0;
}

}  // namespace

TExitStatusWords ExitStatusWords(int Status) {
  const auto Code = static_cast<std::uint32_t>(Status);
  for (const TKnownStatus& Known : KnownStatuses) {
    if (Known.Code == Code)
      return {Hex(Code) + "：" + Known.Chinese, Hex(Code) + ": " + Known.English};
  }
  if (IsSystemStatus(Code))
    return {Hex(Code), Hex(Code)};
  return {std::to_string(Status), std::to_string(Status)};
}
