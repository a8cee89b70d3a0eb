// The notice at a backup's end on Windows: a balloon (a toast on current
// Windows) from an icon of command.com's own in the notification area,
// with the same texts as on Linux (notice/NoticeMessages.h).
//
// command.com hands it to a copy of itself, "command.com /notice", started
// detached with the texts on its standard input, and ends at once as it
// always did: its exit status comes when the command ends, whoever waits
// for it, and the console closes then, while the copy, which has no
// console, keeps the icon until the balloon has been shown and has gone
// (clicked, closed or timed out), at most a minute, then removes it. A
// notice that cannot be shown is no error of the command's.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "notice/NoticeMessages.h"

// command.com's parameters that make it the notice's copy.
inline constexpr const char* NoticeSwitch = "/notice";

// The message the icon's events come in (lParam: NIN_BALLOONUSERCLICK and
// the others), and the icon's number.
inline constexpr UINT NoticeMessage = WM_APP + 1;
inline constexpr UINT NoticeIconId = 1;

// Text fitted to a balloon's room, with Path, the file's place as the body
// names it, kept in sight (NoticeFit.h).
TNoticeText BalloonText(const TNoticeText& Text, const std::string& Path);

// The icon's data with every field a notice uses: the tip, and the
// balloon's title and text (cut to their room should they not fit), with
// the system's mark of an error or of information.
NOTIFYICONDATAW BalloonData(HWND Window, HICON Icon, const TNoticeText& Text, bool Failed);

struct TNoticeProcess {
  HANDLE Process = nullptr;  // nullptr when it could not be started
  DWORD Thread = 0;
};
// Starts Program (a command.com) as the notice's copy for Text. Trace,
// when not nullptr, is its standard output (NoticeOfInput).
TNoticeProcess StartNotice(const std::wstring& Program, const TNoticeText& Text, bool Failed,
                           HANDLE Trace = nullptr);
// Starts this command.com's copy and leaves it to itself.
void SendNotice(const TNoticeText& Text, bool Failed);

// The copy's work: the notice on standard input, shown; writes a line
// for each call to the notification area with its result,
// "NIM_ADD 1", "NIM_MODIFY 1", "NIM_DELETE 1", on standard output.
// 0 once all three succeeded, 2 when its input was no notice, 3 when a
// call failed.
int NoticeOfInput();
