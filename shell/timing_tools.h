// Clock conversions for the curfew and age rules: the current Unix time, and
// a local date-time as Unix time, both in whole seconds. The clock is injected
// so that tests can stand at any date; the zone is the process's (TZ).
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/local_time.h"

namespace gomoku {

class TimingTools {
 public:
  // The newest TimingTools becomes the Instance; it is cleared when that one goes.
  explicit TimingTools(const Clock& clock = Clock::Real());
  ~TimingTools();
  TimingTools(const TimingTools&) = delete;
  TimingTools& operator=(const TimingTools&) = delete;

  static TimingTools* Instance();

  // The clock's UTC time in whole Unix seconds, truncated toward zero.
  int64_t GetNowTime() const;

  // The Unix time in whole seconds of a local date-time, using the zone's
  // offset in force at that date (daylight saving included). Throws
  // std::invalid_argument for a date-time that does not exist on the
  // calendar (month 13, 30 February, hour 24, ...).
  int64_t ConvertDateTimeToInt(const LocalDateTime& time) const;

 private:
  const Clock& clock_;
};

}  // namespace gomoku
