// Writes the whole of a text to a descriptor: write() may take part of it,
// or be cut short by a signal before it takes any.
#pragma once

#include <string_view>

// False, with errno telling why, when the descriptor takes no more.
[[nodiscard]] bool WriteAll(int Descriptor, std::string_view Text);
