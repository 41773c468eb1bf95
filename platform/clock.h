// Time sources. Every wait and every date in the game reads a Clock, so that
// tests can run a match, a day rollover or a curfew at any moment by advancing
// a ManualClock by hand.
#pragma once

#include <cstdint>

namespace gomoku {

class Clock {
 public:
  virtual ~Clock() = default;

  // Monotonic seconds since an arbitrary origin; drives frames and delays.
  virtual double Seconds() const = 0;

  // Wall time: milliseconds since 1970-01-01 00:00 UTC.
  virtual int64_t UnixMillis() const = 0;

  // The process-wide real clock (steady clock + system clock).
  static Clock& Real();
};

// A clock that moves only when told to. Seconds and wall time advance together.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(int64_t unix_millis = 1767225600000 /* 2026-01-01 00:00 UTC */)
      : unix_millis_(unix_millis) {}

  double Seconds() const override { return seconds_; }
  int64_t UnixMillis() const override {
    return unix_millis_ + static_cast<int64_t>(seconds_ * 1000.0);
  }

  void Advance(double seconds) { seconds_ += seconds; }
  // Jumps the wall time (e.g. to the next day) without moving the monotonic time.
  void SetUnixMillis(int64_t unix_millis) {
    unix_millis_ = unix_millis - static_cast<int64_t>(seconds_ * 1000.0);
  }

 private:
  double seconds_ = 0.0;
  int64_t unix_millis_;
};

}  // namespace gomoku
