/*
 * Shows a balloon from a second process, so that the first can end at once. On the starting side
 * SendNotice finds its own program, and StartNotice launches it and writes the encoded texts into
 * a pipe. In the copy NoticeOfInput reads that pipe to its end, decodes the texts and lets Show
 * add the icon, raise the balloon, wait and remove the icon. Encoded and Decode must agree on the
 * format, and the copy stops reading only when the starter's write end is closed.
 */
#include "notice/win32/Notice.h"

#include <cwchar>
#include <string_view>
#include <vector>

#include "notice/NoticeFit.h"
#include "system/win32/Handle.h"
#include "system/win32/InheritedHandles.h"
#include "system/win32/WideText.h"

namespace {

// The room of a balloon's title and text, without their ending 0.
constexpr std::size_t TitleRoom = std::size(NOTIFYICONDATAW{}.szInfoTitle) - 1;
constexpr std::size_t BodyRoom = std::size(NOTIFYICONDATAW{}.szInfo) - 1;
constexpr std::size_t TipRoom = std::size(NOTIFYICONDATAW{}.szTip) - 1;

// How long the icon waits for its balloon to go, at most.
constexpr UINT LongestWait = 60 * 1000;

template <std::size_t Size>
void CopyInto(wchar_t (&Field)[Size], const std::string& Text) {
  // Cut first, in UTF-16 units, so that wcsncpy never splits a character. It writes no ending 0
  // when the text fills the room, hence the line after it.
  const std::wstring Wide = WideFromUtf8(CutToFit(Text, Size - 1));
  std::wcsncpy(Field, Wide.c_str(), Size - 1);
  Field[Size - 1] = L'\0';
}

// The notice as the pipe carries it: the kind, then the two texts, each
// ended by a 0.
std::string Encoded(const TNoticeText& Text, bool Failed) {
  // Summary "A" and body "B" of a failure become the five bytes F, A, 0, B, 0. A 0 inside the
  // summary would shift the border between the two texts.
  std::string Data(1, Failed ? 'F' : 'S');
  Data += Text.Summary;
  Data += '\0';
  Data += Text.Body;
  Data += '\0';
  return Data;
}

[[nodiscard]] bool Decode(std::string_view Data, TNoticeText* Text, bool* Failed) {
  if (Data.empty() || (Data[0] != 'F' && Data[0] != 'S') || !Data.ends_with('\0'))
    return false;
  // There is a 0 to find, since the last byte is one. If the first 0 is also the last byte, the
  // second text is absent and the data is refused; an empty body still has a 0 of its own and
  // passes.
  const std::size_t End = Data.find('\0', 1);
  if (End == Data.size() - 1)
    return false;
  *Failed = Data[0] == 'F';
  Text->Summary = std::string(Data.substr(1, End - 1));
  // Leaves out the kind and both ending zeros: for F, A, 0, B, 0 the size is 5 and End is 2, so
  // the body is 5 - 2 - 2 = 1 byte from index 3.
  Text->Body = std::string(Data.substr(End + 1, Data.size() - End - 2));
  return true;
}

std::string ReadAll(HANDLE Input) {
  std::string Data;
  char Buffer[4096];
  DWORD Got = 0;
  // ReadFile fails once the pipe is empty and its write end closed, which is the normal end here.
  // The limit is tested before each read, so Data can pass 64 KiB by less than one buffer.
  while (Data.size() < 64 * 1024 && ReadFile(Input, Buffer, sizeof Buffer, &Got, nullptr) && Got)
    Data.append(Buffer, Got);
  return Data;
}

void Trace(const char* Call, BOOL Result) {
  const std::string Line = std::string(Call) + (Result ? " 1\n" : " 0\n");
  DWORD Wrote = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), Line.data(), static_cast<DWORD>(Line.size()), &Wrote,
            nullptr);
}

