// The Win32 backend of the shared push button: a BUTTON window.
#include "forms/Controls.h"

#include <string>

#include "forms/win32/Win32Native.h"

// A plain push button, never BS_DEFPUSHBUTTON; BS_NOTIFY tells the parent
// when it takes the focus.
TButton::TButton(TControl& Parent)
    : TControl(&Parent, MakeChild(Parent, L"BUTTON", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP)) {
  Native().HandleCommand = [this](WORD Notification) {
    // With BS_NOTIFY a double click's second press comes as
    // BN_DOUBLECLICKED rather than as a second BN_CLICKED.
    if (Notification != BN_CLICKED && Notification != BN_DOUBLECLICKED)
      return;
    // A pressed button is the form's control, whose focus comes back
    // after the boxes its click may show, however soon the click came.
    HWND Window = Native().Window;
    if (TControl* Form = ControlOfWindow(GetAncestor(Window, GA_ROOT));
        Form && GetFocus() == Window)
      Form->Native().FocusedChild = Window;
    if (OnClick)
      OnClick(this);
  };
}
std::string TButton::Caption() const { return CaptionOf(*this); }
void TButton::SetCaption(const std::string& Caption) { SetCaptionOf(*this, Caption); }
