// The title of the terminal window a launch opens: the file's name and the
// redirections command.com's tokeniser finds in the parameters, e.g.
// "command.com > c:\shop20040305.sql". It tells backups apart without ever
// carrying the rest of the parameters (a password among them).
#pragma once

#include <string>
#include <string_view>

// Without control characters, which a terminal would take as its own
// commands rather than show: a title can never carry a sequence of its own.
std::string LaunchTitle(const char* File, const char* Parameters);

// Text with every control character (U+0000-U+001F, U+007F-U+009F) and every
// byte that is not part of well-formed UTF-8 left out.
std::string WithoutControlCharacters(std::string_view Text);
