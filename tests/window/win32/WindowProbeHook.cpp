// The part of the window probe that runs inside the program it examines:
// fonts, the colours a parent gives its controls and the focus are the
// program's own and cannot be read from another process. WindowProbe.exe
// hooks this DLL into the program's GUI thread (WH_GETMESSAGE) and posts
// the form ProbeRequest; the hook answers with the report, in UTF-8, by
// WM_COPYDATA to the window the request names.
#include <windows.h>

#include <cstdio>
#include <string>

#include "system/win32/WideText.h"
#include "tests/window/win32/ProbeProtocol.h"

namespace {

std::wstring TextOf(HWND Window) {
  std::wstring Text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
  Text.resize(
      static_cast<std::size_t>(GetWindowTextW(Window, Text.data(), static_cast<int>(Text.size()))));
  return Text;
}

std::wstring ClassOf(HWND Window) {
  wchar_t Name[256] = {};
  GetClassNameW(Window, Name, 256);
  return Name;
}

std::string Colour(COLORREF Value) {
  char Text[16];
  std::snprintf(Text, sizeof Text, "#%02x%02x%02x", GetRValue(Value), GetGValue(Value),
                GetBValue(Value));
  return Text;
}

// Place and size in the parent's client area.
RECT PlaceInParent(HWND Window) {
  RECT Place{};
  GetWindowRect(Window, &Place);
  MapWindowPoints(HWND_DESKTOP, GetParent(Window), reinterpret_cast<POINT*>(&Place), 2);
  return Place;
}

// How the report names a control: its class and place, "Edit@344,56".
std::string Name(HWND Window) {
  if (!Window)
    return "nothing";
  const RECT Place = PlaceInParent(Window);
  return Utf8FromWide(ClassOf(Window)) + "@" + std::to_string(Place.left) + "," +
         std::to_string(Place.top);
}

std::string Font(HWND Window) {
  auto Handle = reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0));
  LOGFONTW Description{};
  if (!Handle || !GetObjectW(Handle, sizeof Description, &Description))
    return "font none";
  std::string Text = "font " + Utf8FromWide(Description.lfFaceName) + " " +
                     std::to_string(Description.lfHeight) + " charset " +
                     std::to_string(Description.lfCharSet);
  if (Description.lfWeight >= FW_BOLD)
    Text += " bold";
  if (Description.lfItalic)
    Text += " italic";
  return Text;
}

// What the parent sets in a device context of ours when the control asks
// it for its colours, as the control does each time it draws itself.
std::string Colours(HWND Window, UINT Message) {
  HDC Dc = CreateCompatibleDC(nullptr);
  SendMessageW(GetParent(Window), Message, reinterpret_cast<WPARAM>(Dc),
               reinterpret_cast<LPARAM>(Window));
  std::string Text = "colour " + Colour(GetTextColor(Dc)) + " on " + Colour(GetBkColor(Dc));
  DeleteDC(Dc);
  return Text;
}

