// The density of the screen a window is on, and a layout's lengths in its
// pixels. The program declares itself aware of each screen's density (its
// manifest), so the system leaves its windows unscaled and sharp, and the
// program draws them in proportion itself.
#include "forms/Density.h"
#include "forms/win32/Win32Native.h"

namespace {

using TGetDpiForWindow = UINT(WINAPI*)(HWND);

// Systems before Windows 10 (1607) know only one density, the whole
// screen's.
TGetDpiForWindow GetDpiForWindowCall() {
  static const auto Call = reinterpret_cast<TGetDpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return Call;
}

}  // namespace

int WindowDensity(HWND Window) {
  if (const TGetDpiForWindow Call = GetDpiForWindowCall(); Call && Window) {
    if (const UINT Density = Call(Window))
      return static_cast<int>(Density);
  }
  HDC Screen = GetDC(nullptr);
  const int Density = Screen ? GetDeviceCaps(Screen, LOGPIXELSY) : 0;
  if (Screen)
    ReleaseDC(nullptr, Screen);
  return Density > 0 ? Density : USER_DEFAULT_SCREEN_DPI;
}

int ToScreenPixels(const TControl& Control, int Length) {
  return ScaledLength(Length, WindowDensity(Control.Native().Window), LayoutDensityOf(Control));
}

int ToLayoutPixels(const TControl& Control, int Pixels) {
  return ScaledLength(Pixels, LayoutDensityOf(Control), WindowDensity(Control.Native().Window));
}

namespace {

// Each of a rectangle's lengths at ToDensity: the two densities asked once.
TRect ScaledRect(const TRect& Bounds, int ToDensity, int FromDensity) {
  return {ScaledLength(Bounds.Left, ToDensity, FromDensity),
          ScaledLength(Bounds.Top, ToDensity, FromDensity),
          ScaledLength(Bounds.Width, ToDensity, FromDensity),
          ScaledLength(Bounds.Height, ToDensity, FromDensity)};
}

}  // namespace

TRect ToScreenPixels(const TControl& Control, const TRect& Bounds) {
  return ScaledRect(Bounds, WindowDensity(Control.Native().Window), LayoutDensityOf(Control));
}

TRect ToLayoutPixels(const TControl& Control, const TRect& Bounds) {
  return ScaledRect(Bounds, LayoutDensityOf(Control), WindowDensity(Control.Native().Window));
}

namespace {

BOOL CALLBACK ApplyLayoutAgain(HWND Window, LPARAM) {
  TControl* Control = ControlOfWindow(Window);
  if (!Control)
    return TRUE;
  // The font first: a label measures its text in it.
  if (const auto& Font = Control->Native().LayoutFont)
    Control->SetFont(*Font);
  if (const auto& Bounds = Control->Native().LayoutBounds)
    Control->SetBounds(*Bounds);
  Control->AdjustSize();
  return TRUE;
}

}  // namespace

void ShowAtNewDensity(HWND Form, const RECT& Suggested) {
  // Parents come before their children, so a container's size is known
  // before the controls it aligns.
  EnumChildWindows(Form, ApplyLayoutAgain, 0);
  SetWindowPos(Form, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
               Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
