// The three daily counters across days, in a fixed zone (UTC+8, no DST).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "persistence/game_save.h"
#include "persistence/store_keys.h"

namespace gomoku {
namespace {

constexpr int64_t kJan1Utc = 1767225600;  // 2026-01-01 00:00 UTC

// Unix milliseconds of a local time in January 2026 at UTC+8.
int64_t LocalMillis(int day, int hour, int minute = 0, int second = 0) {
  // Taking off 8 hours turns local time into UTC: day 2 at 0:00 is 86400 - 28800 = 57600 seconds
  // after kJan1Utc, which is 16:00 UTC on 1 January.
  return (kJan1Utc + (day - 1) * 86400 + hour * 3600 + minute * 60 + second - 8 * 3600) * 1000;
}

// Each test gets a fresh in-memory store and a clock at 08:00 on 1 January. `store` and `clock`
// are declared before `save`, which is built from both.
class DailyCountersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied, since setenv may invalidate the pointer. An unset TZ stays nullopt, so TearDown can
    // tell it from an empty one.
    if (const char* tz = getenv("TZ")) old_tz_ = tz;
    // POSIX reverses the sign: "CST-8" is eight hours ahead of UTC. tzset makes the C library take
    // up the change.
    setenv("TZ", "CST-8", 1);
    tzset();
  }
  void TearDown() override {
    if (old_tz_)
      setenv("TZ", old_tz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  void SetCounters(int value) {
    save.m_nTodayPlayTime = value;
    save.rateNoticeCount = value;
    save.m_nTodayAfterRateShowRound = value;
  }
  std::vector<int> Counters() {
    return {save.m_nTodayPlayTime, save.rateNoticeCount, save.m_nTodayAfterRateShowRound};
  }
  std::string StoredDate() { return store->GetString(keys::kLastPlayTime, "(none)"); }

  std::shared_ptr<KvStore> store = KvStore::InMemory();
  ManualClock clock{LocalMillis(1, 8)};
  GameSave save{store, clock};

 private:
  std::optional<std::string> old_tz_;
};

TEST_F(DailyCountersTest, CountersLastTheWholeDayAndStartAgainEachNewDay) {
  struct Step {
    const char* what;
    int64_t now;
    int counters_before;
    int counters_after;
    const char* stored_date_after;
  };
  // The steps share one store, so their order matters: each starts from the date the one before
  // left. In the last, the stored midnight of the 9th is later than that of the 8th, so neither
  // counters nor date change.
  const Step steps[] = {
      {"first launch", LocalMillis(1, 8), 7, 0, "2026-01-01T00:00:00+08:00"},
      {"later the same day", LocalMillis(1, 23, 59, 59), 5, 5, "2026-01-01T00:00:00+08:00"},
      {"first start of the next day", LocalMillis(2, 0), 5, 0, "2026-01-02T00:00:00+08:00"},
      // Without storing the new midnight this start would clear the day's counts again.
      {"second start of that day", LocalMillis(2, 10), 3, 3, "2026-01-02T00:00:00+08:00"},
      {"forced re-login that day", LocalMillis(2, 22), 4, 4, "2026-01-02T00:00:00+08:00"},
      {"a week later", LocalMillis(9, 0, 0, 1), 6, 0, "2026-01-09T00:00:00+08:00"},
      {"clock set back a day", LocalMillis(8, 12), 2, 2, "2026-01-09T00:00:00+08:00"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    clock.SetUnixMillis(s.now);
    SetCounters(s.counters_before);
    save.CheckDailyCounters();
    // Parentheses give three copies of the value; braces would give the two elements 3 and the
    // value.
    EXPECT_EQ(Counters(), std::vector<int>(3, s.counters_after));
    EXPECT_EQ(StoredDate(), s.stored_date_after);
  }
}

TEST_F(DailyCountersTest, OnlyTheFirstLaunchClearsTheTotalOfRounds) {
  save.m_nTotalPlayRound = 12;
  save.CheckDailyCounters();
  EXPECT_EQ(save.m_nTotalPlayRound, 0);

  // A date is stored by now, so the new day on the 3rd leaves the total alone.
  save.m_nTotalPlayRound = 30;
  clock.SetUnixMillis(LocalMillis(3, 9));
  save.CheckDailyCounters();
  EXPECT_EQ(save.m_nTotalPlayRound, 30);
}

TEST_F(DailyCountersTest, ADateInAnotherOffsetIsComparedAsAnInstant) {
  // Midnight of 2 January at UTC+8, written in UTC: not before that midnight.
  store->SetString(keys::kLastPlayTime, "2026-01-01T16:00:00Z");
  clock.SetUnixMillis(LocalMillis(2, 9));
  SetCounters(4);
  save.CheckDailyCounters();
  EXPECT_EQ(Counters(), std::vector<int>(3, 4));
  EXPECT_EQ(StoredDate(), "2026-01-01T16:00:00Z");

  // One second earlier is 23:59:59 on 1 January at UTC+8, so the same clock time now counts as a
  // new day.
  store->SetString(keys::kLastPlayTime, "2026-01-01T15:59:59Z");
  save.CheckDailyCounters();
  EXPECT_EQ(Counters(), std::vector<int>(3, 0));
}

// The key exists in each case, so the total of rounds stays at 9 while the daily counters are
// cleared and a readable date is written. That date would hide the next case, so each case stores
// its bad value first.
TEST_F(DailyCountersTest, AnUnreadableDateStartsANewDayButIsNoFirstLaunch) {
  struct Case {
    const char* name;
    std::function<void()> store_bad_date;
  };
  const std::vector<Case> cases = {
      {"garbage text", [&] { store->SetString(keys::kLastPlayTime, "yesterday-ish"); }},
      {"an old device format",
       [&] { store->SetString(keys::kLastPlayTime, "2025/12/31 0:00:00"); }},
      {"empty text", [&] { store->SetString(keys::kLastPlayTime, ""); }},
      {"a number", [&] { store->SetInt(keys::kLastPlayTime, 20260101); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.store_bad_date();
    save.m_nTotalPlayRound = 9;
    SetCounters(5);
    save.CheckDailyCounters();
    EXPECT_EQ(Counters(), std::vector<int>(3, 0));
    EXPECT_EQ(save.m_nTotalPlayRound, 9);
    EXPECT_EQ(StoredDate(), "2026-01-01T00:00:00+08:00");
  }
}

}  // namespace
}  // namespace gomoku
