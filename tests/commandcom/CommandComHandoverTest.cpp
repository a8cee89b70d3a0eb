// The MySQL client programs get their password from command.com through
// an option file on a pipe (see ClientHandover.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/commandcom/CommandComFixture.h"

namespace {

// The MySQL client programs in c:\mysql\bin get their password from an
// option file on a pipe, never as a word of their arguments; other programs
// get every word as typed.
TEST_F(CommandComTest, HandsAClientItsPasswordThroughAnOptionFile) {
  // Prints each argument, and the option file's text where one is named.
  WriteScript(DriveC + "/mysql/bin/client", R"(for a in "$@"; do
  case $a in
    --defaults-file=/dev/fd/*) printf '[option file]\n'; /bin/cat "${a#*=}" ;;
    *) printf '[%s]\n' "$a" ;;
  esac
done)");
  const std::string Home = Scratch.Path() + "/maria";
  // What the option file includes before the password, without a word that
  // chooses option files.
  const std::string Includes = "!include /etc/my.cnf\n!include /etc/mysql/my.cnf\n!include " +
                               Home + "/my.cnf\n!include ~/.my.cnf\n";
  struct THandoverCase {
    const char* Name;
    const char* Parameters;
    std::string Out;
  };
  const std::vector<THandoverCase> HandoverCases = {
      {"the password word becomes an option file",
       R"(/c c:\mysql\bin\client -u backup -ps3cret -h dbhost shop)",
       "[option file]\n" + Includes +
           "[client]\npassword=\"s3cret\"\n[-u]\n[backup]\n[-h]\n[dbhost]\n[shop]\n"},
      {"without a password nothing is added", R"(/c c:\mysql\bin\client -u backup shop)",
       "[-u]\n[backup]\n[shop]\n"},
      {"a bare -p stays, so the client asks for the password",
       R"(/c c:\mysql\bin\client -u backup -p shop)", "[-u]\n[backup]\n[-p]\n[shop]\n"},
      {"a program elsewhere gets the word as typed", "/c args -u backup -ps3cret",
       "[-u]\n[backup]\n[-ps3cret]\n"},
      // The words that choose option files go into the option file.
      {"an extra file is read before ~/.my.cnf",
       R"(/c c:\mysql\bin\client --defaults-extra-file=extra.cnf -ps3cret shop)",
       "[option file]\n!include /etc/my.cnf\n!include /etc/mysql/my.cnf\n!include " + Home +
           "/my.cnf\n!include " + Here +
           "/extra.cnf\n!include ~/.my.cnf\n[client]\npassword=\"s3cret\"\n[shop]\n"},
      {"--defaults-file is the one file",
       R"(/c c:\mysql\bin\client --defaults-file=only.cnf -ps3cret shop)",
       "[option file]\n!include " + Here + "/only.cnf\n[client]\npassword=\"s3cret\"\n[shop]\n"},
      {"--no-defaults: the password alone", R"(/c c:\mysql\bin\client --no-defaults -ps3cret shop)",
       "[option file]\n[client]\npassword=\"s3cret\"\n[shop]\n"},
      {"a group suffix stays a word",
       R"(/c c:\mysql\bin\client --defaults-group-suffix=_x -ps3cret shop)",
       "[option file]\n" + Includes +
           "[client]\npassword=\"s3cret\"\n[--defaults-group-suffix=_x]\n[shop]\n"},
  };
  for (const THandoverCase& Case : HandoverCases) {
    SCOPED_TRACE(Case.Name);
    const TProcessResult Result =
        RunProcess(Spec(HandOver(Case.Parameters), {"MARIADB_HOME=" + Home}));
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Out, Case.Out);
    EXPECT_EQ(Result.Err, "");
  }
}

const char* const InstalledDump = "/usr/bin/mariadb-dump";

// The real client, handed the typed password, reads every option file it
// reads when the password is typed on its command line, with every setting
// of them, and takes the typed password over every one that they give:
// what it prints with --print-defaults (the options of its files, then its
// arguments) is what it prints when started by hand with "-pPASSWORD" last,
// but for that word, which is the last option of the files instead.
TEST_F(CommandComTest, TheTypedPasswordComesAfterEveryOptionFile) {
  if (!std::filesystem::exists(InstalledDump))
    GTEST_SKIP() << "no mariadb-dump installed";
  const std::string Tool = DriveC + "/mysql/bin/mysqldump";
  std::filesystem::create_directories(DriveC + "/mysql/bin");
  std::filesystem::create_symlink(InstalledDump, Tool);
  // A folder name with a blank and a "#", which the option file names as is.
  const std::string Home = Scratch.Path() + "/maria db#1";
  WriteFile(Home + "/my.cnf", "[client]\nhost=from-maria-home\nuser=maria\n");
  WriteFile(Scratch.Path() + "/.my.cnf",
            "[client]\npassword=not-this\nport=4406\n[mysqldump]\npassword=nor-this\n"
            "[client_x]\nsocket=/run/suffixed.sock\npassword=nor-this-either\n",
            0600);
  WriteFile(Here + "/extra.cnf", "[mysqldump]\nuser=extra\npassword=no\nssl-verify-server-cert\n");
  WriteFile(Here + "/only.cnf", "[client]\npassword=no\nhost=only\n");
  // Ignored, with a warning that shows once.
  WriteFile(Here + "/open.cnf", "[client]\npassword=no\nhost=open\n", 0666);
  const std::vector<std::string> Environment = {"MARIADB_HOME=" + Home};
  const std::string Password = "Typed-Pw";
  const std::string Heading = " would have been started with the following arguments:\n";

  struct TReadCase {
    const char* Name;
    const char* Words;  // the words that choose option files
  };
  const std::vector<TReadCase> ReadCases = {
      {"the usual files", ""},
      {"an extra file", "--defaults-extra-file=extra.cnf "},
      {"an extra file anyone may change", "--defaults-extra-file=open.cnf "},
      {"--defaults-file", "--defaults-file=only.cnf "},
      {"a group suffix", "--defaults-group-suffix=_x "},
      {"--no-defaults", "--no-defaults "},
  };
  for (const TReadCase& Case : ReadCases) {
    SCOPED_TRACE(Case.Name);
    // --print-defaults has to follow those words; the word after it is
    // taken for its value, so the password comes after that.
    const std::string Arguments = std::string(Case.Words) + "--print-defaults shop -p" + Password;
    TProcessSpec ByHand = Spec({}, Environment);
    ByHand.Arguments = {InstalledDump};
    for (std::size_t At = 0, Blank; At < Arguments.size(); At = Blank + 1) {
      Blank = std::min(Arguments.find(' ', At), Arguments.size());
      ByHand.Arguments.push_back(Arguments.substr(At, Blank - At));
    }
    const TProcessResult Typed = RunProcess(ByHand);
    ASSERT_EQ(Typed.Status, 0) << Typed.Err;
    const std::string TypedEnd = "shop -p" + Password + " \n";
    ASSERT_TRUE(Typed.Out.starts_with(InstalledDump + Heading) && Typed.Out.ends_with(TypedEnd))
        << Typed.Out;
    const std::string FileOptions =
        Typed.Out.substr((InstalledDump + Heading).size(),
                         Typed.Out.size() - (InstalledDump + Heading).size() - TypedEnd.size());

    const TProcessResult Result = RunProcess(
        Spec(HandOver(std::string(R"(/c c:\mysql\bin\mysqldump )") + Arguments), Environment));
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Err, Typed.Err);
    EXPECT_EQ(Result.Out, std::string(Tool)
                              .append(Heading)
                              .append(FileOptions)
                              .append("--password=")
                              .append(Password)
                              .append(" shop \n"));
  }
}

// A fault in an option file stops the client before it connects. It
// would read an included file only up to the fault and go on without the
// rest (here its TLS check), so command.com lets it read its files first:
// with a fault it stops, saying what the client says by hand, and nothing
// runs, is written or is left.
TEST_F(CommandComTest, StopsAsTheClientDoesOnAFaultInItsOptionFiles) {
  if (!std::filesystem::exists(InstalledDump))
    GTEST_SKIP() << "no mariadb-dump installed";
  std::filesystem::create_directories(DriveC + "/mysql/bin");
  std::filesystem::create_symlink(InstalledDump, DriveC + "/mysql/bin/mysqldump");
  WriteFile(Scratch.Path() + "/.my.cnf",
            "[client]\nhost=127.0.0.1\nport=1\n[client\nssl-verify-server-cert\n", 0600);
  TProcessSpec ByHand = Spec({}, {});
  ByHand.Arguments = {InstalledDump, "-u", "backup", "-pTyped-Pw", "shop"};
  const TProcessResult Typed = RunProcess(ByHand);
  ASSERT_EQ(Typed.Status, 1);
  EXPECT_EQ(Typed.Err,
            "error: Wrong group definition in config file: " + Scratch.Path() +
                "/.my.cnf at line 4\nFatal error in defaults handling. Program aborted\n");

  const TProcessResult Result =
      Run(R"(/c c:\mysql\bin\mysqldump -u backup -pTyped-Pw shop > c:\shop.sql)");
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, Typed.Err);
  std::vector<std::string> Left;
  for (const auto& Entry : std::filesystem::directory_iterator(DriveC))
    Left.push_back(Entry.path().filename());
  std::sort(Left.begin(), Left.end());
  EXPECT_EQ(Left, (std::vector<std::string>{"mysql", "tools"}));
}

}  // namespace
