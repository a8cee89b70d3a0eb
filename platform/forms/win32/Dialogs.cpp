// The message boxes are the system's own, without an owner: the system
// centres them on the screen, and MB_TASKMODAL keeps the program's windows
// disabled while one is open.
#include "forms/Dialogs.h"

#include <cwchar>

#include "forms/Application.h"
#include "forms/win32/LongTextBox.h"
#include "forms/win32/Win32Native.h"
#include "system/win32/WideText.h"

namespace {

// The system names its buttons in the desktop's language; ours are named
// alike everywhere.
struct TButtonText {
  int Id;
  const wchar_t* Text;
};
constexpr TButtonText ButtonTexts[] = {{IDOK, L"OK"}, {IDYES, L"是(&Y)"}, {IDNO, L"否(&N)"}};

// A box without a Cancel button ignores Esc; a question's Esc answers No.
LRESULT CALLBACK EscapeAnswersNo(HWND Box, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR Id,
                                 DWORD_PTR) {
  if (Message == WM_COMMAND && LOWORD(WParam) == IDCANCEL && !GetDlgItem(Box, IDCANCEL)) {
    if (HWND No = GetDlgItem(Box, IDNO))
      return DefSubclassProc(Box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED),
                             reinterpret_cast<LPARAM>(No));
  }
  if (Message == WM_NCDESTROY)
    RemoveWindowSubclass(Box, EscapeAnswersNo, Id);
  return DefSubclassProc(Box, Message, WParam, LParam);
}

// Called as the box, a dialog of the system's class "#32770", is activated.
LRESULT CALLBACK PrepareBox(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HCBT_ACTIVATE) {
    const auto Box = reinterpret_cast<HWND>(WParam);
    wchar_t Class[8] = {};
    if (GetClassNameW(Box, Class, 8) && std::wcscmp(Class, L"#32770") == 0) {
      for (const TButtonText& Button : ButtonTexts) {
        if (HWND Window = GetDlgItem(Box, Button.Id))
          SetWindowTextW(Window, Button.Text);
      }
      SetWindowSubclass(Box, EscapeAnswersNo, 0, 0);
    }
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// A text that would push the system's box off the screen is shown in a
// box of ours, whole, when there is only OK to answer; a question's text
// is always short enough for the system's.
int AskSystem(const std::string& Text, UINT Style) {
  HWND Active = GetActiveWindow();
  const std::wstring Wide = WideFromUtf8(Text);
  const std::wstring Title = WideFromUtf8(ApplicationTitle());
  int Answer = IDOK;
  if (Style == MB_OK && !FitsSystemBox(Wide)) {
    ShowLongText(Wide, Title);
  } else {
    HHOOK Hook = SetWindowsHookExW(WH_CBT, PrepareBox, nullptr, GetCurrentThreadId());
    Answer =
        MessageBoxW(nullptr, Wide.c_str(), Title.c_str(), Style | MB_TASKMODAL | MB_SETFOREGROUND);
    if (Hook)
      UnhookWindowsHookEx(Hook);
  }
  // The box goes while the program's windows are still disabled, so the
  // system activates none of them; the window that was active gets the
  // activation, and with it its focus, back.
  if (Active && IsWindow(Active) && IsWindowVisible(Active)) {
    SetActiveWindow(Active);
    // A window that is active again already gets no WM_SETFOCUS, and the
    // system's box may have handed the focus to whichever control had it
    // when the box was made: the form's own control gets it back.
    if (TControl* Form = ControlOfWindow(Active))
      if (HWND Child = Form->Native().FocusedChild; Child && IsWindow(Child))
        SetFocus(Child);
  }
  return Answer;
}

}  // namespace

void ShowMessage(const std::string& Text) { AskSystem(Text, MB_OK); }

bool AskYesNo(const std::string& Text) {
  return AskSystem(Text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}
