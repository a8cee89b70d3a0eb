// A scratch world for running the real command.com: drive C:'s folder, a
// current folder, and a bin folder of tiny programs that alone form PATH.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/commandcom/RedirectionPromise.h"
#include "tests/commandcom/TestProcess.h"
#include "tests/common/TestFiles.h"

// Files by "C:/path" (on drive C:) or "./path" (in the current folder),
// with their whole text.
using TFiles = std::map<std::string, std::string>;

// A command line and all it leads to. Rows leave out what is empty.
struct TCommandCase {
  const char* Name;
  const char* Parameters;
  int Status;
  const char* Out;
  const char* Err = "";
  TFiles Changed = {};  // files made or changed
  const char* Input = "";
};

// Gives the file at Path the mark command.com puts on its temporaries, an
// extended attribute; a file system that keeps none has nothing to give.
void MarkAsTemporary(const std::string& Path);

class CommandComTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // command.com's arguments that hand Parameters over in a file of their
  // own, as ShellExecuteA does, with drive C: and the drive program, and the
  // hold switch of a window when asked.
  std::vector<std::string> HandOver(const std::string& Parameters, bool HoldOnError = false);
  // What such a file holds for Parameters.
  std::string HandOverText(const std::string& Parameters) const;
  // Runs command.com with Parameters handed over as ShellExecuteA does.
  TProcessResult Run(const std::string& Parameters, const std::string& Input = "",
                     bool HoldOnError = false);
  // Runs command.com with these arguments and nothing handed over.
  TProcessResult RunWithArguments(const std::vector<std::string>& Arguments);
  // With a hand-over among the arguments the environment is a terminal
  // server's, as for a window opened by one: none of the drive C:
  // variables, which the file carries instead.
  TProcessSpec Spec(const std::vector<std::string>& Arguments,
                    const std::vector<std::string>& Extra) const;
  // Runs each case from the world as SetUp left it, and checks its status,
  // its whole output and every file.
  void RunCases(const std::vector<TCommandCase>& Cases);
  // Runs each row of RedirectionPromise.h that holds on POSIX, likewise.
  void RunPromise(const std::vector<TPromiseCase>& Cases);

  // Puts drive C: and the current folder back as SetUp left them.
  void RestoreBaseline();
  // Every file of drive C: and the current folder.
  TFiles AllFiles() const;
  std::string PathOf(const std::string& Name) const;  // of a name AllFiles() gives

  TScratchFolder Scratch;
  std::string DriveC, Here, Bin;
  TFiles Baseline;  // AllFiles() after SetUp
  int HandOvers = 0;
};
