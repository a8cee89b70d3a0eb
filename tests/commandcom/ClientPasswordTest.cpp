// Taking a MySQL client's password out of its words, each edge decision
// pinned, and the lines that hand it over, read back by the real
// mariadb-dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commandcom/CommandLine.h"
#include "commandcom/posix/ClientPassword.h"
#include "tests/commandcom/TestProcess.h"

namespace {

const char* const Program = R"(c:\mysql\bin\mysqldump)";

struct TTakeCase {
  const char* Name;
  const char* Arguments;           // typed after the program, split as command.com splits
  std::vector<std::string> Words;  // what reaches the program after its name
  std::optional<std::string> Password;
};

const std::vector<TTakeCase> TakeCases = {
    {"no password", "-u backup -h dbhost shop", {"-u", "backup", "-h", "dbhost", "shop"}, {}},
    {"the command dbbackup runs",
     "-u backup -ps3cret-Pw -h dbhost shop",
     {"-u", "backup", "-h", "dbhost", "shop"},
     "s3cret-Pw"},
    // The client asks for the password in its window: nothing to hand over.
    {"-p alone", "-u backup -p shop", {"-u", "backup", "-p", "shop"}, {}},
    // command.com removes the quotes, so this is the word "-p" again.
    {"-p\"\" is -p alone", R"(-u backup -p"" shop)", {"-u", "backup", "-p", "shop"}, {}},
    {"a quoted value with a blank", R"(-p"a b" shop)", {"shop"}, "a b"},
    // The last password option counts.
    {"-p then -pX: X, and the -p goes too", "-p -pX shop", {"shop"}, "X"},
    {"-pX then -p: the client asks, X goes", "-pX -p shop", {"-p", "shop"}, {}},
    {"the same password twice", "-pX shop -pX", {"shop"}, "X"},
    {"two passwords", "-pfirst -psecond", {}, "second"},
    {"-P3306 among other options",
     "-u backup -P3306 -pX -h dbhost --single-transaction shop",
     {"-u", "backup", "-P3306", "-h", "dbhost", "--single-transaction", "shop"},
     "X"},
    // A cluster: letters without a value, then p with the rest as value.
    {"a cluster -vpX keeps -v", "-vpX shop", {"-v", "shop"}, "X"},
    {"a cluster ending in p asks", "-vp shop", {"-vp", "shop"}, {}},
    {"a cluster ending in p, overridden", "-vp -pX", {"-v"}, "X"},
    {"p after a letter with a value is that value", "-upX shop", {"-upX", "shop"}, {}},
    {"# takes the rest of its word", "-#pX", {"-#pX"}, {}},
    {"an optional value never takes the next word", "-# -pX", {"-#"}, "X"},
    // Words the client reads as the value of the option before them.
    {"-u -pX: user -pX", "-u -pX shop", {"-u", "-pX", "shop"}, {}},
    {"-vu -pX: u ends the cluster", "-vu -pX shop", {"-vu", "-pX", "shop"}, {}},
    {"--user -pX: user -pX", "--user -pX shop", {"--user", "-pX", "shop"}, {}},
    {"--user=x -pX", "--user=x -pX shop", {"--user=x", "shop"}, "X"},
    {"--host=-pX is one word", "--host=-pX shop", {"--host=-pX", "shop"}, {}},
    {"-- ends the options", "-- shop -pX", {"--", "shop", "-pX"}, {}},
    {"-pX before --", "-pX -- -pY", {"--", "-pY"}, "X"},
    {"-u --: -- is the user", "-u -- -pX", {"-u", "--"}, "X"},
    // Long names: any case, "_" for "-", a unique beginning, a prefix.
    {"a beginning of a name", "--single -pX", {"--single"}, "X"},
    {"case and underscores", "--Single_Transaction -pX", {"--Single_Transaction"}, "X"},
    {"prefixes", "--loose-maximum-ssl -pX", {"--loose-maximum-ssl"}, "X"},
    {"--ssl is an option of its own, not --ssl-ca", "--ssl -pX", {"--ssl"}, "X"},
    // Refused by the client (header or host?): the next word is left alone.
    {"an ambiguous beginning", "--h -pX", {"--h", "-pX"}, {}},
    {"a beginning of a prefix too", "--lo -pX", {"--lo", "-pX"}, {}},
    {"an unknown long option", "--xyz -pX", {"--xyz", "-pX"}, {}},
    {"an unknown letter", "-z -pX -zpY", {"-z", "-pX", "-zpY"}, {}},
    // Other words never end the options.
    {"a database name first", "shop -pX", {"shop"}, "X"},
    {"- alone is a name", "- -pX", {"-"}, "X"},
    // Long password options: never handed over, but they count as the last
    // one, and an earlier one would override the option file.
    {"--password -pX: the -pX counts", "--password -pX", {}, "X"},
    {"-pX --password: the client asks", "-pX --password", {"--password"}, {}},
    {"--password=Y -pX: X", "--password=Y -pX", {}, "X"},
    {"-pX --password=Y: Y, as typed", "-pX --password=Y", {"--password=Y"}, {}},
    {"a beginning of --password", "--pass=Y -pX", {}, "X"},
    {"--disable-password -pX", "--disable-password -pX", {}, "X"},
    {"--enable-password -pX", "--enable-password -pX", {}, "X"},
    {"-pX --skip-password: none", "-pX --skip-password", {"--skip-password"}, {}},
    // The words that choose option files: the option file names what they
    // name, but for a group suffix, which the client still needs to be told.
    {"--defaults-group-suffix= stays",
     "--defaults-group-suffix=x -u backup -pX",
     {"--defaults-group-suffix=x", "-u", "backup"},
     "X"},
    {"--no-defaults goes", "--no-defaults -u backup -pX", {"-u", "backup"}, "X"},
    {"--defaults-file= goes", "--defaults-file=my.cnf -pX", {}, "X"},
    {"--defaults-extra-file= goes",
     "--defaults-group-suffix=x --defaults-extra-file=my.cnf -pX",
     {"--defaults-group-suffix=x"},
     "X"},
    {"a login path stays, for MySQL's clients",
     "--login-path=backup --defaults-extra-file=my.cnf -pX",
     {"--login-path=backup"},
     "X"},
    // The client refuses these, as it would have.
    {"a second --defaults-extra-file= stays",
     "--defaults-extra-file=a --defaults-extra-file=b -pX",
     {"--defaults-extra-file=b"},
     "X"},
    // Unknown there, so the word after it is left alone too.
    {"--no-defaults after another option",
     "-u backup --no-defaults -pX",
     {"-u", "backup", "--no-defaults", "-pX"},
     {}},
    // Nothing is handed over, so those words stay: the dead value still goes.
    {"--no-defaults with a value the client asks over",
     "--no-defaults -pX -p",
     {"--no-defaults", "-p"},
     {}},
};

TEST(ClientPassword, TakesThePasswordWords) {
  for (const TTakeCase& Case : TakeCases) {
    SCOPED_TRACE(Case.Name);
    const std::optional<TCommand> Command =
        ParseCommand(std::string(Program) + " " + Case.Arguments);
    ASSERT_TRUE(Command.has_value());
    std::vector<std::string> Expected = {Program};
    Expected.insert(Expected.end(), Case.Words.begin(), Case.Words.end());

    const TClientWords Taken = TakeClientPassword(Command->Words);
    EXPECT_EQ(Taken.Words, Expected);
    EXPECT_EQ(Taken.Password, Case.Password);
  }
}

struct TOptionFileCase {
  const char* Name;
  std::string Password;
  std::optional<std::string> Text;
};

// The longest value that fits: the line is password="...".
const std::size_t LongestValue = MaxOptionFileLine - std::string(R"(password="")").size();

const std::vector<TOptionFileCase> OptionFileCases = {
    {"plain", "s3cret-Pw", "[client]\npassword=\"s3cret-Pw\"\n"},
    {"a double quote", R"(a"b)", "[client]\npassword=\"a\\\"b\"\n"},
    {"a backslash", R"(a\b)", "[client]\npassword=\"a\\\\b\"\n"},
    {"a backslash last", R"(trail\)", "[client]\npassword=\"trail\\\\\"\n"},
    // Otherwise read as a newline.
    {"a backslash and n", R"(a\nb)", "[client]\npassword=\"a\\\\nb\"\n"},
    {"tab, carriage return, newline", "a\tb\rc\nd", "[client]\npassword=\"a\\tb\\rc\\nd\"\n"},
    // Inside double quotes these are plain; blanks are kept.
    {"a hash", "x#y", "[client]\npassword=\"x#y\"\n"},
    {"a single quote", "it's", "[client]\npassword=\"it's\"\n"},
    {"blanks at the ends", " lead trail ", "[client]\npassword=\" lead trail \"\n"},
    {"empty", "", "[client]\npassword=\"\"\n"},
    {"the longest", std::string(LongestValue, 'a'),
     "[client]\npassword=\"" + std::string(LongestValue, 'a') + "\"\n"},
    {"one more is too long", std::string(LongestValue + 1, 'a'), std::nullopt},
    // Escapes count at their written length.
    {"the longest in backslashes", std::string(LongestValue / 2, '\\') + "a",
     "[client]\npassword=\"" + std::string(LongestValue - 1, '\\') + "a\"\n"},
    {"one backslash more is too long", std::string(LongestValue / 2 + 1, '\\'), std::nullopt},
    {"a NUL", std::string("a\0b", 3), std::nullopt},
};