LRESULT CALLBACK NoticeWindow(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  // The icon never asks for a newer message version, so WParam is the icon's number and LParam the
  // bare event. Each of these events means that the balloon is gone, and ends the loop in Show.
  if (Message == NoticeMessage && WParam == NoticeIconId &&
      (LParam == NIN_BALLOONUSERCLICK || LParam == NIN_BALLOONTIMEOUT ||
       LParam == NIN_BALLOONHIDE)) {
    PostQuitMessage(0);
    return 0;
  }
  // The one timer is Show's limit on the wait, for when no balloon event arrives.
  if (Message == WM_TIMER) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(Window, Message, WParam, LParam);
}

// The program's own icon where it carries one, else the system's.
HICON NoticeIcon() {
  const HICON Own = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  return Own ? Own : LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
}

int Show(const TNoticeText& Text, bool Failed) {
  const HINSTANCE Instance = GetModuleHandleW(nullptr);
  WNDCLASSW Class{};
  Class.lpfnWndProc = NoticeWindow;
  Class.hInstance = Instance;
  Class.lpszClassName = L"dbbackup notice";
  RegisterClassW(&Class);
  // Never shown: it only hears the icon's events.
  const HWND Window = CreateWindowExW(WS_EX_TOOLWINDOW, Class.lpszClassName, L"", WS_POPUP, 0, 0, 0,
                                      0, nullptr, nullptr, Instance, nullptr);
  if (!Window)
    return 3;
  NOTIFYICONDATAW Data = BalloonData(Window, NoticeIcon(), Text, Failed);
  const UINT Flags = Data.uFlags;
  // The icon is first added without its balloon; NIM_MODIFY with the full flags then raises it.
  Data.uFlags = Flags & ~NIF_INFO;
  const BOOL Added = Shell_NotifyIconW(NIM_ADD, &Data);
  Trace("NIM_ADD", Added);
  if (!Added)
    return 3;
  Data.uFlags = Flags;
  const BOOL Shown = Shell_NotifyIconW(NIM_MODIFY, &Data);
  Trace("NIM_MODIFY", Shown);
  if (Shown) {
    SetTimer(Window, 1, LongestWait, nullptr);
    MSG Message;
    while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
      TranslateMessage(&Message);
      DispatchMessageW(&Message);
    }
  }
  // Reached even when the balloon failed, so that no icon is left behind. The icon is found by its
  // window and number, so this must come before DestroyWindow.
  Data.uFlags = 0;
  const BOOL Deleted = Shell_NotifyIconW(NIM_DELETE, &Data);
  Trace("NIM_DELETE", Deleted);
  DestroyWindow(Window);
  return Shown && Deleted ? 0 : 3;
}

}  // namespace

// The pipe carries no path, so the fitting that keeps the file's name in sight has to be done
// before SendNotice; CopyInto later cuts only at the end.
TNoticeText BalloonText(const TNoticeText& Text, const std::string& Path) {
  return FitNotice(Text, Path, TitleRoom, BodyRoom);
}

NOTIFYICONDATAW BalloonData(HWND Window, HICON Icon, const TNoticeText& Text, bool Failed) {
  NOTIFYICONDATAW Data{};
  Data.cbSize = sizeof Data;
  Data.hWnd = Window;
  Data.uID = NoticeIconId;
  Data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP | NIF_INFO;
  Data.uCallbackMessage = NoticeMessage;
  Data.hIcon = Icon;
  CopyInto(Data.szTip, Text.Summary);
  CopyInto(Data.szInfoTitle, Text.Summary);
  CopyInto(Data.szInfo, Text.Body);
  Data.dwInfoFlags = Failed ? NIIF_ERROR : NIIF_INFO;
  static_assert(TitleRoom == 63 && BodyRoom == 255 && TipRoom == 127);
  return Data;
}

