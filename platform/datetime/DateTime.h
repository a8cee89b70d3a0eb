// A broken-down local moment and the platform's date-time formatter.
//
// FormatDateTime understands the pattern letters below, in either case:
//   yyyy  four-digit year        yy  two-digit year
//   mm    two-digit month        m   month without leading zero
//   dd    two-digit day          d   day without leading zero
//   hh    two-digit hour         h   hour without leading zero
//   nn    two-digit minute       n   minute without leading zero
//   ss    two-digit second       s   second without leading zero
// "m"/"mm" right after an hour letter (spaces and separators between
// them allowed) means minutes, as in "hh:mm". Text in single or double
// quotes is copied without its quotes; every other character is copied
// as it stands. It does not read the clock, know about time zones,
// validate the moment, or name months and weekdays.
#pragma once

#include <string>

struct TDateTime {
  int Year = 1;
  int Month = 1;
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

std::string FormatDateTime(const std::string& Format, const TDateTime& Moment);

// The current local date and time, read from the system clock.
TDateTime Now();
