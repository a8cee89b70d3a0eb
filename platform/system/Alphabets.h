// The letters that names made of random characters are drawn from: the
// same in every name, so that whoever knows one shape of name knows them.
#pragma once

#include <string_view>

// The 62 letters and digits that every file system keeps as they are.
constexpr std::string_view LettersAndDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

constexpr std::string_view LowerHexDigits = "0123456789abcdef";
