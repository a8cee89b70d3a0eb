#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "backup/BackupRequest.h"
#include "datetime/DateTime.h"

namespace {

struct StampCase {
  const char* Name;
  TDateTime Moment;
  const char* Expected;
};

TEST(MakeDateStamp, GivesYearMonthDayAsEightDigits) {
  const std::vector<StampCase> Cases = {
      {"last second of a day", {2004, 3, 5, 23, 59, 59}, "20040305"},
      {"midnight of new year", {2005, 1, 1, 0, 0, 0}, "20050101"},
      {"two-digit month and day", {2026, 12, 22, 3, 19, 9}, "20261222"},
      {"minute must not leak into the month", {2026, 2, 9, 13, 45, 0}, "20260209"},
      {"earliest four-digit year", {1000, 1, 1, 12, 0, 0}, "10000101"},
      {"latest four-digit year", {9999, 12, 31, 12, 0, 0}, "99991231"},
      {"leap day", {2024, 2, 29, 8, 30, 0}, "20240229"},
  };
  for (const StampCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(MakeDateStamp(Case.Moment), Case.Expected);
  }
}

struct FormatCase {
  const char* Name;
  const char* Pattern;
  const char* Expected;
};

// The formatter on its own: the letters are case-blind, and "mm" is the
// month unless an hour letter comes before it.
TEST(FormatDateTime, ReadsPatternLetters) {
  const TDateTime Moment{2004, 3, 5, 7, 8, 9};
  const std::vector<FormatCase> Cases = {
      {"upper case", "YYYYMMDD", "20040305"},
      {"lower case", "yyyymmdd", "20040305"},
      {"mixed case", "YyyYmMdD", "20040305"},
      {"two-digit year", "yymmdd", "040305"},
      {"short forms drop leading zeros", "d/m/yy", "5/3/04"},
      {"mm after hh is the minute", "hh:mm:ss", "07:08:09"},
      {"mm after h and a space is the minute", "h mm", "7 08"},
      {"mm after a year is the month again", "hh yyyy mm", "07 2004 03"},
      {"nn is always the minute", "nn", "08"},
      {"quoted text is copied", "yyyy'mm'dd", "2004mm05"},
      {"double-quoted text is copied", "\"Day \"d", "Day 5"},
      {"other characters pass", "yyyy-mm-dd", "2004-03-05"},
      {"empty pattern", "", ""},
  };
  for (const FormatCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(FormatDateTime(Case.Pattern, Moment), Case.Expected);
  }
}

std::string Describe(const TDateTime& Moment) {
  char Text[64];
  std::snprintf(Text, sizeof Text, "%04d-%02d-%02d %02d:%02d:%02d", Moment.Year, Moment.Month,
                Moment.Day, Moment.Hour, Moment.Minute, Moment.Second);
  return Text;
}

std::string DescribeLocal(std::time_t Seconds) {
  std::tm Local{};
  localtime_r(&Seconds, &Local);
  return Describe({Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday, Local.tm_hour,
                   Local.tm_min, Local.tm_sec});
}

// Sets TZ for the life of the object, then puts back what was there.
class TZoneSetting {
 public:
  explicit TZoneSetting(const char* Zone) {
    if (const char* Before = std::getenv("TZ"))
      Previous = Before;
    setenv("TZ", Zone, 1);
    tzset();
  }
  ~TZoneSetting() {
    if (Previous)
      setenv("TZ", Previous->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> Previous;
};

struct ZoneCase {
  const char* Name;
  const char* Zone;  // POSIX form: needs no time zone database
};

// Now() is the local time of the system clock, to the second: one of the
// seconds from just before the call to just after it, in zones on either
// side of UTC, so that a UTC reading cannot pass for a local one.
TEST(Now, IsTheLocalTimeOfTheSystemClock) {
  const std::vector<ZoneCase> Cases = {
      {"UTC", "UTC0"},
      {"eight hours east, as in Taipei", "CST-8"},
      {"three and a half hours west", "NST3:30"},
  };
  for (const ZoneCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TZoneSetting Zone(Case.Zone);
    // std::time may lag the fine clock by a tick, so it gives the lower
    // bound and the fine clock the upper: both hold whichever Now() reads.
    const std::time_t Before = std::time(nullptr);
    const TDateTime Moment = Now();
    const std::time_t After = std::chrono::system_clock::to_time_t(
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    std::vector<std::string> Seconds;
    for (std::time_t Each = Before; Each <= After; ++Each)
      Seconds.push_back(DescribeLocal(Each));
    ASSERT_FALSE(Seconds.empty());
    const std::string Got = Describe(Moment);
    EXPECT_NE(std::find(Seconds.begin(), Seconds.end(), Got), Seconds.end())
        << Got << " is not between " << Seconds.front() << " and " << Seconds.back();
  }
}

}  // namespace
