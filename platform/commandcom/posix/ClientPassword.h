// Taking the password out of a MySQL client's arguments, as pure functions
// on words and text: which words give the password, and the lines of the
// option file that hands it over instead (ClientHandover.h does the
// handing; ClientOptionFiles.h tells the files that option file includes).
//
// The words are read the way mysqldump (MariaDB 10.11) reads its arguments;
// MariaDB's and MySQL's clients share that grammar (each pinned by a test):
// - "-pVALUE" gives the password VALUE, and so does "p" inside a cluster
//   of letters ("-vpVALUE", the letters before p taking no value). "-p"
//   alone, or ending a cluster, makes the client ask in its window.
// - The last password option is the one that counts, "--password" forms
//   included. Only the "-p" forms are taken: a "--password=VALUE" word is
//   left as typed, unless a later "-pVALUE" overrides it (the client reads
//   every option file first, so any password argument would override the
//   one handed over).
// - A word that a preceding option reads as its value is no option: after a
//   letter that requires a value and ends its word ("-u -pX": user "-pX"),
//   after a long option that requires one and has no "=" ("--user -pX"),
//   and every word after "--". Letters and long names are read as the
//   client does: long names ignore case, "_" stands for "-", an
//   unambiguous beginning of a name stands for it, and "loose-",
//   "maximum-", "skip-", "disable-" and "enable-" may come first. A letter
//   or long name the client would refuse is taken to require a value, so
//   the word after it is never mistaken for a password. The table of
//   options is mysqldump's: another client's letter that takes a value
//   where mysqldump's takes none (the mysql client's "-e") is misread.
// Nothing here looks at files, processes or the environment.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commandcom/posix/ClientOptionFiles.h"
#include "system/SecretText.h"

struct TClientWords {
  // The program's words (its name first) with the password words taken
  // out: every "-pVALUE", and, when a password is handed over, every
  // password option before it, "-p" and "--password" forms alike. A
  // cluster keeps its other letters ("-vpX" becomes "-v"). A handed-over
  // password also takes the place of the words that choose option files
  // ("--no-defaults", "--defaults-file=", "--defaults-extra-file="), since
  // its option file reads what they chose; the others among them
  // ("--defaults-group-suffix=", a login path) stay.
  std::vector<std::string> Words;
  // The password to hand over, from the last password option when that is
  // a "-pVALUE"; nothing when no such word counts.
  std::optional<std::string> Password;
  // The option files that the words as given choose.
  TOptionFileWords OptionFiles;
};

TClientWords TakeClientPassword(const std::vector<std::string>& Words);

// The password's lines, which come last in the option file so that they
// override every password the files before them give, in any group:
// "[client]\npassword=\"...\"\n", the value escaped so that the client
// reads back exactly Password: backslash and double quote behind a
// backslash, tab, carriage return and newline as \t, \r and \n. Nothing
// when the password line would be longer than MaxOptionFileLine, or
// Password holds a NUL, which ends the line for the client.
[[nodiscard]] std::optional<TSecretText> ClientPasswordLines(const std::string& Password);
