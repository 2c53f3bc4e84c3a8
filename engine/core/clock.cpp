/*
 * Converts between calendar fields and a plain count of days or seconds since 0001-01-01, and
 * reads and writes dates as text. Comparisons and date arithmetic go through TotalSeconds and
 * FromTotalSeconds, which rest on the two civil-day helpers; these must stay exact inverses.
 * ParseDateTime checks ranges before it returns a date, while the conversions themselves check
 * nothing.
 */
#include "engine/core/clock.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace cf {

namespace {

// Days from civil, after Howard Hinnant's algorithm, shifted so 0001-01-01 is day 0 (306 days
// after the 0000-03-01 his eras count from).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day falls at the end, and January and February
  // belong to the year before: 0001-01-01 becomes year 0, day 306, and the result is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 306;  // the era count starts on 0000-03-01
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

int64_t DateTime::DayNumber() const {
  return DaysFromCivil(year, month, day);
}

int64_t DateTime::TotalSeconds() const {
  return DayNumber() * 86400 + int64_t(hour) * 3600 + minute * 60 + second;
}

DateTime DateTime::FromTotalSeconds(int64_t s) {
  // Rounds down for negative counts too, so rest stays within 0 to 86399: -1 gives day -1 and
  // 86399, which is 23:59:59.
  int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  int64_t rest = s - days * 86400;
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::string FormatStamp(const DateTime& t) {
  int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, hour12,
                t.minute, t.second);
  return buffer;
}

std::optional<DateTime> ParseDateTime(const std::string& text) {
  DateTime t;
  char sep1 = 0, sep2 = 0;
  int consumed = 0;
  if (std::sscanf(text.c_str(), " %d%c%d%c%d%n", &t.year, &sep1, &t.month, &sep2, &t.day, &consumed) != 5)
    return std::nullopt;
  if (sep1 != sep2 || (sep1 != '/' && sep1 != '-')) return std::nullopt;
  std::string rest = text.substr(consumed);
  bool twelveHour = false, pm = false;
  for (size_t i = 0; i + 1 < rest.size(); ++i) {
    char a = static_cast<char>(std::toupper(rest[i])), b = static_cast<char>(std::toupper(rest[i + 1]));
    if ((a == 'A' || a == 'P') && b == 'M') {
      twelveHour = true;
      pm = a == 'P';
    }
  }
  int read = 0;
  // Without a colon the time stays midnight; with one, only the seconds may be left out.
  if (rest.find(':') != std::string::npos) {
    read = std::sscanf(rest.c_str(), " %d:%d:%d", &t.hour, &t.minute, &t.second);
    if (read < 2) return std::nullopt;
  }
  // The month is checked first, because DaysInMonth uses it as an index.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
    return std::nullopt;
  if (twelveHour) {
    // A marker needs an hour of 1 to 12, so a date with a marker but no time is refused. 12 AM
    // becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    if (t.hour < 1 || t.hour > 12) return std::nullopt;
    t.hour = t.hour % 12 + (pm ? 12 : 0);
  }
  return t;
}

DateTime SystemClock::Now() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace cf
