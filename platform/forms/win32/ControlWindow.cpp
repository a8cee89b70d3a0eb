// The Win32 backend's plumbing under every control: the window of one of
// the system's classes made inside its parent's, what the system tells the
// parent about it, and the place, font and colours every control has. Each
// control class is in a file of its own.
#include "forms/Controls.h"

#include <algorithm>
#include <memory>
#include <string>

#include "forms/MingFaces.h"
#include "forms/win32/Win32Native.h"
#include "system/win32/WideText.h"

namespace {

// The property naming a window's control; a name of ours cannot clash
// with what a window class keeps in its own data.
constexpr wchar_t ControlProperty[] = L"dbbackup.control";

// Control ids start above the dialog keys' IDOK and IDCANCEL, so Enter and
// Esc, which send those, never name one of ours.
constexpr WORD FirstControlId = 100;

int SystemColourIndex(TSystemColour Colour) {
  switch (Colour) {
    case TSystemColour::BtnFace:
      return COLOR_BTNFACE;
    case TSystemColour::BtnText:
      return COLOR_BTNTEXT;
    case TSystemColour::Window:
      return COLOR_WINDOW;
    case TSystemColour::WindowText:
      return COLOR_WINDOWTEXT;
    case TSystemColour::Highlight:
      return COLOR_HIGHLIGHT;
    case TSystemColour::HighlightText:
      return COLOR_HIGHLIGHTTEXT;
  }
  return COLOR_WINDOWTEXT;
}

COLORREF ColourValue(const TColour& Colour) {
  if (Colour.IsSystem)
    return GetSysColor(SystemColourIndex(Colour.System));
  return RGB(Colour.Red, Colour.Green, Colour.Blue);
}

// The layout's DEFAULT_CHARSET means the designer's system's own set,
// which for a Traditional Chinese Ming face was Big5. Asked for with the
// default set, Wine falls back to a face without Chinese glyphs unless it
// knows a replacement for the face; asked for with Big5, Windows finds
// the face itself and Wine a face that has the glyphs.
BYTE SystemCharset(const TFont& Font) {
  switch (Font.Charset) {
    case TCharset::Ansi:
      return ANSI_CHARSET;
    case TCharset::Default:
      return IsMingFace(Font.Name) ? CHINESEBIG5_CHARSET : DEFAULT_CHARSET;
    case TCharset::Symbol:
      return SYMBOL_CHARSET;
    case TCharset::ShiftJis:
      return SHIFTJIS_CHARSET;
    case TCharset::Hangeul:
      return HANGEUL_CHARSET;
    case TCharset::Gb2312:
      return GB2312_CHARSET;
    case TCharset::ChineseBig5:
      return CHINESEBIG5_CHARSET;
    case TCharset::Oem:
      return OEM_CHARSET;
  }
  return DEFAULT_CHARSET;
}

// A Ming face's strokes are a pixel wide at the sizes a window's text has:
// smoothed, no pixel of them is black and "*.*" reads as ".". Unsmoothed,
// the face is drawn from the bitmaps it carries for those sizes, as crisp
// as Windows draws 細明體. Larger, smoothing serves it as any face.
constexpr LONG LargestBitmapHeight = 16;

BYTE TextQuality(const LOGFONTW& Description) {
  const LONG Height = Description.lfHeight < 0 ? -Description.lfHeight : Description.lfHeight;
  if (IsMingFace(Utf8FromWide(Description.lfFaceName)) && Height <= LargestBitmapHeight)
    return NONANTIALIASED_QUALITY;
  return DEFAULT_QUALITY;
}

LOGFONTW SystemFontDescription() {
  NONCLIENTMETRICSW Metrics{};
  Metrics.cbSize = sizeof Metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0))
    return Metrics.lfMessageFont;
  LOGFONTW Description{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof Description, &Description);
  return Description;
}

}  // namespace

std::string CaptionOf(const TControl& Control) {
  return Utf8FromWide(WindowText(Control.Native().Window));
}

void SetCaptionOf(const TControl& Control, const std::string& Caption) {
  SetWindowTextW(Control.Native().Window, WideFromUtf8(Caption).c_str());
}

