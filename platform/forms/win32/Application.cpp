// The Win32 backend of the application object: the system's message loop,
// with the dialog keys of a dialog box on every form.
#include "forms/Application.h"

#include "forms/win32/Win32Native.h"
#include "system/win32/WideText.h"

namespace {

TApplication* Current = nullptr;

std::string ProgramFileName() {
  std::wstring Name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD Length = GetModuleFileNameW(nullptr, Name.data(), static_cast<DWORD>(Name.size()));
    if (Length == 0)
      return {};
    if (Length < Name.size()) {
      Name.resize(Length);
      return Utf8FromWide(Name);
    }
    Name.resize(Name.size() * 2);  // cut short: try again with room
  }
}

}  // namespace

// The system keeps the program's windows and message queue itself.
struct TApplication::TNative {};

std::string_view FolderSeparators() { return "\\/"; }

std::string LowerCaseText(const std::string& Text) {
  std::wstring Wide = WideFromUtf8(Text);
  if (!Wide.empty())
    CharLowerBuffW(Wide.data(), static_cast<DWORD>(Wide.size()));
  return Utf8FromWide(Wide);
}

// The title comes from the program's file as the system knows it, not from
// the arguments.
TApplication::TApplication(int, char*[])
    : Native(std::make_unique<TNative>()),
      ApplicationTitle(DeriveApplicationTitle(ProgramFileName())) {
  const INITCOMMONCONTROLSEX Controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&Controls);
  Current = this;
}

TApplication::~TApplication() {
  Forms.clear();
  Current = nullptr;
}

// The icon comes with the form's window class (RegisterFormClass).
void TApplication::Initialize() { RegisterFormClass(); }

int TApplication::Run() {
  TForm* Main = MainForm();
  if (!Main)
    return 0;
  Main->Show();
  MSG Message{};
  BOOL Got = FALSE;
  while ((Got = GetMessageW(&Message, nullptr, 0, 0)) > 0) {
    // Tab and Shift+Tab move through the form's tab order; Enter and Esc
    // press nothing, as no control has IDOK or IDCANCEL (Controls.cpp).
    HWND Root = Message.hwnd ? GetAncestor(Message.hwnd, GA_ROOT) : nullptr;
    if (Root && FormOfWindow(Root) && IsDialogMessageW(Root, &Message))
      continue;
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
  }
  return Got == 0 ? static_cast<int>(Message.wParam) : 1;
}

TApplication* CurrentApplication() { return Current; }

std::string ApplicationTitle() {
  if (Current)
    return Current->Title();
  return DeriveApplicationTitle(ProgramFileName());
}
