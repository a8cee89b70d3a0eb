// command.com's grammar as pure functions: each edge decision pinned.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "commandcom/CommandLine.h"

namespace {

using K = TRedirectionKind;

struct TParseCase {
  const char* Name;
  const char* Command;
  std::optional<TCommand> Expected;  // nothing: a syntax error
};

const std::vector<TParseCase> ParseCases = {
    {"nothing at all", "", TCommand{}},
    {"blanks only", " \t ", TCommand{}},
    {"spaces and tabs separate, runs of them count once", " a \t b  ", TCommand{{"a", "b"}, {}}},
    // Only space and tab are blanks: other control characters stay in words.
    {"a newline is part of a word", "a\nb", TCommand{{"a\nb"}, {}}},
    {"quotes group and are removed", R"("a b" c)", TCommand{{"a b", "c"}, {}}},
    {"quotes mid-word", R"(a"b c"d)", TCommand{{"ab cd"}, {}}},
    {"\"\" is an empty word", R"("" x "")", TCommand{{"", "x", ""}, {}}},
    {"\"\" inside a word adds nothing", R"(a""b)", TCommand{{"ab"}, {}}},
    {"an unterminated quote runs to the end", R"(a "b > c)", TCommand{{"a", "b > c"}, {}}},
    {"a lone quote is an empty word", R"(a ")", TCommand{{"a", ""}, {}}},
    // No escapes: a backslash before a quote does not stop the quote.
    {"backslashes are literal", R"(c:\x\ a\"b c")", TCommand{{R"(c:\x\)", R"(a\b c)"}, {}}},
    {"> with a space", R"(a > c:\x)", TCommand{{"a"}, {{K::Output, R"(c:\x)"}}}},
    {"> without a space", R"(a >c:\x)", TCommand{{"a"}, {{K::Output, R"(c:\x)"}}}},
    {"> inside a word", "a>b c", TCommand{{"a", "c"}, {{K::Output, "b"}}}},
    {">> appends", "a >> b", TCommand{{"a"}, {{K::Append, "b"}}}},
    {"< reads", "a<b", TCommand{{"a"}, {{K::Input, "b"}}}},
    {"a quoted target", R"(a > "x y")", TCommand{{"a"}, {{K::Output, "x y"}}}},
    {"a target quoted mid-word", R"(a >x" "y)", TCommand{{"a"}, {{K::Output, "x y"}}}},
    {"an empty quoted target", R"(a > "")", TCommand{{"a"}, {{K::Output, ""}}}},
    {"a quoted operator is a word", R"(">" a">"b)", TCommand{{">", "a>b"}, {}}},
    {"redirections keep their order", "<i a >o >>p",
     TCommand{{"a"}, {{K::Input, "i"}, {K::Output, "o"}, {K::Append, "p"}}}},
    {"a redirection before the program", "> o a", TCommand{{"a"}, {{K::Output, "o"}}}},
    {"digits are not file numbers", "a 2>e", TCommand{{"a", "2"}, {{K::Output, "e"}}}},
    {"> at the end", "a >", std::nullopt},
    {"> followed by blanks only", "a >  \t", std::nullopt},
    {"< at the end", "a<", std::nullopt},
    {"two operators in a row", "a > > b", std::nullopt},
    {">< in a row", "a >< b", std::nullopt},
    {">>> is >> then > without a target", "a >>> b", std::nullopt},
};

TEST(CommandLine, SplitsWordsAndRedirections) {
  for (const TParseCase& Case : ParseCases) {
    SCOPED_TRACE(Case.Name);
    const std::optional<TCommand> Parsed = ParseCommand(Case.Command);
    ASSERT_EQ(Parsed.has_value(), Case.Expected.has_value());
    if (Parsed) {
      EXPECT_EQ(Parsed->Words, Case.Expected->Words);
      EXPECT_EQ(Parsed->Redirections, Case.Expected->Redirections);
    }
  }
}

struct TSwitchCase {
  const char* Name;
  const char* Parameters;
  std::optional<std::string_view> Command;
};

const std::vector<TSwitchCase> SwitchCases = {
    {"/c and a command", "/c a b", " a b"},
    {"/C in upper case", "/C a", " a"},
    {"blanks before the switch", " \t/c a", " a"},
    {"/c alone", "/c", ""},
    {"/c glued to a word is another switch", "/cdir", std::nullopt},
    {"another switch", "/k a", std::nullopt},
    {"no switch", "a b", std::nullopt},
    {"nothing", "", std::nullopt},
    {"a slash alone", "/", std::nullopt},
};

TEST(CommandLine, TakesTheCommandAfterTheSwitch) {
  for (const TSwitchCase& Case : SwitchCases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(CommandOfParameters(Case.Parameters), Case.Command);
  }
}

}  // namespace
