// The promise of ">", one table for both command.com's: the POSIX one run
// natively (tests/commandcom) and the Windows one under Wine
// (tests/commandcom/win32), each fixture with the same world: in the
// current folder old.txt ("old\n") and the folder sub, and the programs
//   emit TEXT N   prints TEXT and a line end, then ends with status N
//   both          prints a line on standard output, one on standard error
//   killself      ends itself with SIGTERM (POSIX alone)
// on PATH. Rows are written as on Windows; the POSIX fixture reads each "\"
// of Command and Err as "/".
#pragma once

#include <map>
#include <string>
#include <vector>

// Where a row's behaviour exists.
enum class TPromiseSystems { Both, PosixOnly, WindowsOnly };

// A file put in the current folder before the run, and removed after it.
struct TPlacedFile {
  enum TKind {
    ReadOnly,  // a file this user may not write
    Leftover,  // a temporary of command.com's whose writer died: hidden, the
               // user's alone, bearing command.com's mark where the system
               // has one, held by nobody
  };
  const char* Name;
  const char* Content;
  TKind Kind;
};

struct TPromiseCase {
  const char* Name;
  // Run first, when there is one, from the same world; its own result is
  // not the row's.
  const char* Earlier;
  const char* Command;  // command.com's parameters
  int Status;
  const char* Err;
  // The current folder's files that the row makes, changes or removes:
  // the content after the run, or nullptr for a file no longer there.
  std::map<std::string, const char*> Changed = {};
  std::vector<TPlacedFile> Placed = {};
  TPromiseSystems Systems = TPromiseSystems::Both;
  // The row needs a user whom file modes bind (not root on POSIX).
  bool NeedsModes = false;
};

const std::vector<TPromiseCase>& RedirectionPromise();
