// Examines dbbackup's windows from outside, in the same Wine folder:
//   WindowProbe window TITLE [LINE]   prints the form titled TITLE: one line
//       for the form, one per control (WindowProbeHook.cpp), the tab order
//       from the focus, and the focus; with LINE, asks again until the
//       report holds that whole line
//   WindowProbe message-box TITLE [LINE]  waits until a message box titled
//       TITLE is shown and active (with LINE: one whose report holds that
//       whole line); prints its caption, owner, place (centred, and whether
//       it lies beyond the screen's work area), text, icon and buttons;
//       for the program's own box of a long text, also where its text
//       field and button lie
//   WindowProbe no-message-box TITLE  waits until no message box titled
//       TITLE is left
//   WindowProbe accessible TITLE  prints what a screen reader hears of the
//       form titled TITLE's controls, asked of the system's accessibility
//       (MSAA) from here: one line per control, depth first in z-order, each
//       nesting level indented by two more spaces: its role, its name and
//       "protected" for a field that hides what it holds
// With "--on XID" first, only the windows of the program whose top-level
// window is the X window XID count: tests sharing a Wine folder run
// programs of the same titles, each on an X server of its own.
// Every wait ends after ten seconds at the latest: then the probe prints
// what it last saw and one line on standard error, and fails (exit 1).
// Output is UTF-8 with "\n" line ends.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// After <windows.h>, whose types it uses.
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>

#include "system/win32/WideText.h"
#include "tests/window/win32/ProbeProtocol.h"

namespace {

constexpr DWORD WaitLimit = 10000;  // milliseconds
// Between two requests while waiting for a line: the report costs the
// program a few milliseconds each time.
constexpr DWORD AskAgainAfter = 50;
// The id the system's message box gives its text.
constexpr int MessageBoxTextId = 0xFFFF;

void Print(const std::string& Text) { std::fwrite(Text.data(), 1, Text.size(), stdout); }

int Fail(const std::string& Why) {
  std::fflush(stdout);
  std::fprintf(stderr, "WindowProbe: %s\n", Why.c_str());
  return 1;
}

// The text a window of another process holds, asked of that process.
std::wstring TextOf(HWND Window) {
  const auto Length = static_cast<std::size_t>(SendMessageW(Window, WM_GETTEXTLENGTH, 0, 0));
  std::wstring Text(Length + 1, L'\0');
  const auto Copied = static_cast<std::size_t>(SendMessageW(
      Window, WM_GETTEXT, static_cast<WPARAM>(Text.size()), reinterpret_cast<LPARAM>(Text.data())));
  Text.resize(Copied);
  return Text;
}

std::wstring ClassOf(HWND Window) {
  wchar_t Name[256] = {};
  GetClassNameW(Window, Name, 256);
  return Name;
}

// Handles this thread's messages until Done() or the deadline (a tick
// count); false at the deadline.
bool PumpUntil(const std::function<bool()>& Done, ULONGLONG Deadline, DWORD Step = 20) {
  for (;;) {
    MSG Message;
    while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&Message);
    if (Done())
      return true;
    const ULONGLONG Now = GetTickCount64();
    if (Now >= Deadline)
      return false;
    const auto Left = static_cast<DWORD>(Deadline - Now);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, Left < Step ? Left : Step, QS_ALLINPUT);
  }
}

// The Windows process whose windows count; 0 for any.
DWORD OnlyProcess = 0;

// Wine keeps the X window of each top-level window in this property.
HWND WindowShownAs(unsigned long XWindow) {
  for (HWND Window = GetTopWindow(nullptr); Window; Window = GetWindow(Window, GW_HWNDNEXT)) {
    if (reinterpret_cast<ULONG_PTR>(GetPropW(Window, L"__wine_x11_whole_window")) == XWindow)
      return Window;
  }
  return nullptr;
}

// The first top-level window of that class and title that counts.
HWND FindTopLevel(const wchar_t* Class, const std::wstring& Title) {
  for (HWND Window = FindWindowExW(nullptr, nullptr, Class, Title.c_str()); Window;
       Window = FindWindowExW(nullptr, Window, Class, Title.c_str())) {
    DWORD Process = 0;
    GetWindowThreadProcessId(Window, &Process);
    if (OnlyProcess == 0 || Process == OnlyProcess)
      return Window;
  }
  return nullptr;
}

std::string Received;
bool Answered = false;

LRESULT CALLBACK ReceiverProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  if (Message == WM_COPYDATA) {
    const auto* Data = reinterpret_cast<const COPYDATASTRUCT*>(LParam);
    if (Data->dwData == ProbeReportTag) {
      Received.assign(static_cast<const char*>(Data->lpData), Data->cbData);
      Answered = true;
      return TRUE;
    }
  }
  return DefWindowProcW(Window, Message, WParam, LParam);
}

bool HasLine(const std::string& Report, const std::string& Line) {
  return ("\n" + Report).find("\n" + Line + "\n") != std::string::npos;
}

