// The path of this program's own executable, as the kernel knows it: the
// program finds what is installed beside it from there, wherever it was
// started from.
#pragma once

#include <optional>
#include <string>

std::optional<std::string> OwnExecutablePath();
