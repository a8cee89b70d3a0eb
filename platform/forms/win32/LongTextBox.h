// The box for a text the system's message box cannot show within the
// screen: that box wraps only at spaces, so a word wider than the screen
// (a long password's mask) or more lines than it holds push its edges,
// caption and button off the screen.
#pragma once

#include <string>

// Whether the system's box would show Text within the screen's work area.
bool FitsSystemBox(const std::wstring& Text);

// Shows Text in a box of the screen's size at most, titled Title, whose
// text field wraps anywhere and scrolls; the text starts selected, so
// Ctrl+C copies all of it. Enter, Esc and the close box close it. Modal
// to the program's windows, as the system's boxes with MB_TASKMODAL.
void ShowLongText(const std::wstring& Text, const std::wstring& Title);
