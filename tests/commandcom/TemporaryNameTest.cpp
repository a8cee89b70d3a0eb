// The temporary's name: its shape, its cut beside a long name, and which
// names it belongs to, with drive C:'s case rule as the folding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandcom/TemporaryName.h"
#include "drive/posix/DriveCase.h"

namespace {

// "x", 82 three-byte characters, "1234.sql": 255 bytes.
std::string LongName() {
  std::string Name = "x";
  for (int i = 0; i < 82; ++i)
    Name += "長";
  return Name + "1234.sql";
}

// Its first N characters after the "x".
std::string LongStart(int N) {
  std::string Start = "x";
  for (int i = 0; i < N; ++i)
    Start += "長";
  return Start;
}

TEST(TemporaryName, NamesTheTemporaryWithTheWordAndTheDigest) {
  struct TNameCase {
    const char* Name;
    std::string Target;
    std::size_t Room;
    std::string Expected;
  };
  const TTemporaryRandom Random = {0, 1, 2, 26, 52, 61};
  const std::vector<TNameCase> Cases = {
      {"a short name, whole", "shop1.sql", LongestEntryName,
       ".shop1.sql.~command-com-6daa609e-ABCa09"},
      {"the digest is of the name in upper case", "SHOP1.SQL", LongestEntryName,
       ".SHOP1.SQL.~command-com-6daa609e-ABCa09"},
      {"a name of 255 bytes, cut where a character starts", LongName(), LongestEntryName,
       "." + LongStart(74) + ".~command-com-" + "4e770b03" + "-ABCa09"},
      {"no room for any of the name", "shop1.sql", 20, "..~command-com-6daa609e-ABCa09"},
  };
  for (const TNameCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(TemporaryName(Case.Target, UpperCaseName, Random, Case.Room), Case.Expected);
  }
}

TEST(TemporaryName, BelongsToItsTargetInAnyCaseAndToNoOther) {
  const TTemporaryRandom Random = {7, 7, 7, 7, 7, 7};
  const std::string Cut = TemporaryName(LongName(), UpperCaseName, Random);
  struct TBelongsCase {
    const char* Name;
    std::string Candidate;
    std::string Target;
    bool Belongs;
  };
  const std::vector<TBelongsCase> Cases = {
      {"the same name", ".Shop5.sql.~command-com-a0ec75ca-h7lyOs", "Shop5.sql", true},
      {"the name in other case", ".Shop5.sql.~command-com-a0ec75ca-h7lyOs", "shop5.sql", true},
      {"a cut name, of the whole name", Cut, LongName(), true},
      {"a cut name, of the whole name in other case", Cut, "X" + LongName().substr(1), true},
      {"a cut name, of a name with the same start", Cut, LongStart(80) + ".sql", false},
      {"another name with the digest", ".shop.~command-com-a0ec75ca-h7lyOs", "shop5.sql", false},
      {"the shape of old", ".shop5.sql.h7lyOs", "shop5.sql", false},
      {"no dot before the word", ".shop5.sql~command-com-a0ec75ca-h7lyOs", "shop5.sql", false},
  };
  for (const TBelongsCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(IsTemporaryOf(Case.Candidate, Case.Target, UpperCaseName), Case.Belongs);
  }
}

}  // namespace
