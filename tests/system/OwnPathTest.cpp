// The program's own path is the executable that runs, with its links
// resolved, whatever folder or name it was started by.
#include "system/posix/OwnPath.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(OwnExecutablePath, IsTheRunningExecutablesRealPath) {
  EXPECT_EQ(OwnExecutablePath(), std::filesystem::canonical(program_invocation_name).string());
}

}  // namespace
