// The Win32 windows behind the shared control classes, for this backend's
// own code. Nothing outside forms/win32 includes it.
#pragma once

#include <windows.h>

// After <windows.h>, whose types it uses.
#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "forms/Controls.h"

struct TControl::TNative {
  explicit TNative(HWND Window) : Window(Window) {}
  // Destroys the window and the font and brush made for it.
  ~TNative();
  TNative(const TNative&) = delete;
  TNative& operator=(const TNative&) = delete;

  HWND Window;
  HFONT Font = nullptr;  // made for this control; null while it has the system's
  TColour TextColour{true, TSystemColour::WindowText};
  std::optional<TColour> Background;  // its own colour; without one, its parent's
  HBRUSH FixedBrush = nullptr;        // for a fixed Background
  TAlign Align = TAlign::alNone;
  // The label that names this control (its FocusControl), which stays just
  // before it in z-order: there the system's accessibility finds the name.
  HWND Label = nullptr;
  // A form's: the control that has the focus while the form is active,
  // given back to it whenever the form is activated again.
  HWND FocusedChild = nullptr;
  // What the control does with a notification it sends its parent
  // (WM_COMMAND's code); none for a control that heeds none.
  std::function<void(WORD Notification)> HandleCommand;
  // The place, size and font the layout gave, at its own density: shown
  // again at a screen's new density.
  std::optional<TRect> LayoutBounds;
  std::optional<TFont> LayoutFont;
};

class TForm;

// The window class of every form; registered on first use.
inline constexpr wchar_t FormClassName[] = L"DbbackupForm";
const wchar_t* RegisterFormClass();
// The form behind a top-level window, or null for any other window.
TForm* FormOfWindow(HWND Window);

// The module every window of the program is registered with.
HINSTANCE ProgramInstance();

// The window's text (a caption, an edit's text).
std::wstring WindowText(HWND Window);

// A control's window of the system's Class, made inside Parent's, with the
// system's control font.
[[nodiscard]] std::unique_ptr<TControl::TNative> MakeChild(TControl& Parent, const wchar_t* Class,
                                                           DWORD Style, DWORD ExStyle = 0);
// A control window's text as UTF-8, and set from it.
std::string CaptionOf(const TControl& Control);
void SetCaptionOf(const TControl& Control, const std::string& Caption);

// The control behind a window the backend made, or null for any other.
TControl* ControlOfWindow(HWND Window);
// Makes Window answer to ControlOfWindow with Control (null: no more).
void BindWindowToControl(HWND Window, TControl* Control);

// The font every control starts with: the system's message font.
HFONT SystemControlFont();

// The size Text takes drawn in Font (the system font when null) by
// DrawTextW with Format, within Width when it wraps. Unwrapped, as wide as
// its advance or its ink, whichever reaches further: a glyph's stroke may
// go past its advance, and a control as wide as the advance cuts it.
SIZE TextExtent(HGDIOBJ Font, const std::wstring& Text, int Width, UINT Format);

// Handles what child controls tell their parent window: notifications
// (WM_COMMAND), which go to each control's HandleCommand, and the colours
// to draw with (WM_CTLCOLOR*). Every window that holds controls passes its
// messages here first: a form and a group box alike, since the system
// tells a control's own parent, whichever that is. True when handled, with
// the answer in *Result.
bool HandleChildMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT* Result);

// Makes Window's children aligned alClient cover its client area again.
void AlignChildren(HWND Window);

// The brush for the colour Control shows behind itself: its own, else the
// nearest parent's, else Fallback (a system colour).
HBRUSH BackgroundBrush(const TControl& Control, int Fallback);

// The pixels per inch of the screen Window is on (the whole screen's on
// systems that know no other).
int WindowDensity(HWND Window);
// A layout's length or rectangle in the pixels of the screen Control is
// on, and back.
int ToScreenPixels(const TControl& Control, int Length);
int ToLayoutPixels(const TControl& Control, int Pixels);
TRect ToScreenPixels(const TControl& Control, const TRect& Bounds);
TRect ToLayoutPixels(const TControl& Control, const TRect& Bounds);
// Shows Form's controls again as the layout gave them, at the density of
// the screen Form moved to, and Form in the place the system suggests
// (WM_DPICHANGED).
void ShowAtNewDensity(HWND Form, const RECT& Suggested);