TNoticeProcess StartNotice(const std::wstring& Program, const TNoticeText& Text, bool Failed,
                           HANDLE TraceOutput) {
  // Makes both pipe ends inheritable; the write end loses that again below.
  SECURITY_ATTRIBUTES Inheritable{sizeof Inheritable, nullptr, TRUE};
  HANDLE ReadEnd = nullptr, WriteEnd = nullptr;
  if (!CreatePipe(&ReadEnd, &WriteEnd, &Inheritable, 0))
    return {};
  THandle Read(ReadEnd);
  const THandle Write(WriteEnd);
  // If a child held this end too, ReadAll in the copy would not see the pipe end when the starter
  // closes its own.
  SetHandleInformation(Write.get(), HANDLE_FLAG_INHERIT, 0);
  // An inheritable duplicate goes to the copy, so TraceOutput itself is left unchanged and stays
  // the caller's to close.
  HANDLE Copy = nullptr;
  if (TraceOutput)
    DuplicateHandle(GetCurrentProcess(), TraceOutput, GetCurrentProcess(), &Copy, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
  THandle Output(Copy);

  STARTUPINFOEXW Start{};
  Start.StartupInfo.cb = sizeof Start;
  Start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  Start.StartupInfo.hStdInput = Read.get();
  Start.StartupInfo.hStdOutput = Output.get();
  // Only these are inherited, whatever else is inheritable.
  std::vector<HANDLE> Inherited = {Read.get()};
  if (Output)
    Inherited.push_back(Output.get());
  // Start only points to this object's list, so it has to live until CreateProcessW has returned.
  const TInheritedHandles InheritOnly(std::move(Inherited));
  Start.lpAttributeList = InheritOnly.List();

  // Quoted because the path may hold blanks. CreateProcessW may write into its command line, so
  // Line must be a modifiable string.
  std::wstring Line = L"\"" + Program + L"\" " + WideFromUtf8(NoticeSwitch);
  PROCESS_INFORMATION Started{};
  // No console of its own, nor its starter's: it outlives both unseen.
  const bool Created =
      Start.lpAttributeList &&
      CreateProcessW(Program.c_str(), Line.data(), nullptr, nullptr, TRUE,
                     DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | EXTENDED_STARTUPINFO_PRESENT,
                     nullptr, nullptr, &Start.StartupInfo, &Started);
  // The copy's ends are the copy's now.
  Read.reset();
  Output.reset();
  if (!Created)
    return {};
  const THandle Thread(Started.hThread);
  // Far less than a pipe holds: written whole at once, even before the
  // copy reads.
  const std::string Data = Encoded(Text, Failed);
  DWORD Wrote = 0;
  WriteFile(Write.get(), Data.data(), static_cast<DWORD>(Data.size()), &Wrote, nullptr);
  // The process handle passes to the caller, who must close it. Returning closes the write end,
  // and that tells the copy the texts are complete.
  return {Started.hProcess, Started.dwThreadId};
}

void SendNotice(const TNoticeText& Text, bool Failed) {
  std::wstring Program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD Length =
        GetModuleFileNameW(nullptr, Program.data(), static_cast<DWORD>(Program.size()));
    if (Length == 0)
      return;
    // A length equal to the buffer's size means the path was cut short, so the buffer is doubled,
    // 260 to 520 and so on, until there is room to spare.
    if (Length < Program.size()) {
      Program.resize(Length);
      break;
    }
    Program.resize(Program.size() * 2);
  }
  const TNoticeProcess Started = StartNotice(Program, Text, Failed);
  // Closing the handle does not end the copy; it only gives up watching it.
  if (Started.Process)
    CloseHandle(Started.Process);
}

int NoticeOfInput() {
  const HANDLE Input = GetStdHandle(STD_INPUT_HANDLE);
  TNoticeText Text;
  bool Failed = false;
  // The type is checked before anything is read: with a console as input, ReadAll would sit
  // waiting for someone to type.
  if (GetFileType(Input) != FILE_TYPE_PIPE || !Decode(ReadAll(Input), &Text, &Failed))
    return 2;
  return Show(Text, Failed);
}