std::unique_ptr<TControl::TNative> MakeChild(TControl& Parent, const wchar_t* Class, DWORD Style,
                                             DWORD ExStyle) {
  static WORD NextId = FirstControlId;
  const WORD Id = NextId;
  NextId = NextId == 0xFFFF ? FirstControlId : NextId + 1;
  HWND Window = CreateWindowExW(
      ExStyle, Class, L"", WS_CHILD | WS_VISIBLE | Style, 0, 0, 0, 0, Parent.Native().Window,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(Id)), ProgramInstance(), nullptr);
  SendMessageW(Window, WM_SETFONT, reinterpret_cast<WPARAM>(SystemControlFont()), FALSE);
  return std::make_unique<TControl::TNative>(Window);
}

HINSTANCE ProgramInstance() { return GetModuleHandleW(nullptr); }

std::wstring WindowText(HWND Window) {
  std::wstring Text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
  Text.resize(
      static_cast<std::size_t>(GetWindowTextW(Window, Text.data(), static_cast<int>(Text.size()))));
  return Text;
}

TControl* ControlOfWindow(HWND Window) {
  return Window ? static_cast<TControl*>(GetPropW(Window, ControlProperty)) : nullptr;
}

void BindWindowToControl(HWND Window, TControl* Control) {
  if (Control)
    SetPropW(Window, ControlProperty, Control);
  else
    RemovePropW(Window, ControlProperty);
}

namespace {

// Where the ink of Text ends on the right, drawn in Dc's font from the
// left edge with Format, which does not wrap; Extent is its advance. A
// glyph's stroke may reach past its advance, as the last stroke of a "P"
// in a face's own bitmaps at small sizes does, and neither its ABC widths
// nor its outline's metrics say so: the text is drawn into a bitmap with
// room on the right, and the last column that is not the background found.
int InkRight(HDC Dc, const std::wstring& Text, UINT Format, const RECT& Extent) {
  TEXTMETRICW Metrics{};
  GetTextMetricsW(Dc, &Metrics);
  const int Width = Extent.right + Metrics.tmMaxCharWidth;
  const int Height = Extent.bottom;
  if (Width <= 0 || Height <= 0)
    return Extent.right;
  BITMAPINFO Description{};
  Description.bmiHeader.biSize = sizeof Description.bmiHeader;
  Description.bmiHeader.biWidth = Width;
  Description.bmiHeader.biHeight = -Height;
  Description.bmiHeader.biPlanes = 1;
  Description.bmiHeader.biBitCount = 32;
  Description.bmiHeader.biCompression = BI_RGB;
  void* Bits = nullptr;
  HDC Canvas = CreateCompatibleDC(Dc);
  HBITMAP Bitmap = CreateDIBSection(Canvas, &Description, DIB_RGB_COLORS, &Bits, nullptr, 0);
  if (!Canvas || !Bitmap || !Bits) {
    if (Bitmap)
      DeleteObject(Bitmap);
    if (Canvas)
      DeleteDC(Canvas);
    return Extent.right;
  }
  HGDIOBJ PreviousBitmap = SelectObject(Canvas, Bitmap);
  HGDIOBJ PreviousFont = SelectObject(Canvas, GetCurrentObject(Dc, OBJ_FONT));
  PatBlt(Canvas, 0, 0, Width, Height, WHITENESS);
  SetTextColor(Canvas, RGB(0, 0, 0));
  SetBkMode(Canvas, TRANSPARENT);
  RECT Place = Extent;
  DrawTextW(Canvas, Text.c_str(), static_cast<int>(Text.size()), &Place, Format | DT_NOCLIP);
  GdiFlush();
  const auto* Pixels = static_cast<const DWORD*>(Bits);
  int Right = Extent.right;
  for (int X = Width - 1; X >= Extent.right && Right == Extent.right; --X) {
    for (int Y = 0; Y < Height; ++Y) {
      if ((Pixels[static_cast<std::size_t>(Y) * Width + X] & 0xFFFFFF) != 0xFFFFFF) {
        Right = X + 1;
        break;
      }
    }
  }
  SelectObject(Canvas, PreviousFont);
  SelectObject(Canvas, PreviousBitmap);
  DeleteObject(Bitmap);
  DeleteDC(Canvas);
  return Right;
}

}  // namespace

