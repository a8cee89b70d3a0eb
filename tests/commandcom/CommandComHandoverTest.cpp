// The MySQL client programs get their password from command.com through
// an option file on a pipe (see ClientHandover.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandComFixture.h"

namespace {

// The MySQL client programs in c:\mysql\bin get their password from an
// option file on a pipe, never as a word of their arguments; other programs
// get every word as typed.
TEST_F(CommandComTest, HandsAClientItsPasswordThroughAnOptionFile) {
  // Prints each argument, and the option file's text where one is named.
  WriteScript(DriveC + "/mysql/bin/client", R"(for a in "$@"; do
  case $a in
    --defaults-extra-file=/dev/fd/*) printf '[option file]\n'; /bin/cat "${a#*=}" ;;
    *) printf '[%s]\n' "$a" ;;
  esac
done)");
  struct THandoverCase {
    const char* Name;
    const char* Parameters;
    const char* Out;
  };
  const std::vector<THandoverCase> HandoverCases = {
      {"the password word becomes an option file",
       R"(/c c:\mysql\bin\client -u backup -ps3cret -h dbhost shop)",
       "[option file]\n[client]\npassword=\"s3cret\"\n[-u]\n[backup]\n[-h]\n[dbhost]\n[shop]\n"},
      {"without a password nothing is added", R"(/c c:\mysql\bin\client -u backup shop)",
       "[-u]\n[backup]\n[shop]\n"},
      {"a bare -p stays, so the client asks for the password",
       R"(/c c:\mysql\bin\client -u backup -p shop)", "[-u]\n[backup]\n[-p]\n[shop]\n"},
      {"a program elsewhere gets the word as typed", "/c args -u backup -ps3cret",
       "[-u]\n[backup]\n[-ps3cret]\n"},
  };
  for (const THandoverCase& Case : HandoverCases) {
    SCOPED_TRACE(Case.Name);
    const TProcessResult Result = Run(Case.Parameters);
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Out, Case.Out);
    EXPECT_EQ(Result.Err, "");
  }
}

}  // namespace
