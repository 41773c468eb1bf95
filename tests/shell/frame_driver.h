// A delay host driven by a manual clock: tests step frames by hand.
#pragma once

#include "platform/clock.h"
#include "shell/use_for_delay_time.h"

namespace gomoku::testing {

struct FrameDriver {
  // Advances the clock and runs one frame at the new time.
  void Step(double seconds) {
    clock.Advance(seconds);
    host.Frame(clock.Seconds());
  }
  void Steps(int count, double seconds) {
    for (int i = 0; i < count; ++i) Step(seconds);
  }

  ManualClock clock;
  UseForDelayTime host{clock.Seconds()};
};

}  // namespace gomoku::testing
