/*
 * Turns the result of a program launch, a code and the last error set with it, into one message in
 * two languages. Specific last errors are tested first, because several share one general code;
 * whatever they don't claim is told by the code alone. Two of the messages end with extra words
 * that an earlier call stored on the same thread.
 */
#include <string>
#include <utility>

#include "launch/ShellApi.h"
#include "system/Bilingual.h"

namespace {

// Per thread, so launches on different threads don't mix their reasons; the describing call must
// run on the thread that stored the words. Reading doesn't clear them: they stay until the next
// set.
thread_local std::string LaunchFailureWords;

}  // namespace

// Replaces whatever an earlier launch left; an empty string clears it, and the messages then end
// without an extra line.
void SetLaunchFailureWords(std::string Words) { LaunchFailureWords = std::move(Words); }

std::string DescribeShellExecuteError(std::intptr_t Code, unsigned long LastError) {
  // The test on Code keeps a last error left over from something else from turning a launch that
  // succeeded into a failure.
  if (Code <= 32 && LastError == ERROR_FILENAME_EXCED_RANGE)
    return InBothLanguages("命令列超過系統允許的長度。",
                           "The command line is longer than the system allows.");
  // HandOverRefused pairs this with SE_ERR_ACCESSDENIED (5), so the switch would only say that
  // access was denied.
  if (Code <= 32 && LastError == DBB_ERROR_NO_PRIVATE_FOLDER)
    return InBothLanguages(
        "沒有可存放命令的私人記憶體資料夾：XDG_RUNTIME_DIR 必須指向自己的、權限為 0700 "
        "且位於 tmpfs 上的資料夾，否則 /dev/shm 必須可以使用。",
        "No private memory-backed folder can hold the command: XDG_RUNTIME_DIR must "
        "name a folder of yours with mode 0700 on tmpfs, or /dev/shm must be usable.");
  if (Code <= 32 && LastError == DBB_ERROR_PRIVATE_FOLDER_NOT_WRITABLE)
    return InBothLanguages(
        "無法寫入存放命令的私人資料夾：XDG_RUNTIME_DIR 和 /dev/shm 都無法建立新資料夾。",
        "The private folder for the command cannot be written: neither XDG_RUNTIME_DIR "
        "nor /dev/shm takes a new folder.");
  // NoTerminalRefused returns this with code 2, which the switch would blame on a missing program
  // file.
  if (Code <= 32 && LastError == DBB_ERROR_NO_TERMINAL)
    return InBothLanguages(
               "找不到可以開啟視窗的終端機：搜尋路徑上沒有 x-terminal-emulator，也沒有 xterm。"
               "請安裝 Debian 套件 xterm（sudo apt install xterm）。",
               "No terminal was found to open a window in: neither x-terminal-emulator nor "
               "xterm is on the search path. Install the Debian package xterm (sudo apt "
               "install xterm).") +
           // One passed over because others could change it says where.
           (LaunchFailureWords.empty() ? "" : "\n" + LaunchFailureWords);
  if (Code <= 32 && LastError == DBB_ERROR_TERMINAL_ENDED)
    return InBothLanguages(
               "終端機在執行 command.com 之前就結束了。請確認桌面可以開啟視窗，或以 sudo "
               "update-alternatives --config x-terminal-emulator 選擇另一個終端機。",
               "The terminal ended before it ran command.com. Check that the desktop can open "
               "windows, or choose another terminal with sudo update-alternatives --config "
               "x-terminal-emulator.") +
           (LaunchFailureWords.empty() ? "" : "\n" + LaunchFailureWords);
  // dbbackup's one launch is command.com's, from the folder the two were
  // unpacked into.
  if (Code <= 32 && LastError == DBB_ERROR_NOT_BESIDE_PROGRAM)
    return InBothLanguages("找不到程式檔案：請把 command.com 和 dbbackup.exe 放在同一個資料夾。",
                           "The program file was not found: keep command.com in the same folder as "
                           "dbbackup.exe.");
  switch (Code) {
    case 0:
      return InBothLanguages("系統記憶體或資源不足。", "The system is out of memory or resources.");
    case 2:
      return InBothLanguages("找不到程式檔案。", "The program file was not found.");
    case 3:
      return InBothLanguages("找不到要在其中啟動程式的資料夾。",
                             "The folder to start the program in was not found.");
    case 5:
      return InBothLanguages("存取程式或它的資料夾被拒。",
                             "Access to the program or its folder was denied.");
    case 8:
      return InBothLanguages("記憶體不足，無法啟動程式。",
                             "There was not enough memory to start the program.");
    case 11:
      return InBothLanguages("程式檔案不是有效的執行檔。",
                             "The program file is not a valid executable.");
    // CheckLaunch also gives this for an operation other than "open", null or empty.
    case 31:
      return InBothLanguages("沒有程式與這項操作關聯。",
                             "No program is associated with this operation.");
    default:
      if (Code > 32)
        return InBothLanguages("程式已啟動。", "The program was started.");
      // Reached by codes of 32 or less without a case: 26 gives "(error 26)".
      const std::string Number = std::to_string(Code);
      return InBothLanguages("無法啟動程式 (錯誤 " + Number + ")。",
                             "The program could not be started (error " + Number + ").");
  }
}
