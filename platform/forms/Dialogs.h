// The program's message boxes: modal, titled with the application's title,
// centred on the screen.
//
// They need the system's window layer running (on the Qt backend, Qt's
// application object), but no TApplication: tests call them without one.
// They do not return before the user answers.
#pragma once

#include <string>

// The text and a single "OK" button, no icon; Enter, Esc and the close box
// all close it.
void ShowMessage(const std::string& Text);

// The text with a question mark and the buttons "是(&Y)" and "否(&N)", in the
// window's language and without icons; No is the default and the Esc
// answer. True only when the user chose Yes.
bool AskYesNo(const std::string& Text);
