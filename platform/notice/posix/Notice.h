// The desktop notice at a backup's end, shown by the notice program beside
// command.com, which runs on its own: command.com does not wait for it, and
// the terminal closes as it always did. Nothing is sent where there is no
// session bus to send it on, and a notice that cannot be shown is no error.
#pragma once

#include <string>

#include "notice/NoticeMessages.h"

// Saved, when not empty, is the file (an absolute path) the notice's
// action shows in its folder.
void SendNotice(const TNoticeText& Text, const std::string& Saved);
