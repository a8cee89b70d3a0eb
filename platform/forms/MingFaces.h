// The Traditional Chinese Ming faces of the designer's desktop (細明體,
// 新細明體, MingLiU, PMingLiU), which each backend has to ask for in its own
// way: Qt by a look-alike where they are missing, Win32 with the Big5
// character set.
#pragma once

#include <string_view>

bool IsMingFace(std::string_view Face);
