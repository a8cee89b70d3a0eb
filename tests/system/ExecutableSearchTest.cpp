// The folders programs are looked up in: PATH's absolute ones only, so no
// program is ever found in whatever folder a program happens to run in.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "system/posix/ExecutableSearch.h"

namespace {

struct TPathCase {
  const char* Name;
  const char* Path;  // nullptr: unset
  std::vector<std::string> Folders;
};

TEST(PathFolders, KeepsOnlyPlainAbsoluteFolders) {
  const std::vector<TPathCase> Cases = {
      {"absolute folders in order", "/usr/local/bin:/usr/bin", {"/usr/local/bin", "/usr/bin"}},
      {"empty entries first, inside and last", ":/a::/b:", {"/a", "/b"}},
      {"\".\" and other relative entries", ".:bin:./x:../y:/a", {"/a"}},
      {"absolute entries through \".\", \"..\" or an empty step",
       "/a/./b:/a/../b:/a//b:/c",
       {"/c"}},
      {"trailing slashes", "/a/:/b//:/", {"/a", "/b", "/"}},
      {"only relative entries", ":.:bin", {}},
      {"an unset PATH", nullptr, {"/usr/bin", "/bin"}},
  };
  const char* Saved = std::getenv("PATH");
  const std::optional<std::string> Original =
      Saved ? std::optional<std::string>(Saved) : std::nullopt;
  for (const TPathCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    if (Case.Path)
      setenv("PATH", Case.Path, 1);
    else
      unsetenv("PATH");
    EXPECT_EQ(PathFolders(), Case.Folders);
  }
  if (Original)
    setenv("PATH", Original->c_str(), 1);
}

}  // namespace
