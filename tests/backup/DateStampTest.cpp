#include <gtest/gtest.h>

#include <vector>

#include "BackupRequest.h"
#include "DateTime.h"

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

TEST(Now, IsAPlausibleLocalMoment) {
  const TDateTime Moment = Now();
  EXPECT_GE(Moment.Year, 2000);
  EXPECT_EQ(MakeDateStamp(Moment).size(), 8u);
}

}  // namespace
