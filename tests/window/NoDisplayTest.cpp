// The real program started where no display can be opened: one sentence in
// Chinese and in English naming the display it tried, and exit status 1,
// not the toolkit's abort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commandcom/TestProcess.h"

namespace {

struct TNoDisplayCase {
  const char* Name;
  std::vector<std::string> Set;  // NAME=value put into the environment
  std::string ExpectedError;
};

TEST(NoDisplay, TellsWhichDisplayAndThatAGraphicalSessionIsNeeded) {
  const std::vector<TNoDisplayCase> Cases = {
      {"display not set",
       {},
       "dbbackup：沒有設定顯示器（DISPLAY 是空的），本程式需要在圖形桌面工作階段中執行。\n"
       "dbbackup: no display is set (DISPLAY is empty); this program needs a graphical "
       "session.\n"},
      {"display set but empty",
       {"DISPLAY="},
       "dbbackup：沒有設定顯示器（DISPLAY 是空的），本程式需要在圖形桌面工作階段中執行。\n"
       "dbbackup: no display is set (DISPLAY is empty); this program needs a graphical "
       "session.\n"},
      // No X server answers on a socket that does not exist.
      {"no server at that display",
       {"DISPLAY=:8123"},
       "dbbackup：無法連上顯示器 \":8123\"，本程式需要在圖形桌面工作階段中執行。\n"
       "dbbackup: cannot open display \":8123\"; this program needs a graphical session.\n"},
  };
  for (const TNoDisplayCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TProcessResult Result = RunProcess(
        {{DBBACKUP_PATH}, EnvironmentWith(Case.Set, {"DISPLAY", "QT_QPA_PLATFORM"}), ""});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, Case.ExpectedError);
  }
}

// A fault that is not the display keeps the toolkit's own words, which say
// what is missing.
TEST(NoDisplay, AMissingPlatformKeepsTheToolkitsMessage) {
  const TProcessResult Result =
      RunProcess({{DBBACKUP_PATH}, EnvironmentWith({"QT_QPA_PLATFORM=no-such-platform"}), ""});
  EXPECT_NE(Result.Status, 0);
  EXPECT_NE(Result.Err.find("Could not find the Qt platform plugin \"no-such-platform\""),
            std::string::npos)
      << Result.Err;
}

}  // namespace
