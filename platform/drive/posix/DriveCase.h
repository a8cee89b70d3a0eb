// Drive C: tells names apart as Windows does: a name names the entry that
// matches it whatever the case of its letters. A backup of "shop" finds the
// SHOP20261224.SQL already there, and replacing it keeps that entry's name.
//
// Where two entries of one folder differ only by case (which Windows could
// never have made), the one written exactly as asked wins; with none so
// written, nothing is chosen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Path (inside Root, as MapDrivePathInto gives it) with every component
// that is not there as written replaced by the one entry of its folder that
// differs from it only by case; a component that matches nothing, and
// everything after it, stays as written (a file or folder yet to be made).
// Nothing, with *Error set to one sentence naming both
// entries, when two match and neither exactly.
[[nodiscard]] std::optional<std::string> MatchDriveCase(const std::string& Root,
                                                        const std::string& Path,
                                                        std::string* Error);

// Name with its letters in upper case (any script's, read as UTF-8), as
// Windows compares names, written as UTF-8 again; other bytes as they are.
std::string UpperCaseName(std::string_view Name);
