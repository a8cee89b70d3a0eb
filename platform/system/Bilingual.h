// A sentence in both languages, as every message of this program's is
// given: the window's language (Traditional Chinese) on one line, then
// English on the next, without a last "\n".
#pragma once

#include <string>

inline std::string InBothLanguages(const std::string& Chinese, const std::string& English) {
  return Chinese + "\n" + English;
}