SIZE TextExtent(HGDIOBJ Font, const std::wstring& Text, int Width, UINT Format) {
  HDC Dc = GetDC(nullptr);
  HGDIOBJ Previous = SelectObject(Dc, Font ? Font : GetStockObject(SYSTEM_FONT));
  RECT Extent{0, 0, Width, 0};
  DrawTextW(Dc, Text.c_str(), static_cast<int>(Text.size()), &Extent, DT_CALCRECT | Format);
  // A wrapped text is a box's, which has room around it.
  if (!(Format & DT_WORDBREAK))
    Extent.right = InkRight(Dc, Text, Format, Extent);
  SelectObject(Dc, Previous);
  ReleaseDC(nullptr, Dc);
  return {Extent.right - Extent.left, Extent.bottom - Extent.top};
}

// Made once and kept while the program runs, as every control may use it.
HFONT SystemControlFont() {
  static const HFONT Font = [] {
    const LOGFONTW Description = SystemFontDescription();
    HFONT Made = CreateFontIndirectW(&Description);
    return Made ? Made : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }();
  return Font;
}

HBRUSH BackgroundBrush(const TControl& Control, int Fallback) {
  for (const TControl* Each = &Control; Each; Each = Each->Parent()) {
    const TControl::TNative& Native = Each->Native();
    if (!Native.Background)
      continue;
    if (Native.Background->IsSystem)
      return GetSysColorBrush(SystemColourIndex(Native.Background->System));
    return Native.FixedBrush;
  }
  return GetSysColorBrush(Fallback);
}

