// The name of the temporary that ">" writes into beside its target NAME:
// ".NAME.~command-com-DDDDDDDD-XXXXXX". The fixed word says that
// command.com made it, a shape nobody gives a copy of their own; DDDDDDDD,
// eight hexadecimal digits, is a digest of NAME in one case, so a leftover
// is known as NAME's whatever case NAME is written in next time, as the
// name itself is on drive C:; XXXXXX, six letters or digits, unguessed.
// A NAME too long for the whole to fit is cut (where a character starts);
// the digest is still the whole name's.
//
// Leftovers of a writer that died are known by this name (and, where the
// system keeps one, a mark on the file, and by nobody holding them), so a
// later ">" to NAME removes them; a file of any other name is never
// touched.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

using TTemporaryRandom = std::array<unsigned char, 6>;

// A name in one case, as the system folds it: each character on its own,
// so that the folding of a name's start is the start of its folding.
using TFoldCase = std::string (*)(std::string_view Name);

// The longest name a folder entry may have, in bytes.
constexpr std::size_t LongestEntryName = 255;

// The temporary's name for the target's name Name, its letters from
// Random, at most Room bytes long (when Room leaves any of Name to show).
std::string TemporaryName(std::string_view Name, TFoldCase Fold, const TTemporaryRandom& Random,
                          std::size_t Room = LongestEntryName);
// Candidate is a name TemporaryName gives, in the same Room, for Name or
// for a name that is Name in other case.
bool IsTemporaryOf(std::string_view Candidate, std::string_view Name, TFoldCase Fold,
                   std::size_t Room = LongestEntryName);
