#include "forms/win32/LongTextBox.h"

#include <vector>

#include "forms/Density.h"
#include "forms/win32/Win32Native.h"

namespace {

// The id the system's message box gives its text; the box's text field
// has it too, so whatever reads a box's text finds it in either.
constexpr int TextId = 0xFFFF;
// The box's lengths at the system's base density, drawn in proportion on
// a screen of another, as the forms' layouts are.
constexpr int Margin = 11;
constexpr int ButtonWidth = 88;
constexpr int ButtonHeight = 26;
// Room inside the text field's border for its margins.
constexpr int FieldInside = 8;

RECT WorkArea() {
  RECT Work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &Work, 0);
  return Work;
}

// The room a box's text may take: about as wide as the system's box lets
// its text grow before it widens for a word, and half the screen's height,
// which leaves the box's caption and button well within it.
RECT TextLimits() {
  const RECT Work = WorkArea();
  return {0, 0, (Work.right - Work.left) * 3 / 4, (Work.bottom - Work.top) / 2};
}

// Text's size in the system's message font, wrapped within Width; with
// AnyWhere, words wider than Width are broken as an edit breaks them.
SIZE MeasuredText(const std::wstring& Text, int Width, bool AnyWhere) {
  return TextExtent(SystemControlFont(), Text, Width,
                    DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | (AnyWhere ? DT_EDITCONTROL : 0));
}

// An edit shows a line break only as "\r\n".
std::wstring WithEditLineBreaks(const std::wstring& Text) {
  std::wstring Shown;
  Shown.reserve(Text.size());
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == L'\n' && (I == 0 || Text[I - 1] != L'\r'))
      Shown += L'\r';
    Shown += Text[I];
  }
  return Shown;
}

struct TBoxText {
  const std::wstring* Text;
  const std::wstring* Title;
};

// A multi-line edit asks for Enter and Esc for itself; in this box they
// belong to the box, which closes.
LRESULT CALLBACK LeaveDialogKeys(HWND Edit, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR Id,
                                 DWORD_PTR) {
  if (Message == WM_GETDLGCODE)
    return DefSubclassProc(Edit, Message, WParam, LParam) & ~DLGC_WANTALLKEYS;
  if (Message == WM_NCDESTROY)
    RemoveWindowSubclass(Edit, LeaveDialogKeys, Id);
  return DefSubclassProc(Edit, Message, WParam, LParam);
}

void Layout(HWND Box, const std::wstring& Text) {
  const int Density = WindowDensity(Box);
  const auto Scaled = [Density](int Length) {
    return ScaledLength(Length, Density, USER_DEFAULT_SCREEN_DPI);
  };
  const int Gap = Scaled(Margin);
  const int Inside = Scaled(FieldInside);
  const int ShownButtonWidth = Scaled(ButtonWidth);
  const int ShownButtonHeight = Scaled(ButtonHeight);
  const RECT Limits = TextLimits();
  const int ScrollBar = GetSystemMetrics(SM_CXVSCROLL);
  // Room inside the edit's border and margins, and for its scroll bar.
  const int Inner = Limits.right - ScrollBar - Inside;
  const SIZE Needed = MeasuredText(Text, Inner, true);
  const int TextHeight = Needed.cy + Inside < Limits.bottom ? Needed.cy + Inside : Limits.bottom;
  const int ClientWidth = Limits.right + 2 * Gap;
  const int ClientHeight = Gap + TextHeight + Gap + ShownButtonHeight + Gap;
  const auto Style = static_cast<DWORD>(GetWindowLongW(Box, GWL_STYLE));
  const auto ExStyle = static_cast<DWORD>(GetWindowLongW(Box, GWL_EXSTYLE));
  RECT Frame{0, 0, ClientWidth, ClientHeight};
  AdjustWindowRectEx(&Frame, Style, FALSE, ExStyle);
  const RECT Work = WorkArea();
  const int Width = Frame.right - Frame.left;
  const int Height = Frame.bottom - Frame.top;
  SetWindowPos(Box, nullptr, Work.left + (Work.right - Work.left - Width) / 2,
               Work.top + (Work.bottom - Work.top - Height) / 2, Width, Height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  MoveWindow(GetDlgItem(Box, TextId), Gap, Gap, Limits.right, TextHeight, FALSE);
  MoveWindow(GetDlgItem(Box, IDOK), ClientWidth - Gap - ShownButtonWidth,
             ClientHeight - Gap - ShownButtonHeight, ShownButtonWidth, ShownButtonHeight, FALSE);
}

HWND MakeControl(HWND Box, const wchar_t* Class, const wchar_t* Text, DWORD Style, DWORD ExStyle,
                 int Id) {
  HWND Control = CreateWindowExW(ExStyle, Class, Text, WS_CHILD | WS_VISIBLE | Style, 0, 0, 0, 0,
                                 Box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)),
                                 ProgramInstance(), nullptr);
  SendMessageW(Control, WM_SETFONT, reinterpret_cast<WPARAM>(SystemControlFont()), FALSE);
  return Control;
}

