// Which option files a MySQL client reads: the words that choose them, the
// files in the order the real mariadb-dump lists them, and the line that
// includes one.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commandcom/posix/ClientOptionFiles.h"
#include "tests/commandcom/TestProcess.h"
#include "tests/common/TestFiles.h"

namespace {

const char* const InstalledDump = "/usr/bin/mariadb-dump";

struct TWordsCase {
  const char* Name;
  std::vector<std::string> Words;  // after the program's name
  std::size_t End;
  bool NoDefaults;
  std::optional<std::string> DefaultsFile, ExtraFile;
};

const std::vector<TWordsCase> WordsCases = {
    {"none", {"-u", "backup"}, 1, false, {}, {}},
    {"--no-defaults first", {"--no-defaults", "-u"}, 2, true, {}, {}},
    {"--no-defaults then another: only the first",
     {"--no-defaults", "--defaults-file=a"},
     2,
     true,
     {},
     {}},
    {"--no-defaults second is no such word",
     {"--defaults-group-suffix=x", "--no-defaults"},
     2,
     false,
     {},
     {}},
    {"all three in any order",
     {"--defaults-group-suffix=x", "--defaults-extra-file=e", "--defaults-file=f", "shop"},
     4,
     false,
     "f",
     "e"},
    {"each once: a second ends them",
     {"--defaults-extra-file=a", "--defaults-extra-file=b"},
     2,
     false,
     {},
     "a"},
    {"MySQL's login path words among them",
     {"--login-path=backup", "--no-login-paths", "--defaults-extra-file=e"},
     4,
     false,
     {},
     "e"},
    {"a second suffix too",
     {"--defaults-group-suffix=x", "--defaults-group-suffix=y"},
     2,
     false,
     {},
     {}},
    {"only at the front", {"shop", "--defaults-file=f"}, 1, false, {}, {}},
    {"an empty name", {"--defaults-extra-file="}, 2, false, {}, ""},
    {"nothing after the name", {}, 1, false, {}, {}},
};

TEST(ClientOptionFiles, ReadsTheWordsThatChooseThem) {
  for (const TWordsCase& Case : WordsCases) {
    SCOPED_TRACE(Case.Name);
    std::vector<std::string> Words = {"mysqldump"};
    Words.insert(Words.end(), Case.Words.begin(), Case.Words.end());
    const TOptionFileWords Chosen = ReadOptionFileWords(Words);
    EXPECT_EQ(Chosen.End, Case.End);
    EXPECT_EQ(Chosen.NoDefaults, Case.NoDefaults);
    EXPECT_EQ(Chosen.DefaultsFile, Case.DefaultsFile);
    EXPECT_EQ(Chosen.ExtraFile, Case.ExtraFile);
  }
}

struct TListCase {
  const char* Name;
  std::optional<std::string> MariadbHome, MysqlHome;
  std::vector<std::string> Words;  // the option-file words, after the name
  std::vector<std::string> Files;
};

const std::vector<TListCase> ListCases = {
    {"neither home", {}, {}, {}, {"/etc/my.cnf", "/etc/mysql/my.cnf", "~/.my.cnf"}},
    {"$MARIADB_HOME",
     "/srv/maria",
     {},
     {},
     {"/etc/my.cnf", "/etc/mysql/my.cnf", "/srv/maria/my.cnf", "~/.my.cnf"}},
    {"$MYSQL_HOME",
     {},
     "/srv/my/",
     {},
     {"/etc/my.cnf", "/etc/mysql/my.cnf", "/srv/my/my.cnf", "~/.my.cnf"}},
    {"$MARIADB_HOME hides $MYSQL_HOME",
     "/srv/maria",
     "/srv/my",
     {},
     {"/etc/my.cnf", "/etc/mysql/my.cnf", "/srv/maria/my.cnf", "~/.my.cnf"}},
    {"an empty $MARIADB_HOME hides it too",
     "",
     "/srv/my",
     {},
     {"/etc/my.cnf", "/etc/mysql/my.cnf", "~/.my.cnf"}},
    {"a relative home",
     "conf",
     {},
     {},
     {"/etc/my.cnf", "/etc/mysql/my.cnf", "conf/my.cnf", "~/.my.cnf"}},
    {"a home below ~: the file is hidden",
     "~/conf",
     {},
     {},
     {"/etc/my.cnf", "/etc/mysql/my.cnf", "~/conf/.my.cnf", "~/.my.cnf"}},
    // A folder met again is read at its later place.
    {"/etc again goes after /etc/mysql",
     "/etc",
     {},
     {},
     {"/etc/mysql/my.cnf", "/etc/my.cnf", "~/.my.cnf"}},
    {"/etc/mysql again, spelled otherwise",
     "/etc//mysql/.",
     {},
     {},
     {"/etc/my.cnf", "/etc/mysql/my.cnf", "~/.my.cnf"}},
    {"/etc by way of ..", "/srv/../etc", {}, {}, {"/etc/mysql/my.cnf", "/etc/my.cnf", "~/.my.cnf"}},
    {"~ is the home folder's place",
     "~",
     {},
     {},
     {"/etc/my.cnf", "/etc/mysql/my.cnf", "~/.my.cnf"}},
    // The files the words name are there, in the current folder (/here in
    // the rows): the client refuses to start without them.
    {"the extra file before ~/.my.cnf",
     "/srv/maria",
     {},
     {"--defaults-extra-file=extra.cnf"},
     {"/etc/my.cnf", "/etc/mysql/my.cnf", "/srv/maria/my.cnf", "/here/extra.cnf", "~/.my.cnf"}},
    {"the extra file by a longer way",
     {},
     {},
     {"--defaults-extra-file=./sub/..//extra.cnf"},
     {"/etc/my.cnf", "/etc/mysql/my.cnf", "/here/extra.cnf", "~/.my.cnf"}},
    {"--defaults-file alone, the extra file ignored",
     "/srv/maria",
     {},
     {"--defaults-extra-file=extra.cnf", "--defaults-file=only.cnf"},
     {"/here/only.cnf"}},
    {"a group suffix changes no file",
     {},
     {},
     {"--defaults-group-suffix=_x"},
     {"/etc/my.cnf", "/etc/mysql/my.cnf", "~/.my.cnf"}},
};

// The files the client's --help lists, as one line (each name followed by a
// blank), started in Folder; empty when it lists none.
std::string ListedByTheClient(const TListCase& Case, const std::string& Folder) {
  std::vector<std::string> Set = {"HOME=" + Folder}, Remove;
  for (const auto& [Name, Value] :
       {std::pair{"MARIADB_HOME", Case.MariadbHome}, std::pair{"MYSQL_HOME", Case.MysqlHome}}) {
    if (Value)
      Set.push_back(std::string(Name) + "=" + *Value);
    else
      Remove.emplace_back(Name);
  }
  std::vector<std::string> Arguments = {InstalledDump};
  Arguments.insert(Arguments.end(), Case.Words.begin(), Case.Words.end());
  Arguments.emplace_back("--help");
  const TProcessResult Result = RunProcess({Arguments, EnvironmentWith(Set, Remove), Folder});
  const std::string Heading =
      "Default options are read from the following files in the given order:\n";
  const std::size_t At = Result.Out.find(Heading);
  if (At == std::string::npos)
    return "";
  const std::size_t Start = At + Heading.size();
  return Result.Out.substr(Start, Result.Out.find('\n', Start) - Start);
}

TEST(ClientOptionFiles, ListsThemInTheClientsOrder) {
  const bool Installed = std::filesystem::exists(InstalledDump);
  const TScratchFolder Here;
  WriteFile(Here.Path() + "/extra.cnf", "[client]\n");
  WriteFile(Here.Path() + "/only.cnf", "[client]\n");
  std::filesystem::create_directory(Here.Path() + "/sub");
  for (const TListCase& Case : ListCases) {
    SCOPED_TRACE(Case.Name);
    std::vector<std::string> Words = {"mysqldump"};
    Words.insert(Words.end(), Case.Words.begin(), Case.Words.end());
    const TOptionFileWords Chosen = ReadOptionFileWords(Words);
    EXPECT_EQ(OptionFilesRead(Chosen, {Case.MariadbHome, Case.MysqlHome, "/here"}), Case.Files);
    if (!Installed)
      continue;
    // It lists a --defaults-file alone, with no blank after it.
    std::string Line;
    for (const std::string& File :
         OptionFilesRead(Chosen, {Case.MariadbHome, Case.MysqlHome, Here.Path()}))
      Line += File + (Chosen.DefaultsFile ? "" : " ");
    EXPECT_EQ(ListedByTheClient(Case, Here.Path()), Line);
  }
  if (!Installed)
    GTEST_SKIP() << "no mariadb-dump installed to compare with";
}

TEST(ClientOptionFiles, NoDefaultsReadsNone) {
  const TOptionFileWords Chosen = ReadOptionFileWords({"mysqldump", "--no-defaults"});
  EXPECT_EQ(OptionFilesRead(Chosen, {"/srv/maria", {}, "/here"}), std::vector<std::string>{});
}

struct TInclusionCase {
  const char* Name;
  std::string File;
  std::optional<std::string> Line;
};

// The longest name that fits: the line is "!include NAME".
const std::size_t LongestName = MaxOptionFileLine - std::string("!include ").size();

const std::vector<TInclusionCase> InclusionCases = {
    {"plain", "/etc/my.cnf", "!include /etc/my.cnf\n"},
    {"the home folder", "~/.my.cnf", "!include ~/.my.cnf\n"},
    {"blanks, # and ; inside", "/srv/a b#c;d.cnf", "!include /srv/a b#c;d.cnf\n"},
    {"the longest", "/" + std::string(LongestName - 1, 'a'),
     "!include /" + std::string(LongestName - 1, 'a') + "\n"},
    {"one more is too long", "/" + std::string(LongestName, 'a'), std::nullopt},
    {"empty", "", std::nullopt},
    {"a blank at the end", "/srv/a ", std::nullopt},
    {"a blank first", " /srv/a", std::nullopt},
    {"a tab at the end", "/srv/a\t", std::nullopt},
    {"a carriage return at the end", "/srv/a\r", std::nullopt},
    {"a no-break space (Latin-1) at the end", "/srv/a\xA0", std::nullopt},
    {"a line break inside", "/srv/a\nb", std::nullopt},
    {"a NUL inside", std::string("/srv/a\0b", 8), std::nullopt},
};

TEST(ClientOptionFiles, WritesTheInclusionLine) {
  for (const TInclusionCase& Case : InclusionCases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(OptionFileInclusion(Case.File), Case.Line);
  }
}

}  // namespace
