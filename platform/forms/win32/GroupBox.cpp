// The Win32 backend of the shared group box: a BUTTON window of the
// group box style, which holds controls.
#include "forms/Controls.h"

#include <string>

#include "forms/win32/Win32Native.h"

namespace {

// A group box holds controls, so the system tells it about them as it
// tells a form.
LRESULT CALLBACK ContainerProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR Id,
                               DWORD_PTR) {
  LRESULT Result = 0;
  if (HandleChildMessage(Message, WParam, LParam, &Result))
    return Result;
  switch (Message) {
    case WM_ERASEBKGND:
      // A group box draws only its frame and caption; what is inside is
      // the box's to fill, since its parent does not paint under it.
      if (const TControl* Control = ControlOfWindow(Window)) {
        RECT Client;
        GetClientRect(Window, &Client);
        FillRect(reinterpret_cast<HDC>(WParam), &Client, BackgroundBrush(*Control, COLOR_BTNFACE));
        return 1;
      }
      break;
    case WM_SIZE:
      AlignChildren(Window);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(Window, ContainerProc, Id);
      break;
    default:
      break;
  }
  return DefSubclassProc(Window, Message, WParam, LParam);
}

}  // namespace

// A container its children are told about (WM_CTLCOLOR*, WM_COMMAND) and
// that the dialog keys step into (WS_EX_CONTROLPARENT); it takes no focus.
TGroupBox::TGroupBox(TControl& Parent)
    : TControl(&Parent,
               MakeChild(Parent, L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT)) {
  SetWindowSubclass(Native().Window, ContainerProc, 0, 0);
}
std::string TGroupBox::Caption() const { return CaptionOf(*this); }
void TGroupBox::SetCaption(const std::string& Caption) { SetCaptionOf(*this, Caption); }
