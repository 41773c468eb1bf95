// HandClockTest: a fixture for the clock searches. Its engine has its tables,
// its log is silenced, and its clock moves one millisecond at every read; the
// searches read it about every thousand nodes, so a deadline counts batches
// of nodes and a run is the same on every machine. Also the position both
// clock searches are tried on.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/engine_log.h"
#include "engine/game_info.h"
#include "tests/engine/position.h"

namespace gomoku::test {

// Black to move; White threatens a win by fours that starts at 10,7.
inline constexpr const char* kT3 =
    "7,7 7,9 8,8 9,9 6,8 8,6 6,7 6,9 8,9 7,8 9,6 7,10 5,7 4,7 8,7 9,7 8,11 8,10 7,11 10,8 "
    "11,9 9,10 6,10 9,11 9,8 10,12 11,13 9,12 9,13 8,12 7,12 10,10 11,10 10,9 10,11 12,12 "
    "11,12 11,11 13,13 12,7";

// A record from "x,y x,y ..." in playing order.
inline POSFORMAT Record(const char* moves) { return RecordOf(ParsePoints(moves)); }

class HandClockTest : public ::testing::Test {
 protected:
  using Clock = SearchLimits::Clock;

  static void SetUpTestSuite() {
    SetEngineLogSink([](const std::string&) {});
  }
  static void TearDownTestSuite() { SetEngineLogSink(nullptr); }

  void SetUp() override {
    g.XlInitialize();
    ASSERT_TRUE(g.Initialized());
    g.SetClock([this] { return start + std::chrono::milliseconds(reads++); });
  }

  // A clock search that stops at its `hard`-th clock read and starts no
  // iteration after the `soft`-th.
  SearchLimits ClockLimits(int soft, int hard, bool rule = false) const {
    SearchLimits limits = SearchLimits::ForLevel(4, rule);
    limits.nodes = UINT32_MAX;
    limits.clockDeepening = true;
    limits.softDeadline = start + std::chrono::milliseconds(soft);
    limits.deadline = start + std::chrono::milliseconds(hard);
    return limits;
  }

  GameInfo g;
  Clock::time_point start = Clock::time_point{} + std::chrono::hours(1);
  int reads = 0;
};

}  // namespace gomoku::test
