// The program's message box under Wine, for texts short and long: it lies
// within the screen's work area and holds the whole text, which a long
// text's box also gives to the clipboard as Ctrl+C does.
//
// The boxes come up on a desktop of the test's own: the foreground, and with
// it the focus that the copy needs, is one per desktop, and the programs that
// run beside the test in the same Wine folder (the other tests, their
// consoles) take the foreground of the desktop they are on.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "forms/Application.h"
#include "forms/Dialogs.h"
#include "system/win32/WideText.h"

namespace {

// The id of a box's text, in the system's box and in the program's own.
constexpr int TextId = 0xFFFF;

struct TSeenBox {
  bool Found = false;
  bool WithinWorkArea = false;
  std::string TextClass;
  std::string Text;
  std::string Copied;  // what the text gave the clipboard; only when it had the focus
};

TSeenBox Seen;
std::wstring BoxTitle;

std::wstring TextOf(HWND Window) {
  std::wstring Text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
  Text.resize(
      static_cast<std::size_t>(GetWindowTextW(Window, Text.data(), static_cast<int>(Text.size()))));
  return Text;
}

std::string ClipboardText() {
  std::string Text;
  if (!OpenClipboard(nullptr))
    return "<clipboard not opened>";
  if (HANDLE Data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* Wide = static_cast<const wchar_t*>(GlobalLock(Data))) {
      Text = Utf8FromWide(Wide);
      GlobalUnlock(Data);
    }
  }
  CloseClipboard();
  return Text;
}

// Runs inside the box's own modal loop: examines the box once it is shown,
// then answers it with OK.
void CALLBACK ExamineBox(HWND, UINT, UINT_PTR Timer, DWORD) {
  HWND Box = FindWindowW(L"#32770", BoxTitle.c_str());
  if (!Box || !IsWindowVisible(Box))
    return;
  KillTimer(nullptr, Timer);
  Seen.Found = true;
  RECT Work{}, Frame{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &Work, 0);
  GetWindowRect(Box, &Frame);
  Seen.WithinWorkArea = Frame.left >= Work.left && Frame.top >= Work.top &&
                        Frame.right <= Work.right && Frame.bottom <= Work.bottom;
  HWND Text = GetDlgItem(Box, TextId);
  wchar_t Class[32] = {};
  GetClassNameW(Text, Class, 32);
  Seen.TextClass = Utf8FromWide(Class);
  Seen.Text = Utf8FromWide(TextOf(Text));
  if (GetFocus() == Text) {
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    // What Ctrl+C does in a text field: copies its selection.
    SendMessageW(Text, WM_COPY, 0, 0);
    Seen.Copied = ClipboardText();
  }
  PostMessageW(Box, WM_COMMAND, IDOK, 0);
}

TEST(ShowMessage, LiesWithinTheScreenAndHoldsTheWholeText) {
  struct TCase {
    const char* Name;
    std::string Text;
    TSeenBox Expected;
  };
  const std::string Preview = R"(c:\mysql\bin\mysqldump --routines -u backup -p)" +
                              std::string(40000, '*') + R"( -h  shop > c:\shop20270102.SQL)";
  const std::string Word(5000, 'x');
  std::string Lines, EditLines;
  for (int Line = 1; Line <= 2000; ++Line) {
    Lines += "第 " + std::to_string(Line) + " 行\n";
    EditLines += "第 " + std::to_string(Line) + " 行\r\n";
  }
  const std::string Short = "資料庫 shop 已開始備份";
  const std::vector<TCase> Cases = {
      // The system's own box, as every short text gets.
      {"a short text", Short, {true, true, "Static", Short, ""}},
      {"a preview with a 40,000-character mask", Preview, {true, true, "Edit", Preview, Preview}},
      {"one word of 5,000 letters", Word, {true, true, "Edit", Word, Word}},
      // A text field's lines end in "\r\n", and so does what it copies.
      {"2,000 short lines", Lines, {true, true, "Edit", EditLines, EditLines}},
  };
  BoxTitle = WideFromUtf8(ApplicationTitle());
  const std::wstring DesktopName = L"win32_forms_tests-" + std::to_wstring(GetCurrentProcessId());
  HDESK Desktop = CreateDesktopW(DesktopName.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  ASSERT_NE(Desktop, nullptr) << "no desktop of the test's own, error " << GetLastError();
  // Only a thread without windows can move to another desktop: the boxes
  // get a thread of their own.
  bool OnDesktop = false;
  std::vector<TSeenBox> SeenBoxes;
  std::thread Shower([&] {
    OnDesktop = SetThreadDesktop(Desktop);
    for (const TCase& Case : Cases) {
      if (!OnDesktop)
        break;
      Seen = {};
      SetTimer(nullptr, 0, 10, ExamineBox);
      ShowMessage(Case.Text);
      SeenBoxes.push_back(Seen);
    }
  });
  Shower.join();
  CloseDesktop(Desktop);
  ASSERT_TRUE(OnDesktop) << "the boxes' thread stayed on the shared desktop";
  for (std::size_t I = 0; I < Cases.size(); ++I) {
    const TCase& Case = Cases[I];
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(SeenBoxes[I].Found, Case.Expected.Found);
    EXPECT_EQ(SeenBoxes[I].WithinWorkArea, Case.Expected.WithinWorkArea);
    EXPECT_EQ(SeenBoxes[I].TextClass, Case.Expected.TextClass);
    EXPECT_EQ(SeenBoxes[I].Text, Case.Expected.Text);
    EXPECT_EQ(SeenBoxes[I].Copied, Case.Expected.Copied);
  }
}

}  // namespace