// Whether the control's text, drawn in its font on one line, is larger
// than the control's client area: then some of it cannot be seen.
bool Clipped(HWND Window, const std::wstring& Text) {
  if (Text.empty())
    return false;
  HDC Dc = GetDC(Window);
  auto Font = reinterpret_cast<HGDIOBJ>(SendMessageW(Window, WM_GETFONT, 0, 0));
  HGDIOBJ Previous = SelectObject(Dc, Font ? Font : GetStockObject(SYSTEM_FONT));
  RECT Extent{};
  DrawTextW(Dc, Text.c_str(), static_cast<int>(Text.size()), &Extent,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(Dc, Previous);
  ReleaseDC(Window, Dc);
  RECT Client{};
  GetClientRect(Window, &Client);
  return Extent.right > Client.right || Extent.bottom > Client.bottom;
}

// Where the ink of a label's text falls in its client area, and whether
// all of it lies inside: drawn as the label draws it (its font, from its
// corner, no prefixes, tabs expanded) into a bitmap with room around it,
// and the pixels that are not the background found. The advance a text
// measures leaves out a glyph's stroke that reaches beyond its cell.
std::string Ink(HWND Window, const std::wstring& Text) {
  if (Text.empty())
    return "";
  HDC Screen = GetDC(nullptr);
  HDC Dc = CreateCompatibleDC(Screen);
  ReleaseDC(nullptr, Screen);
  auto Font = reinterpret_cast<HGDIOBJ>(SendMessageW(Window, WM_GETFONT, 0, 0));
  HGDIOBJ PreviousFont = SelectObject(Dc, Font ? Font : GetStockObject(SYSTEM_FONT));
  constexpr UINT Format = DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS | DT_NOCLIP;
  RECT Extent{};
  DrawTextW(Dc, Text.c_str(), static_cast<int>(Text.size()), &Extent, DT_CALCRECT | Format);
  TEXTMETRICW Metrics{};
  GetTextMetricsW(Dc, &Metrics);
  // A glyph reaches at most about its height beyond its cell.
  const int Room = Metrics.tmHeight;
  const int Width = Extent.right + 2 * Room;
  const int Height = Extent.bottom + 2 * Room;
  BITMAPINFO Format32{};
  Format32.bmiHeader.biSize = sizeof Format32.bmiHeader;
  Format32.bmiHeader.biWidth = Width;
  Format32.bmiHeader.biHeight = -Height;  // top row first
  Format32.bmiHeader.biPlanes = 1;
  Format32.bmiHeader.biBitCount = 32;
  Format32.bmiHeader.biCompression = BI_RGB;
  void* Bits = nullptr;
  HBITMAP Bitmap = CreateDIBSection(Dc, &Format32, DIB_RGB_COLORS, &Bits, nullptr, 0);
  HGDIOBJ PreviousBitmap = SelectObject(Dc, Bitmap);
  PatBlt(Dc, 0, 0, Width, Height, WHITENESS);
  SetTextColor(Dc, RGB(0, 0, 0));
  SetBkMode(Dc, TRANSPARENT);
  RECT Place{Room, Room, Room + Extent.right, Room + Extent.bottom};
  DrawTextW(Dc, Text.c_str(), static_cast<int>(Text.size()), &Place, Format);
  GdiFlush();
  const auto* Pixels = static_cast<const DWORD*>(Bits);
  int Left = Width, Top = Height, Right = -1, Bottom = -1;
  for (int Y = 0; Y < Height; ++Y) {
    for (int X = 0; X < Width; ++X) {
      if ((Pixels[Y * Width + X] & 0xFFFFFF) == 0xFFFFFF)
        continue;
      Left = X < Left ? X : Left;
      Right = X > Right ? X : Right;
      Top = Y < Top ? Y : Top;
      Bottom = Y > Bottom ? Y : Bottom;
    }
  }
  SelectObject(Dc, PreviousBitmap);
  SelectObject(Dc, PreviousFont);
  DeleteObject(Bitmap);
  DeleteDC(Dc);
  if (Right < 0)
    return " ink none";
  Left -= Room;
  Top -= Room;
  Right -= Room - 1;
  Bottom -= Room - 1;
  RECT Client{};
  GetClientRect(Window, &Client);
  const bool Inside = Left >= 0 && Top >= 0 && Right <= Client.right && Bottom <= Client.bottom;
  return " ink " + std::to_string(Left) + "," + std::to_string(Top) + " " +
         std::to_string(Right - Left) + "x" + std::to_string(Bottom - Top) + (Inside ? "" : " cut");
}

std::string Control(HWND Window) {
  const std::wstring Class = ClassOf(Window);
  const auto Style = static_cast<DWORD>(GetWindowLongW(Window, GWL_STYLE));
  const auto ExStyle = static_cast<DWORD>(GetWindowLongW(Window, GWL_EXSTYLE));
  const RECT Place = PlaceInParent(Window);
  std::string Line = Utf8FromWide(Class) + " " + std::to_string(Place.left) + "," +
                     std::to_string(Place.top) + " " + std::to_string(Place.right - Place.left) +
                     "x" + std::to_string(Place.bottom - Place.top);
  UINT ColourMessage = WM_CTLCOLORSTATIC;
  bool ShowsText = true;
  bool IsLabel = false;
  if (_wcsicmp(Class.c_str(), L"Edit") == 0) {
    ColourMessage = WM_CTLCOLOREDIT;
    if (Style & ES_PASSWORD) {
      // Never the text itself: what the edit shows in its place.
      const auto Mask = static_cast<wchar_t>(SendMessageW(Window, EM_GETPASSWORDCHAR, 0, 0));
      Line +=
          " password '" + Utf8FromWide(std::wstring(1, Mask)) + "' shows \"" +
          Utf8FromWide(std::wstring(static_cast<std::size_t>(GetWindowTextLengthW(Window)), Mask)) +
          "\"";
      ShowsText = false;
    }
    Line += " limit " + std::to_string(SendMessageW(Window, EM_GETLIMITTEXT, 0, 0));
  } else if (_wcsicmp(Class.c_str(), L"Button") == 0) {
    const DWORD Type = Style & BS_TYPEMASK;
    if (Type == BS_GROUPBOX)
      Line += " groupbox";
    else {
      ColourMessage = WM_CTLCOLORBTN;
      Line += Type == BS_DEFPUSHBUTTON ? " default" : Type == BS_PUSHBUTTON ? " push" : " other";
    }
  } else if (_wcsicmp(Class.c_str(), L"Static") == 0) {
    // A label as the program makes it: its text on its lines, from the left.
    IsLabel = (Style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP;
    if (Style & SS_NOPREFIX)
      Line += " noprefix";
  }
  if (Style & WS_TABSTOP)
    Line += " tabstop";
  if (ExStyle & WS_EX_CONTROLPARENT)
    Line += " controlparent";
  if (ShowsText)
    Line += " \"" + Utf8FromWide(TextOf(Window)) + "\"";
  if (ShowsText && Clipped(Window, TextOf(Window)))
    Line += " clipped";
  if (IsLabel)
    Line += Ink(Window, TextOf(Window));
  return Line + " " + Font(Window) + " " + Colours(Window, ColourMessage);
}

// Every child, depth first in z-order (the order the dialog keys follow),
// each nesting level indented by two more spaces.
// After them, at their level, "overlap A B" for each two visible children
// whose places share a pixel: one would hide part of the other.
void Children(HWND Parent, const std::string& Indent, std::string& Report) {
  std::string Overlaps;
  for (HWND Child = GetWindow(Parent, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT)) {
    Report += Indent + Control(Child) + "\n";
    Children(Child, Indent + "  ", Report);
    if (!IsWindowVisible(Child))
      continue;
    const RECT Place = PlaceInParent(Child);
    for (HWND Other = GetWindow(Child, GW_HWNDNEXT); Other; Other = GetWindow(Other, GW_HWNDNEXT)) {
      const RECT OtherPlace = PlaceInParent(Other);
      RECT Shared{};
      if (IsWindowVisible(Other) && IntersectRect(&Shared, &Place, &OtherPlace))
        Overlaps += Indent + "overlap " + Name(Child) + " " + Name(Other) + "\n";
    }
  }
  Report += Overlaps;
}

bool SameIcon(HICON Shown, LPCWSTR Resource, int Width, int Height) {
  // Loaded shared, the program's own resource comes back as the very handle
  // it gave its window class.
  return Shown && Shown == LoadImageW(GetModuleHandleW(nullptr), Resource, IMAGE_ICON, Width,
                                      Height, LR_SHARED);
}

// The sizes of the images the program's icon Resource holds, from its
// resource directory, largest first as stored: "256 128 ... 16".
std::string IconSizes(LPCWSTR Resource) {
#pragma pack(push, 2)
  struct TEntry {
    BYTE Width, Height, Colours, Reserved;
    WORD Planes, BitCount;
    DWORD Bytes;
    WORD Id;
  };
  struct TDirectory {
    WORD Reserved, Type, Count;
    TEntry Entries[1];
  };
#pragma pack(pop)
  HMODULE Program = GetModuleHandleW(nullptr);
  // RT_GROUP_ICON, whose macro is the ANSI one in a program without UNICODE.
  HRSRC Found = FindResourceW(Program, Resource, MAKEINTRESOURCEW(14));
  HGLOBAL Loaded = Found ? LoadResource(Program, Found) : nullptr;
  const auto* Directory = Loaded ? static_cast<const TDirectory*>(LockResource(Loaded)) : nullptr;
  if (!Directory)
    return "none";
  std::string Sizes;
  for (WORD I = 0; I < Directory->Count; ++I) {
    // A width of 0 stands for 256, which a byte cannot hold.
    const int Width = Directory->Entries[I].Width == 0 ? 256 : Directory->Entries[I].Width;
    Sizes += (Sizes.empty() ? "" : " ") + std::to_string(Width);
  }
  return Sizes;
}

std::string Form(HWND Window) {
  RECT Frame{}, Client{};
  GetWindowRect(Window, &Frame);
  GetClientRect(Window, &Client);
  POINT Origin{0, 0};
  ClientToScreen(Window, &Origin);
  const auto Style = static_cast<DWORD>(GetWindowLongW(Window, GWL_STYLE));
  std::string Line = "form " + Utf8FromWide(ClassOf(Window)) + " \"" +
                     Utf8FromWide(TextOf(Window)) + "\" frame " + std::to_string(Frame.left) + "," +
                     std::to_string(Frame.top) + " client " + std::to_string(Client.right) + "x" +
                     std::to_string(Client.bottom) + " at " + std::to_string(Origin.x) + "," +
                     std::to_string(Origin.y);
  if (Style & WS_THICKFRAME)
    Line += " sizeable";
  if (Style & WS_MINIMIZEBOX)
    Line += " minimize";
  if (Style & WS_MAXIMIZEBOX)
    Line += " maximize";
  const bool Big = SameIcon(reinterpret_cast<HICON>(GetClassLongPtrW(Window, GCLP_HICON)),
                            L"MAINICON", GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  const bool Small =
      SameIcon(reinterpret_cast<HICON>(GetClassLongPtrW(Window, GCLP_HICONSM)), L"MAINICON",
               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  Line += std::string(" icon ") + (Big ? "MAINICON" : "other") + " small " +
          (Small ? "MAINICON" : "other") + " sizes " + IconSizes(L"MAINICON");
  // The form paints its background into a pixel of ours.
  HDC Screen = GetDC(nullptr);
  HDC Dc = CreateCompatibleDC(Screen);
  HBITMAP Pixel = CreateCompatibleBitmap(Screen, 1, 1);
  ReleaseDC(nullptr, Screen);
  HGDIOBJ Previous = SelectObject(Dc, Pixel);
  SendMessageW(Window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(Dc), 0);
  Line += " background " + Colour(GetPixel(Dc, 0, 0));
  SelectObject(Dc, Previous);
  DeleteObject(Pixel);
  DeleteDC(Dc);
  return Line;
}

std::string Report(HWND Window) {
  std::string Text = Form(Window) + "\n";
  Children(Window, "  ", Text);
  HWND Focus = GetFocus();
  Text += "tab";
  Text += " " + Name(Focus);
  HWND Each = Focus;
  for (int Step = 0; Step < 32; ++Step) {
    Each = GetNextDlgTabItem(Window, Each, FALSE);
    Text += " " + Name(Each);
    if (!Each || Each == Focus)
      break;
  }
  Text += "\nfocus " + Name(Focus) + "\n";
  return Text;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ProbeMessageHook(int Code, WPARAM WParam, LPARAM LParam) {
  auto* Message = reinterpret_cast<MSG*>(LParam);
  if (Code == HC_ACTION && WParam == PM_REMOVE &&
      Message->message == RegisterWindowMessageW(ProbeRequestName)) {
    const std::string Text = Report(Message->hwnd);
    COPYDATASTRUCT Data{ProbeReportTag, static_cast<DWORD>(Text.size()),
                        const_cast<char*>(Text.data())};
    SendMessageW(reinterpret_cast<HWND>(Message->lParam), WM_COPYDATA,
                 reinterpret_cast<WPARAM>(Message->hwnd), reinterpret_cast<LPARAM>(&Data));
    Message->message = WM_NULL;  // the form never sees it
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}