INT_PTR CALLBACK BoxProc(HWND Box, UINT Message, WPARAM WParam, LPARAM LParam) {
  switch (Message) {
    case WM_INITDIALOG: {
      const auto* Shown = reinterpret_cast<const TBoxText*>(LParam);
      SetWindowTextW(Box, Shown->Title->c_str());
      HWND Edit = MakeControl(Box, L"EDIT", L"",
                              ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP,
                              WS_EX_CLIENTEDGE, TextId);
      // No limit: the system's default would cut the text.
      SendMessageW(Edit, EM_SETLIMITTEXT, 0, 0);
      SetWindowTextW(Edit, WithEditLineBreaks(*Shown->Text).c_str());
      SetWindowSubclass(Edit, LeaveDialogKeys, 0, 0);
      MakeControl(Box, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, IDOK);
      Layout(Box, *Shown->Text);
      SetFocus(Edit);
      // All of it selected, with the caret, and so the view, at its start.
      SendMessageW(Edit, EM_SETSEL, static_cast<WPARAM>(GetWindowTextLengthW(Edit)), 0);
      SendMessageW(Edit, EM_SCROLLCARET, 0, 0);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(WParam) == IDOK || LOWORD(WParam) == IDCANCEL) {
        EndDialog(Box, IDOK);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

BOOL CALLBACK CollectEnabled(HWND Window, LPARAM LParam) {
  if (IsWindowVisible(Window) && IsWindowEnabled(Window))
    reinterpret_cast<std::vector<HWND>*>(LParam)->push_back(Window);
  return TRUE;
}

}  // namespace

bool FitsSystemBox(const std::wstring& Text) {
  const RECT Limits = TextLimits();
  const SIZE Needed = MeasuredText(Text, Limits.right, false);
  return Needed.cx <= Limits.right && Needed.cy <= Limits.bottom;
}

void ShowLongText(const std::wstring& Text, const std::wstring& Title) {
  // A dialog of the system's class, without controls: they are made as it
  // starts, in pixels rather than dialog units.
  struct alignas(4) TTemplate {
    DLGTEMPLATE Dialog;
    WORD Menu, Class, Caption;
  } Template{};
  Template.Dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND;
  // The program's windows are disabled while the box is open, as with the
  // system's task-modal boxes, which have no owner either.
  std::vector<HWND> Disabled;
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&Disabled));
  for (HWND Window : Disabled)
    EnableWindow(Window, FALSE);
  TBoxText Shown{&Text, &Title};
  // Should the box not come up, there is nothing more to show it with:
  // the text was the message, and the caller goes on as after OK.
  DialogBoxIndirectParamW(ProgramInstance(), &Template.Dialog, nullptr, BoxProc,
                          reinterpret_cast<LPARAM>(&Shown));
  for (HWND Window : Disabled)
    EnableWindow(Window, TRUE);
}
