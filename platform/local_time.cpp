/*
 * Converts between Unix seconds, local calendar fields and ISO 8601 text. The C library supplies
 * the zone rules in both directions, while text that carries its own offset is computed
 * arithmetically and does not depend on the process's zone. Text without an offset goes through
 * FromLocal instead.
 */
#include "platform/local_time.h"

#include <cstdio>
#include <ctime>

namespace gomoku {

LocalDateTime ToLocal(int64_t unix_seconds) {
  std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int64_t FromLocal(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;  // let the zone decide, so the offset is the one in force at that date
  return static_cast<int64_t>(std::mktime(&tm));
}

// Goes through calendar fields instead of subtracting seconds since midnight, because a clock
// change during the day gives midnight a different offset.
int64_t LocalMidnight(int64_t unix_seconds) {
  LocalDateTime d = ToLocal(unix_seconds);
  d.hour = d.minute = d.second = 0;
  return FromLocal(d);
}

std::string FormatLocalIso8601(int64_t unix_seconds) {
  std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  long off = tm.tm_gmtoff;
  char sign = off < 0 ? '-' : '+';
  // The sign is kept apart so the divisions work on a positive number: -12600 prints as -03:30.
  if (off < 0) off = -off;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, sign, off / 3600,
                (off % 3600) / 60);
  return buf;
}

namespace {

// Years are counted from March, which puts the leap day last. For 1970-01-01, y becomes 1969, era
// 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives day 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Howard Hinnant's days_from_civil.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

std::optional<int64_t> ParseIso8601(const std::string& text) {
  int y, mo, d, h, mi, s, n = 0;
  // %n stores how many characters were read; requiring 19 rejects shortened fields such as a
  // one-digit month.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &n) != 6 ||
      n != 19)
    return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || h < 0 || mi < 0 ||
      s < 0)
    return std::nullopt;
  const std::string rest = text.substr(19);
  const int64_t wall = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
  if (rest.empty()) return FromLocal({y, mo, d, h, mi, s});
  if (rest == "Z") return wall;
  int oh, om, m = 0;
  if (rest.size() != 6 || (rest[0] != '+' && rest[0] != '-') ||
      std::sscanf(rest.c_str() + 1, "%2d:%2d%n", &oh, &om, &m) != 2 || m != 5 || oh > 23 || om > 59)
    return std::nullopt;
  const int64_t off = (oh * 3600 + om * 60) * (rest[0] == '-' ? -1 : 1);
  // Local time is ahead of UTC for a positive offset, so 00:00 at +08:00 is 16:00 UTC the day
  // before.
  return wall - off;
}

}  // namespace gomoku
