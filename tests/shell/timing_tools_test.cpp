/*
 * Checks how local date-times become Unix seconds, how the current time is read and which object
 * Instance returns. The fixture holds a clock set by hand and a TimingTools built on it, so
 * results don't depend on the real time. The zone is state of the whole process: a test that
 * depends on it calls UseZone first, and TearDown puts the old one back.
 */
#include "shell/timing_tools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace gomoku {
namespace {

constexpr int64_t k2026 = 1767225600;  // 2026-01-01 00:00 UTC
constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;

// Runs each test in a fixed zone and puts the process's zone back afterwards.
class TimingToolsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

  // Read while the fixture is built, before a test body can change TZ. The text is copied because
  // setenv may invalidate the pointer getenv returned. No value means TZ was unset, which TearDown
  // restores with unsetenv.
  std::optional<std::string> saved_ =
      std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
  ManualClock clock_{k2026 * 1000};
  TimingTools tools_{clock_};
};

struct ZoneCase {
  const char* zone;
  LocalDateTime local;
  int64_t unix_seconds;
};

TEST_F(TimingToolsTest, ConvertsWithTheOffsetInForceAtThatDate) {
  // A POSIX TZ string counts its offset westward, so CST-8 means UTC+8.
  const ZoneCase cases[] = {
      // The curfew at UTC+8: 21:00 local is 13:00 UTC.
      {"CST-8", {2026, 1, 1, 21, 0, 0}, k2026 + 13 * kHour},
      // New York: UTC-5 in winter, UTC-4 in summer (1970-01-01 was winter).
      {"EST5EDT,M3.2.0,M11.1.0", {2026, 1, 15, 12, 0, 0}, k2026 + 14 * kDay + 17 * kHour},
      {"EST5EDT,M3.2.0,M11.1.0", {2026, 7, 1, 12, 0, 0}, k2026 + 181 * kDay + 16 * kHour},
      // A birth date, before 1970.
      {"CST-8", {1960, 2, 29, 0, 0, 0}, -310521600 - 8 * kHour},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.local.month) + "/" +
                 std::to_string(c.local.day));
    UseZone(c.zone);
    EXPECT_EQ(tools_.ConvertDateTimeToInt(c.local), c.unix_seconds);
  }
}

TEST_F(TimingToolsTest, CurfewAtUtcPlus8MatchesTheClock) {
  UseZone("CST-8");
  clock_.SetUnixMillis((k2026 + 13 * kHour) * 1000);
  EXPECT_EQ(tools_.ConvertDateTimeToInt({2026, 1, 1, 21, 0, 0}), tools_.GetNowTime());
}

TEST_F(TimingToolsTest, NowIsTheClocksUtcTimeInWholeSeconds) {
  for (const char* zone : {"UTC0", "CST-8", "EST5EDT,M3.2.0,M11.1.0"}) {
    SCOPED_TRACE(zone);
    UseZone(zone);
    // At 999 ms the result is still k2026, so the time is cut off and not rounded. Advance takes
    // seconds: 0.001 completes the second.
    clock_.SetUnixMillis(k2026 * 1000 + 999);
    EXPECT_EQ(tools_.GetNowTime(), k2026);
    clock_.Advance(0.001);
    EXPECT_EQ(tools_.GetNowTime(), k2026 + 1);
    EXPECT_EQ(tools_.GetNowTime(), clock_.UnixMillis() / 1000);
  }
}

TEST_F(TimingToolsTest, RejectsDateTimesThatDoNotExist) {
  UseZone("CST-8");
  // mktime would roll 29 February 2026 over to 1 March; here such fields must throw instead.
  const LocalDateTime bad[] = {
      {2026, 13, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},  {2026, 2, 29, 0, 0, 0},
      {2026, 4, 31, 0, 0, 0}, {2026, 1, 0, 0, 0, 0},  {2026, 1, 1, 24, 0, 0},
      {2026, 1, 1, 0, 60, 0}, {2026, 1, 1, 0, 0, -1}, {2026, 1, -5, 0, 0, 0},
  };
  for (const LocalDateTime& t : bad) {
    SCOPED_TRACE(std::to_string(t.month) + "/" + std::to_string(t.day) + " " +
                 std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
                 std::to_string(t.second));
    EXPECT_THROW(tools_.ConvertDateTimeToInt(t), std::invalid_argument);
  }
  EXPECT_NO_THROW(tools_.ConvertDateTimeToInt({2028, 2, 29, 23, 59, 59}));
}

TEST_F(TimingToolsTest, InstanceIsTheNewestLiveObject) {
  EXPECT_EQ(TimingTools::Instance(), &tools_);
  {
    TimingTools newer(clock_);
    EXPECT_EQ(TimingTools::Instance(), &newer);
  }
  // Once the newer object is gone, Instance is null; it does not fall back to tools_.
  EXPECT_EQ(TimingTools::Instance(), nullptr);
}

}  // namespace
}  // namespace gomoku
