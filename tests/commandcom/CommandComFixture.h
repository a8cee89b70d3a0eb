// A scratch world for running the real command.com: drive C:'s folder, a
// current folder, and a bin folder of tiny programs that alone form PATH.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TestProcess.h"

class CommandComTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Runs command.com with Parameters handed over in DBBACKUP_COMMAND_LINE,
  // as ShellExecuteA does, plus any NAME=value in Extra.
  TProcessResult Run(const std::string& Parameters, const std::string& Input = "",
                     const std::vector<std::string>& Extra = {});
  // Runs command.com with these arguments and no DBBACKUP_COMMAND_LINE.
  TProcessResult RunWithArguments(const std::vector<std::string>& Arguments);
  TProcessSpec Spec(const std::vector<std::string>& Arguments,
                    const std::vector<std::string>& Extra) const;

  // Every file of drive C: ("C:/name") and the current folder ("./name").
  std::map<std::string, std::string> AllFiles() const;
  std::string PathOf(const std::string& Name) const;  // of a name AllFiles() gives

  TScratchFolder Scratch;
  std::string DriveC, Here, Bin;
  std::map<std::string, std::string> Baseline;  // AllFiles() after SetUp
};
