// The program's last line of error output, kept from what is relayed in
// whatever pieces it comes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandcom/ErrorTail.h"

namespace {

TEST(ErrorTail, KeepsTheLastLineThatSaysSomething) {
  struct TCase {
    const char* Name;
    // Each is given to Add on its own, so a line may be split anywhere between two of them.
    std::vector<std::string> Pieces;
    std::string LastLine;
  };
  // Longer than the 4095 bytes the rows expect to be kept of a line. 字 takes three bytes in UTF-8:
  // before 4092 y it just fits, as 3 + 4092 = 4095; before 4094 y only one of its bytes would fit,
  // so all three go and 4094 bytes remain.
  const std::string Long(5000, 'x');
  const std::vector<TCase> Cases = {
      {"nothing written", {}, ""},
      {"only blank lines", {"\n", "  \r\n\t\n"}, ""},
      {"one line", {"mysqldump: Got error: 1049\n"}, "mysqldump: Got error: 1049"},
      {"the last of several, in pieces",
       {"Warning: one\nmysqldump: Got e", "rror: 1045: \"Access denied\"",
        " when trying to connect\n"},
       "mysqldump: Got error: 1045: \"Access denied\" when trying to connect"},
      {"blank lines after it", {"the reason\r\n\n  \n"}, "the reason"},
      {"a line not finished", {"first\nEnter password: "}, "Enter password:"},
      {"control characters as blanks", {"\033[1mbold\033[0m\ttab\n"}, "[1mbold [0m tab"},
      {"longer than what is kept, cut at its start",
       {"before\n" + Long + "\n"},
       std::string(4095, 'x')},
      {"cut just before a character",
       {std::string(5, 'x') + "字" + std::string(4092, 'y') + "\n"},
       "字" + std::string(4092, 'y')},
      {"cut inside a character, which goes whole",
       {std::string(10, 'x') + "字" + std::string(4094, 'y') + "\n"},
       std::string(4094, 'y')},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A fresh tail for each row, or an earlier row's line could pass for this one's last. Without
    // pieces, LastLine is asked of a tail that was never added to.
    TErrorTail Tail;
    for (const std::string& Piece : Case.Pieces)
      Tail.Add(Piece);
    EXPECT_EQ(Tail.LastLine(), Case.LastLine);
  }
}

}  // namespace
