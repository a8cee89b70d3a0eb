// The Win32 backend of the shared single-line edit: an EDIT window.
#include "forms/Controls.h"

#include <string>

#include "forms/win32/Win32Native.h"
#include "system/SecretText.h"
#include "system/win32/WideText.h"

// The system's default limit of 32767 characters would cut a long paste
// without a word.
TEdit::TEdit(TControl& Parent)
    : TControl(&Parent, MakeChild(Parent, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE)) {
  SetMaxLength(0);
}
// The text may be a password: the system's wide text on the way is wiped.
std::string TEdit::Text() const {
  std::wstring Wide = WindowText(Native().Window);
  std::string Text = Utf8FromWide(Wide);
  WipeSecret(Wide);
  return Text;
}

// Set text keeps to the limit as typed text does; the system's edit would
// take it whole.
void TEdit::SetText(const std::string& Text) {
  HWND Window = Native().Window;
  std::wstring Wide = WideFromUtf8(Text);
  const auto Limit = static_cast<std::size_t>(SendMessageW(Window, EM_GETLIMITTEXT, 0, 0));
  if (Wide.size() > Limit) {
    // Never half a surrogate pair.
    const bool SplitsPair = Limit > 0 && IS_HIGH_SURROGATE(Wide[Limit - 1]);
    Wide.resize(SplitsPair ? Limit - 1 : Limit);
  }
  SetWindowTextW(Window, Wide.c_str());
}

// The edit shows one UTF-16 unit per character; a mask beyond the Basic
// Multilingual Plane is shown as a bullet instead.
void TEdit::SetPasswordChar(char32_t Character) {
  MaskCharacter = Character;
  const bool OneUnit = Character <= 0xFFFF && (Character < 0xD800 || Character > 0xDFFF);
  const WPARAM Shown = Character == 0 ? 0 : OneUnit ? Character : 0x25CF;
  SendMessageW(Native().Window, EM_SETPASSWORDCHAR, Shown, 0);
  InvalidateRect(Native().Window, nullptr, TRUE);
}

// 0 asks the system for its largest limit.
void TEdit::SetMaxLength(int Length) {
  SendMessageW(Native().Window, EM_SETLIMITTEXT, static_cast<WPARAM>(Length), 0);
}
