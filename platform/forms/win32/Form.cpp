// The Win32 backend of the form: a top-level window of a class of ours
// that holds the controls.
#include "forms/Form.h"

#include <map>
#include <utility>

#include "forms/Application.h"
#include "forms/win32/Win32Native.h"
#include "system/win32/WideText.h"

namespace {

constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// The dialog keys step into containers inside it.
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;

LRESULT CALLBACK FormProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  LRESULT Result = 0;
  if (HandleChildMessage(Message, WParam, LParam, &Result))
    return Result;
  TControl* Form = ControlOfWindow(Window);
  if (!Form)
    return DefWindowProcW(Window, Message, WParam, LParam);
  switch (Message) {
    case WM_ERASEBKGND: {
      RECT Client;
      GetClientRect(Window, &Client);
      FillRect(reinterpret_cast<HDC>(WParam), &Client, BackgroundBrush(*Form, COLOR_BTNFACE));
      return 1;
    }
    case WM_SIZE:
      AlignChildren(Window);
      return 0;
    case WM_SETFOCUS:
      // The form's own window never keeps the focus: its control does, as
      // in a dialog.
      if (HWND Child = Form->Native().FocusedChild; Child && IsWindow(Child))
        SetFocus(Child);
      return 0;
    case WM_DPICHANGED:
      ShowAtNewDensity(Window, *reinterpret_cast<const RECT*>(LParam));
      return 0;
    case WM_CLOSE:
      // The window stays until its form is destroyed; the main form's
      // closing ends the message loop.
      ShowWindow(Window, SW_HIDE);
      if (const TApplication* Application = CurrentApplication();
          Application && Application->MainForm() == Form)
        PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(Window, Message, WParam, LParam);
  }
}

HWND MakeFormWindow() {
  return CreateWindowExW(FormExStyle, RegisterFormClass(), L"", FormStyle, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                         ProgramInstance(), nullptr);
}

}  // namespace

// The program's icon, "MAINICON" among its resources, in both sizes: every
// form's title bar and task button show it.
const wchar_t* RegisterFormClass() {
  static const bool Registered = [] {
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.style = CS_DBLCLKS;
    Class.lpfnWndProc = FormProc;
    Class.hInstance = ProgramInstance();
    Class.hIcon = static_cast<HICON>(LoadImageW(Class.hInstance, L"MAINICON", IMAGE_ICON,
                                                GetSystemMetrics(SM_CXICON),
                                                GetSystemMetrics(SM_CYICON), LR_SHARED));
    Class.hIconSm = static_cast<HICON>(LoadImageW(Class.hInstance, L"MAINICON", IMAGE_ICON,
                                                  GetSystemMetrics(SM_CXSMICON),
                                                  GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    Class.lpszClassName = FormClassName;
    return RegisterClassExW(&Class) != 0;
  }();
  (void)Registered;
  return FormClassName;
}

TForm* FormOfWindow(HWND Window) { return dynamic_cast<TForm*>(ControlOfWindow(Window)); }

TForm::TForm(std::string_view LayoutText, std::string SourceName)
    : TControl(nullptr, std::make_unique<TNative>(MakeFormWindow())),
      StoredLayout(LayoutText),
      SourceName(std::move(SourceName)) {}

TForm::~TForm() { DestroyControls(); }

std::string TForm::Caption() const { return Utf8FromWide(WindowText(Native().Window)); }

void TForm::SetCaption(const std::string& Caption) {
  SetWindowTextW(Native().Window, WideFromUtf8(Caption).c_str());
}

// The frame goes where the layout puts it and grows around the client area
// the layout gives, both in proportion on a screen of another density.
void TForm::SetBounds(const TRect& Bounds) {
  Native().LayoutBounds = Bounds;
  const TRect Shown = ToScreenPixels(*this, Bounds);
  RECT Frame{0, 0, Shown.Width, Shown.Height};
  AdjustWindowRectEx(&Frame, FormStyle, FALSE, FormExStyle);
  SetWindowPos(Native().Window, nullptr, Shown.Left, Shown.Top, Frame.right - Frame.left,
               Frame.bottom - Frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dialog keys go through each parent's children in their z-order, so
// each control is put right after the one before it in the chain among its
// siblings, with the label that names it just before it (which the keys
// pass over); the first with a tab stop gets the focus first.
void TForm::SetTabOrder(const std::vector<TControl*>& Chain) {
  std::map<HWND, HWND> LastOfParent;
  HWND First = nullptr;
  for (TControl* Control : Chain) {
    HWND Window = Control->Native().Window;
    const auto Last = LastOfParent.try_emplace(GetParent(Window), HWND_TOP).first;
    if (HWND Label = Control->Native().Label;
        Label && IsWindow(Label) && GetParent(Label) == GetParent(Window)) {
      SetWindowPos(Label, Last->second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      Last->second = Label;
    }
    SetWindowPos(Window, Last->second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Last->second = Window;
    if (!First && (GetWindowLongW(Window, GWL_STYLE) & WS_TABSTOP))
      First = Window;
  }
  Native().FocusedChild = First;
}

// As the program's starter asks (a shortcut may start it minimised).
void TForm::Show() {
  HWND Window = Native().Window;
  ShowWindow(Window, SW_SHOWDEFAULT);
  UpdateWindow(Window);
  if (HWND Child = Native().FocusedChild; Child && GetFocus() != Child)
    SetFocus(Child);
}
