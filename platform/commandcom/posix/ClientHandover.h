// The MySQL client programs in the drive program's folder (DriveProgram.h:
// for a backup, c:\mysql\bin) get their
// password without a "-p<password>" word in their arguments, which every
// local user could read in /proc/PID/cmdline until the program blanks it.
// The words are taken out (ClientPassword.h) and the password goes into an
// option file that the program reads from a pipe, named by a first argument
// "--defaults-file=/dev/fd/N": only this user's processes can open the pipe,
// and nothing reaches a disk. With that argument the client reads that file
// alone, so the file first includes every option file that the client
// would have read (ClientOptionFiles.h), in its order, and then gives the
// password: the password comes after every other one, as "-pVALUE" did,
// and every other setting of the user's files still applies. (MySQL's
// clients read their login path file, ~/.mylogin.cnf, after it all the
// same: a password stored there for a group they read still wins.) An
// extra file ("--defaults-extra-file") is read before ~/.my.cnf, which
// would have the last word; the MYSQL_PWD variable counts for less than any
// option file, and MySQL has deprecated it.
#pragma once

#include <optional>
#include <string>
#include <vector>

// True when Program (the path found for a command) lies in the folder of
// the drive program that the launch passed on.
bool IsClientProgram(const std::string& Program);

struct TClientStart {
  std::vector<std::string> Arguments;  // the words after the program's name
  int OptionFile = -1;                 // the pipe's read end, or -1
};

// The arguments to start client Program with (Words[0] its name as typed),
// and the pipe that holds its password when a word gave one. Nothing, with
// *Error set to one sentence, when the password cannot be handed over, and
// to the client's own words when it cannot read its option files: before a
// password is handed over, the client reads them once by itself (see
// ClientHandover.cpp). Reads $MARIADB_HOME and $MYSQL_HOME, as the client
// does.
[[nodiscard]] std::optional<TClientStart> PrepareClientStart(const std::string& Program,
                                                             const std::vector<std::string>& Words,
                                                             std::string* Error);
