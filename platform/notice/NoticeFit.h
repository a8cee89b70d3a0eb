// The notice's texts cut to the room a system gives them, counted in
// UTF-16 code units as Windows' balloons count (their title holds 63, their
// text 255), and cut only between characters. A body too long first loses
// the middle of the file's folder, so that the drive and the file's own
// name stay in sight, e.g. "C:\backups\…\shop20270103.sql"; then its other
// lines lose their ends, the last line first; each cut shows as "…".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "notice/NoticeMessages.h"

// Text's length in UTF-16 code units; a byte that is not UTF-8 counts as
// the one U+FFFD it becomes.
std::size_t Utf16Length(std::string_view Text);

// Text, or its longest start that fits Room with "…" after it.
std::string CutToFit(std::string_view Text, std::size_t Room);

// Path is the file's place as the body names it.
TNoticeText FitNotice(const TNoticeText& Text, const std::string& Path, std::size_t SummaryRoom,
                      std::size_t BodyRoom);
