// The notice at a backup's end on Windows: the icon's data built from the
// end's texts, as the notification area gets it, and the notice's own copy
// of command.com making its three calls to the real notification area,
// each answered TRUE, the last once the balloon was clicked.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "commandcom/CommandMessages.h"
#include "notice/win32/Notice.h"
#include "system/win32/WideText.h"
#include "tests/commandcom/win32/CommandComFixture.h"

namespace {

TEST(Notice, BuildsTheBalloonFromTheEndsTexts) {
  struct TCase {
    const char* Name;
    TNoticeText Text;
    std::string Path;
    bool Failed;
    std::wstring Title;
    std::wstring Info;
  };
  const std::string Denied =
      "mysqldump: Got error: 1045: \"Access denied for user 'shop'@'127.0.0.1' (using password: "
      "YES)\" when trying to connect";
  const std::string Deep = "C:\\users\\me\\" + std::string(230, 'x') + "\\shop20270103.sql";
  const std::vector<TCase> Cases = {
      {"saved", SuccessNotice("C:\\shop20270103.sql", 52'345'678, 12), "C:\\shop20270103.sql",
       false, L"備份完成 Backup complete",
       L"C:\\shop20270103.sql\n52.3 MB，12 秒 (52.3 MB in 12 s)"},
      {"failed, the utility's reason and the earlier file kept",
       FailureNotice(2, "", "C:\\shop.sql", TEarlierFile::Kept, Denied), "C:\\shop.sql", true,
       L"備份失敗 Backup failed",
       L"命令失敗 (結束代碼 2) The command failed (exit code 2)\n"
       L"原有的檔案已保留 The earlier file was kept: C:\\shop.sql\n" +
           WideFromUtf8(Denied)},
      {"saved deep down: the folder's middle gives way to the file's name",
       SuccessNotice(Deep, 1'000'000, 3), Deep, false, L"備份完成 Backup complete",
       L"C:\\users\\me\\" + std::wstring(198, L'x') +
           L"…\\shop20270103.sql\n1.0 MB，3 秒 (1.0 MB in 3 s)"},
  };
  const HICON Icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const NOTIFYICONDATAW Data =
        BalloonData(nullptr, Icon, BalloonText(Case.Text, Case.Path), Case.Failed);
    EXPECT_EQ(Data.cbSize, sizeof Data);
    EXPECT_EQ(Data.uID, NoticeIconId);
    EXPECT_EQ(Data.uFlags, static_cast<UINT>(NIF_ICON | NIF_MESSAGE | NIF_TIP | NIF_INFO));
    EXPECT_EQ(Data.uCallbackMessage, NoticeMessage);
    EXPECT_EQ(Data.hIcon, Icon);
    EXPECT_EQ(std::wstring(Data.szTip), Case.Title);
    EXPECT_EQ(std::wstring(Data.szInfoTitle), Case.Title);
    EXPECT_EQ(std::wstring(Data.szInfo), Case.Info);
    EXPECT_LE(std::wstring(Data.szInfo).size(), 255u);
    EXPECT_EQ(Data.dwInfoFlags, static_cast<DWORD>(Case.Failed ? NIIF_ERROR : NIIF_INFO));
  }
}

BOOL CALLBACK TakeWindow(HWND Window, LPARAM Found) {
  *reinterpret_cast<HWND*>(Found) = Window;
  return FALSE;
}

// Reads From until Text has come or it ends.
std::string ReadUntil(HANDLE From, std::string Text, const std::string& Until) {
  char Buffer[256];
  DWORD Got = 0;
  while (Text.find(Until) == std::string::npos &&
         ReadFile(From, Buffer, sizeof Buffer, &Got, nullptr) && Got)
    Text.append(Buffer, Got);
  return Text;
}

// Run in a desktop with a notification area (a taskbar's): Wine gives one
// to a virtual desktop (notice-under-wine.sh), none to its null display.
TEST(Notice, ShowsTheBalloonThenRemovesTheIconOnceItIsClicked) {
  if (!FindWindowW(L"Shell_TrayWnd", nullptr))
    GTEST_SKIP() << "no notification area";
  HANDLE TraceRead = nullptr, TraceWrite = nullptr;
  ASSERT_TRUE(CreatePipe(&TraceRead, &TraceWrite, nullptr, 0));
  const TNoticeProcess Notice = StartNotice(
      WideFromUtf8(CommandComPath()),
      BalloonText(SuccessNotice("C:\\shop.sql", 1000, 1), "C:\\shop.sql"), false, TraceWrite);
  CloseHandle(TraceWrite);
  ASSERT_NE(Notice.Process, nullptr);
  std::string Trace = ReadUntil(TraceRead, "", "NIM_MODIFY");
  HWND Window = nullptr;
  EnumThreadWindows(Notice.Thread, TakeWindow, reinterpret_cast<LPARAM>(&Window));
  ASSERT_NE(Window, nullptr) << Trace;
  ASSERT_TRUE(PostMessageW(Window, NoticeMessage, NoticeIconId, NIN_BALLOONUSERCLICK));
  Trace = ReadUntil(TraceRead, Trace, "NIM_DELETE");
  ASSERT_EQ(WaitForSingleObject(Notice.Process, 20'000), WAIT_OBJECT_0);
  DWORD Status = 1;
  GetExitCodeProcess(Notice.Process, &Status);
  CloseHandle(Notice.Process);
  CloseHandle(TraceRead);
  EXPECT_EQ(Trace, "NIM_ADD 1\nNIM_MODIFY 1\nNIM_DELETE 1\n");
  EXPECT_EQ(Status, 0u);
}

}  // namespace