TEST(ClientPassword, WritesTheOptionFile) {
  ASSERT_EQ(LongestValue % 2, 1u);  // so that LongestValue / 2 backslashes and "a" fill it
  for (const TOptionFileCase& Case : OptionFileCases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(ClientPasswordLines(Case.Password), Case.Text);
  }
}

const char* const InstalledDump = "/usr/bin/mariadb-dump";

// What mariadb-dump --print-defaults shows it read from option-file Text on
// its standard input, a pipe as in command.com. It names itself by the path
// it was started with.
TProcessResult PrintDefaults(const std::string& Text) {
  return RunProcess(
      {{InstalledDump, "--defaults-file=/dev/stdin", "--print-defaults"}, EnvironmentWith({}), ""},
      Text);
}

const std::string ReadArguments =
    std::string(InstalledDump) + " would have been started with the following arguments:\n";

// The client's own option-file reader gives back every password that
// ClientPasswordLines writes.
TEST(ClientPassword, TheClientReadsThePasswordBack) {
  if (!std::filesystem::exists(InstalledDump))
    GTEST_SKIP() << "no mariadb-dump installed";
  const std::vector<std::string> Passwords = {
      "s3cret-Pw",
      R"(a"b)",
      R"(a\b)",
      R"(trail\)",
      R"(a\nb\"c\\)",
      "x#y",
      "it's",
      "#'\"#",
      " lead",
      "trail ",
      "a\tb\rc\nd",
      std::string(1000, 'x'),
      std::string(LongestValue, 'a'),
      std::string(LongestValue / 2, '\\') + "a",
  };
  for (const std::string& Password : Passwords) {
    SCOPED_TRACE(Password.substr(0, 40));
    const std::optional<TSecretText> Text = ClientPasswordLines(Password);
    ASSERT_TRUE(Text.has_value());
    const TProcessResult Result = PrintDefaults(std::string(*Text));
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(Result.Out,
              std::string(ReadArguments).append("--password=").append(Password).append(" \n"));
  }
}

// Why ClientPasswordLines refuses a longer password: the client reads one
// more character as a second line, here the closing quote.
TEST(ClientPassword, TheClientCutsALongerLine) {
  if (!std::filesystem::exists(InstalledDump))
    GTEST_SKIP() << "no mariadb-dump installed";
  const std::string Value(LongestValue + 1, 'a');
  const TProcessResult Result = PrintDefaults("[client]\npassword=\"" + Value + "\"\n");
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Out, ReadArguments + "--password=\"" + Value + " --\" \n");
}

}  // namespace
