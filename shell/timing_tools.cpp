/*
 * Reads the injected clock in whole seconds and turns checked local date-times into Unix time. The
 * clock is held by reference, so it must outlive the object, and the shared instance is a plain
 * pointer that owns nothing.
 */
#include "shell/timing_tools.h"

#include <chrono>
#include <stdexcept>
#include <string>

namespace gomoku {

namespace {

TimingTools* g_instance = nullptr;

bool IsValid(const LocalDateTime& t) {
  using namespace std::chrono;
  // ok() makes the calendar check, leap years included: 29 February passes in 2024 and fails in
  // 2023.
  const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                            day{static_cast<unsigned>(t.day)}};
  // The lower bounds are tested on the original ints, because a negative month or day could wrap
  // to a valid one in the cast to unsigned.
  return t.month >= 1 && t.day >= 1 && date.ok() && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
         t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

}  // namespace

TimingTools::TimingTools(const Clock& clock) : clock_(clock) { g_instance = this; }

TimingTools::~TimingTools() {
  if (g_instance == this) g_instance = nullptr;
}

TimingTools* TimingTools::Instance() { return g_instance; }

int64_t TimingTools::GetNowTime() const { return clock_.UnixMillis() / 1000; }

int64_t TimingTools::ConvertDateTimeToInt(const LocalDateTime& time) const {
  if (!IsValid(time)) {
    throw std::invalid_argument("invalid local date-time " + std::to_string(time.year) + "-" +
                                std::to_string(time.month) + "-" + std::to_string(time.day) + " " +
                                std::to_string(time.hour) + ":" + std::to_string(time.minute) +
                                ":" + std::to_string(time.second));
  }
  return FromLocal(time);
}

}  // namespace gomoku
