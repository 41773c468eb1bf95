// Local calendar time: conversions between Unix seconds and the device's local
// date-time, with the zone's own offset at that date (daylight saving included).
// The zone is the process's (TZ); tests set TZ to a fixed zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace gomoku {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The local date-time of a Unix time.
LocalDateTime ToLocal(int64_t unix_seconds);

// The Unix time of a local date-time (a time skipped by a DST change is
// resolved the way mktime does; an ambiguous one takes the first offset).
int64_t FromLocal(const LocalDateTime& local);

// Unix time of local midnight of the day that holds unix_seconds.
int64_t LocalMidnight(int64_t unix_seconds);

// The one text form of stored local date-times: ISO 8601 with the offset,
// e.g. "2026-12-30T00:00:00+08:00".
std::string FormatLocalIso8601(int64_t unix_seconds);

// Parses the text written by FormatLocalIso8601 (an offset of "Z" or
// "+hh:mm"/"-hh:mm"; without an offset the text is read as local time).
// Any other text yields nullopt.
std::optional<int64_t> ParseIso8601(const std::string& text);

}  // namespace gomoku
