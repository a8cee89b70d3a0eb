// The name of the temporary that ">" writes into beside its target NAME:
// ".NAME.XXXXXX", six letters or digits, hidden and unguessed. Leftovers of
// a writer that died are known by it (and by nobody holding them), so a
// later ">" to NAME removes them; a file of any other name is never touched.
#pragma once

#include <array>
#include <string>
#include <string_view>

using TTemporaryRandom = std::array<unsigned char, 6>;

// The temporary's name for the target's name Name, its letters from Random.
std::string TemporaryName(std::string_view Name, const TTemporaryRandom& Random);
// Candidate is a name TemporaryName gives for Name.
bool IsTemporaryOf(std::string_view Candidate, std::string_view Name);
