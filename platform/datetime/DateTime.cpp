/*
 * Formats a moment by walking the format from left to right, taking one quoted text or one run of
 * the same letter at a time. The only state carried between runs is whether an hour came last,
 * which decides if "m" is a minute or a month. Now fills the same structure from the clock, ready
 * to be formatted.
 */
#include "datetime/DateTime.h"

#include <cctype>
#include <ctime>
#include <string_view>

namespace {

// std::tolower is undefined for a negative char, such as a UTF-8 byte where char is signed; hence
// the cast.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Length of the run of the same pattern letter (case-insensitive) at Pos.
std::size_t RunLength(std::string_view Format, std::size_t Pos) {
  std::size_t End = Pos;
  while (End < Format.size() && Lower(Format[End]) == Lower(Format[Pos]))
    ++End;
  return End - Pos;
}

// The sign goes on after the padding and is not counted in it: Number(-5, 2) gives "-05".
std::string Number(int Value, std::size_t MinDigits) {
  std::string Digits = std::to_string(Value < 0 ? -Value : Value);
  if (Digits.size() < MinDigits)
    Digits.insert(0, MinDigits - Digits.size(), '0');
  return Value < 0 ? "-" + Digits : Digits;
}

}  // namespace

std::string FormatDateTime(const std::string& Format, const TDateTime& Moment) {
  std::string Out;
  bool AfterHour = false;  // an "m" run now means minutes
  std::size_t Pos = 0;
  while (Pos < Format.size()) {
    const char c = Format[Pos];
    if (c == '\'' || c == '"') {
      const std::size_t Close = Format.find(c, Pos + 1);
      // A quote that is never closed runs to the end of the format. Quoted text leaves AfterHour
      // alone, so in "hh'h'mm" the "mm" is still minutes.
      const std::size_t End = Close == std::string::npos ? Format.size() : Close;
      Out.append(Format, Pos + 1, End - Pos - 1);
      Pos = End == Format.size() ? End : End + 1;
      continue;
    }
    const std::size_t Run = RunLength(Format, Pos);
    const bool Long = Run >= 2;
    switch (Lower(c)) {
      case 'y':
        // Three letters already give the full year; one or two give 2026 as "26".
        Out += Run >= 3 ? Number(Moment.Year, 4) : Number(Moment.Year % 100, 2);
        AfterHour = false;
        break;
      case 'm':
        Out += Number(AfterHour ? Moment.Minute : Moment.Month, Long ? 2 : 1);
        // One hour serves one "m" run: in "hh:mm mm" the second is the month.
        AfterHour = false;
        break;
      case 'd':
        Out += Number(Moment.Day, Long ? 2 : 1);
        AfterHour = false;
        break;
      case 'h':
        Out += Number(Moment.Hour, Long ? 2 : 1);
        AfterHour = true;
        break;
      case 'n':
        Out += Number(Moment.Minute, Long ? 2 : 1);
        AfterHour = false;
        break;
      case 's':
        Out += Number(Moment.Second, Long ? 2 : 1);
        AfterHour = false;
        break;
      default:
        // Separators between an hour and "mm" keep the minute reading.
        Out.append(Run, c);
        break;
    }
    Pos += Run;
  }
  return Out;
}

TDateTime Now() {
  const std::time_t Seconds = std::time(nullptr);
  std::tm Local{};
  localtime_r(&Seconds, &Local);
  // tm_year counts from 1900 and tm_mon from 0.
  return TDateTime{Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday,
                   Local.tm_hour,        Local.tm_min,     Local.tm_sec};
}
