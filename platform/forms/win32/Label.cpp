// The Win32 backend of the shared label: a STATIC window.
#include "forms/Controls.h"

#include <string>

#include "forms/win32/Win32Native.h"

// "&" is shown as it is (SS_NOPREFIX); the text stays on its lines.
TLabel::TLabel(TControl& Parent)
    : TControl(&Parent, MakeChild(Parent, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX)) {}
std::string TLabel::Caption() const { return CaptionOf(*this); }
void TLabel::SetCaption(const std::string& Caption) { SetCaptionOf(*this, Caption); }

// Measured as the label draws itself: its font, no prefixes, tabs expanded.
void TLabel::AdjustSize() {
  HWND Window = Native().Window;
  const SIZE Extent = TextExtent(reinterpret_cast<HGDIOBJ>(SendMessageW(Window, WM_GETFONT, 0, 0)),
                                 WindowText(Window), 0, DT_NOPREFIX | DT_EXPANDTABS);
  SetWindowPos(Window, nullptr, 0, 0, Extent.cx, Extent.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The system's accessibility names an edit after the static text that
// precedes it in z-order, so the label goes just before the control; the
// form's tab order keeps it there.
void TLabel::SetFocusControl(TControl* Control) {
  if (NamedControl && NamedControl->Native().Label == Native().Window)
    NamedControl->Native().Label = nullptr;
  NamedControl = Control;
  if (!Control)
    return;
  HWND Label = Native().Window;
  HWND Named = Control->Native().Window;
  Control->Native().Label = Label;
  HWND Above = GetWindow(Named, GW_HWNDPREV);
  if (Above != Label)
    SetWindowPos(Label, Above ? Above : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