bool HandleChildMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT* Result) {
  const auto Child = reinterpret_cast<HWND>(LParam);
  switch (Message) {
    case WM_COMMAND: {
      // Only what a control reports under its own id: the dialog keys send
      // IDOK and IDCANCEL with the focused control's window.
      TControl* Control = ControlOfWindow(Child);
      if (!Control || LOWORD(WParam) != GetDlgCtrlID(Child))
        return false;
      const WORD Notification = HIWORD(WParam);
      if (Notification == EN_SETFOCUS || Notification == BN_SETFOCUS) {
        // The form gives the focus back to this control when it is
        // activated again, after a message box say.
        if (TControl* Form = ControlOfWindow(GetAncestor(Child, GA_ROOT)))
          Form->Native().FocusedChild = Child;
      } else if (Control->Native().HandleCommand) {
        Control->Native().HandleCommand(Notification);
      }
      *Result = 0;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT: {
      const TControl* Control = ControlOfWindow(Child);
      if (!Control)
        return false;
      const TControl::TNative& Native = Control->Native();
      HBRUSH Brush = nullptr;
      COLORREF Background = 0;
      if (Message == WM_CTLCOLOREDIT && !Native.Background) {
        // An edit's field has the window colour, whatever is behind it.
        Brush = GetSysColorBrush(COLOR_WINDOW);
        Background = GetSysColor(COLOR_WINDOW);
      } else {
        Brush = BackgroundBrush(*Control, COLOR_BTNFACE);
        LOGBRUSH Description{};
        GetObjectW(Brush, sizeof Description, &Description);
        Background = Description.lbColor;
      }
      const auto Dc = reinterpret_cast<HDC>(WParam);
      SetTextColor(Dc, ColourValue(Native.TextColour));
      SetBkColor(Dc, Background);
      *Result = reinterpret_cast<LRESULT>(Brush);
      return true;
    }
    default:
      return false;
  }
}

void AlignChildren(HWND Window) {
  RECT Client;
  GetClientRect(Window, &Client);
  for (HWND Child = GetWindow(Window, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT)) {
    const TControl* Control = ControlOfWindow(Child);
    if (Control && Control->Native().Align == TAlign::alClient)
      MoveWindow(Child, 0, 0, Client.right, Client.bottom, TRUE);
  }
}

TControl::TNative::~TNative() {
  if (Window) {
    BindWindowToControl(Window, nullptr);
    DestroyWindow(Window);
  }
  // Only once no window uses them.
  if (Font)
    DeleteObject(Font);
  if (FixedBrush)
    DeleteObject(FixedBrush);
}

TControl::TControl(TControl* Parent, std::unique_ptr<TNative> Native)
    : ParentControl(Parent), NativeWindow(std::move(Native)) {
  BindWindowToControl(NativeWindow->Window, this);
}

TControl::~TControl() = default;

// A form's place is its frame's on the screen, its size its client area's;
// a control's is inside its parent's client area. Both at the layout's
// density, as SetBounds takes them.
TRect TControl::Bounds() const {
  HWND Window = Native().Window;
  RECT Frame{};
  GetWindowRect(Window, &Frame);
  if (!(GetWindowLongW(Window, GWL_STYLE) & WS_CHILD)) {
    RECT Client{};
    GetClientRect(Window, &Client);
    return ToLayoutPixels(*this, TRect{Frame.left, Frame.top, Client.right, Client.bottom});
  }
  MapWindowPoints(HWND_DESKTOP, GetParent(Window), reinterpret_cast<POINT*>(&Frame), 2);
  return ToLayoutPixels(
      *this, TRect{Frame.left, Frame.top, Frame.right - Frame.left, Frame.bottom - Frame.top});
}

void TControl::SetBounds(const TRect& Bounds) {
  Native().LayoutBounds = Bounds;
  const TRect Shown = ToScreenPixels(*this, Bounds);
  MoveWindow(Native().Window, Shown.Left, Shown.Top, Shown.Width, Shown.Height, TRUE);
}

void TControl::SetAlign(TAlign Align) {
  Native().Align = Align;
  HWND Window = Native().Window;
  if (Align == TAlign::alClient && (GetWindowLongW(Window, GWL_STYLE) & WS_CHILD))
    AlignChildren(GetParent(Window));
}

// Win32 reads the height as the layout does: negative for the characters'
// height in pixels, positive for the cell's; both at the layout's density.
// Without a face of its own the control keeps the system's.
void TControl::SetFont(const TFont& Font) {
  Native().LayoutFont = Font;
  LOGFONTW Description = SystemFontDescription();
  if (!Font.Name.empty()) {
    const std::wstring Face = WideFromUtf8(Font.Name);
    const std::size_t Length = std::min<std::size_t>(Face.size(), LF_FACESIZE - 1);
    std::copy_n(Face.begin(), Length, Description.lfFaceName);
    Description.lfFaceName[Length] = L'\0';
    Description.lfCharSet = SystemCharset(Font);
  }
  if (Font.Height != 0) {
    Description.lfHeight = ToScreenPixels(*this, Font.Height);
    Description.lfWidth = 0;
  }
  Description.lfWeight = Font.Bold ? FW_BOLD : FW_NORMAL;
  Description.lfItalic = Font.Italic;
  Description.lfUnderline = Font.Underline;
  Description.lfStrikeOut = Font.StrikeOut;
  Description.lfQuality = TextQuality(Description);
  HFONT Made = CreateFontIndirectW(&Description);
  if (!Made)
    return;
  SendMessageW(Native().Window, WM_SETFONT, reinterpret_cast<WPARAM>(Made), TRUE);
  if (Native().Font)
    DeleteObject(Native().Font);
  Native().Font = Made;
}

// The parent gives the colours as each control is drawn (WM_CTLCOLOR*).
void TControl::SetFontColour(const TColour& Colour) {
  Native().TextColour = Colour;
  InvalidateRect(Native().Window, nullptr, TRUE);
}

void TControl::SetColour(const TColour& Colour) {
  TNative& Window = Native();
  Window.Background = Colour;
  if (Window.FixedBrush)
    DeleteObject(Window.FixedBrush);
  Window.FixedBrush = Colour.IsSystem ? nullptr : CreateSolidBrush(ColourValue(Colour));
  RedrawWindow(Window.Window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TControl::AdjustSize() {}
