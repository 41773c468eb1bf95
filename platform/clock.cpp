/*
 * Provides the one shared Clock that follows real time, built on the standard library's steady and
 * system clocks.
 */
#include "platform/clock.h"

#include <chrono>

namespace gomoku {

namespace {

class RealClock final : public Clock {
 public:
  double Seconds() const override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now() - start_).count();
  }
  int64_t UnixMillis() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

Clock& Clock::Real() {
  // Created on the first call, so Seconds() counts from then.
  static RealClock clock;
  return clock;
}

}  // namespace gomoku