int ProbeWindow(const std::wstring& Title, const std::string& Until) {
  const ULONGLONG Deadline = GetTickCount64() + WaitLimit;
  HWND Form = nullptr;
  if (!PumpUntil([&] { return (Form = FindTopLevel(nullptr, Title)) != nullptr; }, Deadline))
    return Fail("no window titled \"" + Utf8FromWide(Title) + "\"");
  wchar_t Folder[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, Folder, MAX_PATH);
  std::wstring HookFile = Folder;
  HookFile = HookFile.substr(0, HookFile.find_last_of(L"\\/") + 1) + ProbeHookModule;
  HMODULE Module = LoadLibraryW(HookFile.c_str());
  auto Procedure = Module ? reinterpret_cast<HOOKPROC>(
                                reinterpret_cast<void*>(GetProcAddress(Module, ProbeHookProcedure)))
                          : nullptr;
  if (!Procedure)
    return Fail("cannot load the hook " + Utf8FromWide(HookFile));
  HHOOK Hook =
      SetWindowsHookExW(WH_GETMESSAGE, Procedure, Module, GetWindowThreadProcessId(Form, nullptr));
  if (!Hook)
    return Fail("cannot hook the window's thread");

  WNDCLASSW Class{};
  Class.lpfnWndProc = ReceiverProc;
  Class.hInstance = GetModuleHandleW(nullptr);
  Class.lpszClassName = L"WindowProbeReceiver";
  RegisterClassW(&Class);
  HWND Receiver = CreateWindowExW(0, Class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  Class.hInstance, nullptr);
  const UINT Request = RegisterWindowMessageW(ProbeRequestName);
  bool Found = false;
  for (;;) {
    Answered = false;
    PostMessageW(Form, Request, 0, reinterpret_cast<LPARAM>(Receiver));
    if (!PumpUntil([] { return Answered; }, Deadline))
      break;
    if (Until.empty() || HasLine(Received, Until)) {
      Found = true;
      break;
    }
    PumpUntil([] { return false; }, GetTickCount64() + AskAgainAfter);
  }
  UnhookWindowsHookEx(Hook);
  DestroyWindow(Receiver);
  Print(Received);
  if (!Found && Received.empty())
    return Fail("the window did not answer");
  if (!Found)
    return Fail("the report never held the line: " + Until);
  return 0;
}

HWND ShownMessageBox(const std::wstring& Title) {
  HWND Box = FindTopLevel(L"#32770", Title);
  return Box && IsWindowVisible(Box) && GetForegroundWindow() == Box ? Box : nullptr;
}

// A child's place and size in its parent's client area: "11,11 88x26".
std::string PlaceOf(HWND Child) {
  RECT Place{};
  GetWindowRect(Child, &Place);
  MapWindowPoints(HWND_DESKTOP, GetParent(Child), reinterpret_cast<POINT*>(&Place), 2);
  return std::to_string(Place.left) + "," + std::to_string(Place.top) + " " +
         std::to_string(Place.right - Place.left) + "x" + std::to_string(Place.bottom - Place.top);
}

