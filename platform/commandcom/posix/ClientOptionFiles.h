// Which option files a MySQL client reads, as pure functions on its words
// and its environment's values: the words at the front of its arguments
// that choose them, the files in the order the client reads them, and the
// line that names one of them inside an option file of ours, so that the
// client reads it there ("!include NAME").
//
// The order is MariaDB's (10.11, as its --help lists it, each pinned by a
// test): /etc/my.cnf, /etc/mysql/my.cnf, my.cnf in $MARIADB_HOME (or, when
// that is not set, $MYSQL_HOME), the --defaults-extra-file, ~/.my.cnf. A
// folder named twice is read at its later place, as the client keeps it.
// MySQL's clients read the same files but $MARIADB_HOME's, and also my.cnf
// in the folder they were built for and, last of all, the login path file
// ~/.mylogin.cnf, which no option file can include.
// Nothing here looks at files, processes or the environment itself.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The longest line MariaDB's option-file reader takes whole, newline not
// counted: a longer one is read as two lines.
inline constexpr std::size_t MaxOptionFileLine = 4094;

// The client reads these only at the front of its words (Words[0] its
// name): "--no-defaults" as the first, or else "--defaults-file=",
// "--defaults-extra-file=" and "--defaults-group-suffix=" in any order,
// each once; a second one of a kind ends them, and the client refuses it.
// MySQL's clients take "--login-path=" and "--no-login-paths" among them
// too (MariaDB's refuse those anywhere).
struct TOptionFileWords {
  std::size_t End = 1;                      // the first word after them
  bool NoDefaults = false;                  // no option file at all
  std::optional<std::string> DefaultsFile;  // that file alone
  std::optional<std::string> ExtraFile;     // one more, between the others
};

TOptionFileWords ReadOptionFileWords(const std::vector<std::string>& Words);

// Where else the client looks: the values of $MARIADB_HOME and
// $MYSQL_HOME (nothing for one not set), and the current folder.
struct TOptionFilePlaces {
  std::optional<std::string> MariadbHome;
  std::optional<std::string> MysqlHome;
  std::string Folder;
};

// The files the client reads, in its order, named as it names them in its
// messages: "~/" stands for its home folder, which the client itself
// finds; a file its words name is taken from the current folder when
// relative, and named from the root; one relative to a home stays so.
std::vector<std::string> OptionFilesRead(const TOptionFileWords& Chosen,
                                         const TOptionFilePlaces& Places);

// "!include NAME\n", which makes the client read NAME right there as it
// reads it among its own files: a file that is missing is passed over, one
// that anyone may change is ignored with a warning. One difference: a
// fault inside an included file ends the reading of that file alone, where
// the client reading it among its own stops. Nothing when the line
// cannot carry NAME: the client trims white space from both ends of it,
// reads up to a line break, stops at a NUL, and cuts a line longer than
// MaxOptionFileLine.
[[nodiscard]] std::optional<std::string> OptionFileInclusion(const std::string& Name);
