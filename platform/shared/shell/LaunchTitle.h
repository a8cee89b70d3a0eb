// The title of the terminal window a launch opens: the file's name and the
// redirections command.com's tokeniser finds in the parameters, e.g.
// "command.com > c:\shop20040305.sql". It tells backups apart without ever
// carrying the rest of the parameters (a password among them).
#pragma once

#include <string>

std::string LaunchTitle(const char* File, const char* Parameters);