// The box's caption, owner, place, text, icon and buttons.
std::string DescribeMessageBox(HWND Box) {
  RECT Place{};
  GetWindowRect(Box, &Place);
  const int Across = (Place.left + Place.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2;
  const int Down = (Place.top + Place.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2;
  const bool Centred = Across >= -1 && Across <= 1 && Down >= -1 && Down <= 1;
  RECT Work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &Work, 0);
  const bool Within = Place.left >= Work.left && Place.top >= Work.top &&
                      Place.right <= Work.right && Place.bottom <= Work.bottom;
  std::string Report = "box \"" + Utf8FromWide(TextOf(Box)) + "\" owner " +
                       (GetWindow(Box, GW_OWNER) ? "some" : "none") +
                       (Centred ? " centred" : " off centre") +
                       (Within ? "" : " beyond the screen's work area") + "\n";
  HWND Text = GetDlgItem(Box, MessageBoxTextId);
  Report += "text \"" + Utf8FromWide(TextOf(Text)) + "\"\n";
  // The program's own box for a long text, whose text is a field: its
  // client area, and the field's and the button's places in it.
  if (_wcsicmp(ClassOf(Text).c_str(), L"Edit") == 0) {
    RECT Client{};
    GetClientRect(Box, &Client);
    Report += "layout client " + std::to_string(Client.right) + "x" +
              std::to_string(Client.bottom) + " text " + PlaceOf(Text) + " button " +
              PlaceOf(GetDlgItem(Box, IDOK)) + "\n";
  }
  for (HWND Child = GetWindow(Box, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(Child))
      continue;
    const auto Style = static_cast<DWORD>(GetWindowLongW(Child, GWL_STYLE));
    const std::wstring Class = ClassOf(Child);
    if (_wcsicmp(Class.c_str(), L"Static") == 0 && (Style & SS_TYPEMASK) == SS_ICON &&
        SendMessageW(Child, STM_GETICON, 0, 0))
      Report += "icon\n";
    if (_wcsicmp(Class.c_str(), L"Button") == 0)
      Report += "button \"" + Utf8FromWide(TextOf(Child)) + "\"" +
                ((Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? " default" : "") + "\n";
  }
  return Report;
}

// A box closing may still be shown as the next one opens: with LINE, only
// a box whose report holds it counts.
int ProbeMessageBox(const std::wstring& Title, const std::string& Until) {
  std::string Report;
  const bool Found = PumpUntil(
      [&] {
        HWND Box = ShownMessageBox(Title);
        if (!Box)
          return false;
        Report = DescribeMessageBox(Box);
        return Until.empty() || HasLine(Report, Until);
      },
      GetTickCount64() + WaitLimit);
  Print(Report);
  if (!Found && Report.empty())
    return Fail("no active message box titled \"" + Utf8FromWide(Title) + "\"");
  if (!Found)
    return Fail("no message box held the line: " + Until);
  return 0;
}

int ProbeNoMessageBox(const std::wstring& Title) {
  if (!PumpUntil([&] { return !FindTopLevel(L"#32770", Title); }, GetTickCount64() + WaitLimit))
    return Fail("the message box titled \"" + Utf8FromWide(Title) + "\" is still there");
  return 0;
}

// Role, name and protection of the control in Window, as the system's
// accessibility gives them to a screen reader.
std::string Accessible(HWND Window) {
  IAccessible* Object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(Window, OBJID_CLIENT, __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&Object))) ||
      !Object)
    return "no accessible object";
  VARIANT Self;
  VariantInit(&Self);
  Self.vt = VT_I4;
  Self.lVal = CHILDID_SELF;
  std::string Line = "no role";
  VARIANT Role;
  VariantInit(&Role);
  if (SUCCEEDED(Object->get_accRole(Self, &Role)) && Role.vt == VT_I4) {
    wchar_t Text[128] = {};
    GetRoleTextW(static_cast<DWORD>(Role.lVal), Text, 128);
    Line = Utf8FromWide(Text);
  }
  BSTR Name = nullptr;
  std::wstring Named;
  if (Object->get_accName(Self, &Name) == S_OK && Name)
    Named.assign(Name, SysStringLen(Name));
  SysFreeString(Name);
  Line += " \"" + Utf8FromWide(Named) + "\"";
  VARIANT State;
  VariantInit(&State);
  if (SUCCEEDED(Object->get_accState(Self, &State)) && State.vt == VT_I4 &&
      (State.lVal & STATE_SYSTEM_PROTECTED))
    Line += " protected";
  Object->Release();
  return Line;
}

void AccessibleChildren(HWND Parent, const std::string& Indent, std::string& Report) {
  for (HWND Child = GetWindow(Parent, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT)) {
    Report += Indent + Accessible(Child) + "\n";
    AccessibleChildren(Child, Indent + "  ", Report);
  }
}

int ProbeAccessible(const std::wstring& Title) {
  HWND Form = nullptr;
  if (!PumpUntil([&] { return (Form = FindTopLevel(nullptr, Title)) != nullptr; },
                 GetTickCount64() + WaitLimit))
    return Fail("no window titled \"" + Utf8FromWide(Title) + "\"");
  if (FAILED(CoInitialize(nullptr)))
    return Fail("COM could not be started");
  std::string Report;
  AccessibleChildren(Form, "", Report);
  CoUninitialize();
  Print(Report);
  return 0;
}

}  // namespace

int wmain(int ArgCount, wchar_t* Args[]) {
  _setmode(_fileno(stdout), _O_BINARY);
  if (ArgCount > 2 && std::wstring(Args[1]) == L"--on") {
    HWND Shown = WindowShownAs(std::wcstoul(Args[2], nullptr, 0));
    if (!Shown)
      return Fail("no window shows as X window " + Utf8FromWide(Args[2]));
    GetWindowThreadProcessId(Shown, &OnlyProcess);
    ArgCount -= 2;
    Args += 2;
  }
  const std::wstring Mode = ArgCount > 1 ? Args[1] : L"";
  if (Mode == L"window" && (ArgCount == 3 || ArgCount == 4))
    return ProbeWindow(Args[2], ArgCount == 4 ? Utf8FromWide(Args[3]) : std::string());
  if (Mode == L"message-box" && (ArgCount == 3 || ArgCount == 4))
    return ProbeMessageBox(Args[2], ArgCount == 4 ? Utf8FromWide(Args[3]) : std::string());
  if (Mode == L"no-message-box" && ArgCount == 3)
    return ProbeNoMessageBox(Args[2]);
  if (Mode == L"accessible" && ArgCount == 3)
    return ProbeAccessible(Args[2]);
  std::fprintf(stderr,
               "usage: WindowProbe [--on XID] window TITLE [LINE] | message-box TITLE [LINE] | "
               "no-message-box TITLE | accessible TITLE\n");
  return 2;
}
