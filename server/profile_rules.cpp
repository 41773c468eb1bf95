/*
 * Checks nicknames and birthdays. CleanNickname strips whitespace, then relies on ValidUtf8 before
 * NicknameLength measures the result; ValidBirthday and IsAdult share ParseDate and compare whole
 * calendar days against Today, so the time of day plays no part.
 */
#include "server/profile_rules.h"

#include <chrono>

namespace gomoku::server {

namespace {

constexpr int kFirstBirthYear = 1900;

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool ValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // The whole sequence must fit: a three-byte lead at index 4 needs a size of at least 7. This
    // keeps the reads below in bounds.
    if (i + static_cast<size_t>(extra) >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // kLeast is indexed by the number of continuation bytes and holds the smallest value that
    // needs that many. The bytes C0 80 decode to 0, below 0x80, so they are refused as overlong.
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

std::optional<std::chrono::year_month_day> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (int k = 0; k < lengths[p]; ++k) {
      const char c = text[static_cast<size_t>(starts[p] + k)];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  const std::chrono::year_month_day date{std::chrono::year(parts[0]),
                                         std::chrono::month(static_cast<unsigned>(parts[1])),
                                         std::chrono::day(static_cast<unsigned>(parts[2]))};
  // The digits alone allow dates such as 2023-02-30; ok() rejects days the calendar does not have.
  if (!date.ok()) return std::nullopt;
  return date;
}

// The day is counted in UTC, so it changes at UTC midnight rather than at the player's local one.
std::chrono::year_month_day Today(int64_t nowSeconds) {
  return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds(std::chrono::seconds(nowSeconds))));
}

}  // namespace

// An ASCII character counts 1 and any other 2, so 玩家12 has length 6. The step size comes from the
// lead byte alone, which is right only for valid UTF-8.
int NicknameLength(std::string_view text) {
  int length = 0;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t bytes = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    length += c < 0x80 ? 1 : 2;
    i += bytes;
  }
  return length;
}

std::optional<std::string> CleanNickname(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (c != '\n' && c != ' ' && c != '\t' && c != '\r') kept.push_back(c);
  // The order matters: ValidUtf8 must pass before NicknameLength is asked. Whitespace is already
  // gone, so a name made only of spaces is refused as empty.
  if (kept.empty() || !ValidUtf8(kept) || NicknameLength(kept) > kMaxNicknameLength)
    return std::nullopt;
  return kept;
}

bool ValidBirthday(std::string_view text, int64_t nowSeconds) {
  const auto date = ParseDate(text);
  // Both ends are included: 1900-01-01 and today's date pass.
  return date && date->year() >= std::chrono::year(kFirstBirthYear) &&
         std::chrono::sys_days(*date) <= std::chrono::sys_days(Today(nowSeconds));
}

bool IsAdult(std::string_view birthday, int64_t nowSeconds) {
  const auto date = ParseDate(birthday);
  // An unreadable birthday, including an empty one, counts as not adult.
  if (!date) return false;
  const auto today = Today(nowSeconds);
  // The birthday of the adult year; 29 February counts from 1 March in a common year.
  const std::chrono::year_month_day coming{date->year() + std::chrono::years(kAdultAge),
                                           date->month(), date->day()};
  const std::chrono::sys_days comingDay =
      coming.ok() ? std::chrono::sys_days(coming)
                  : std::chrono::sys_days(coming.year() / std::chrono::March / 1);
  return std::chrono::sys_days(today) >= comingDay;
}

}  // namespace gomoku::server
