// UTF-8, the text of every std::string in the program, to and from the
// UTF-16 of the system's wide (…W) calls. Nothing else in the Win32
// backend converts text.
#pragma once

#include <string>
#include <string_view>

// Bytes that are not UTF-8 come out as U+FFFD, as the system does.
std::wstring WideFromUtf8(std::string_view Text);
// Unpaired surrogates come out as U+FFFD.
std::string Utf8FromWide(std::wstring_view Text);
