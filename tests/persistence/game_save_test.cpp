/*
 * Checks GameSave against an in-memory KvStore from both sides: a test either assigns a property
 * and looks at the raw key, or plants a raw value under a key and reads the property. That split
 * shows which rules act on reading, such as defaults and clamping, and which on writing, such as
 * counting upgrades or raising events. The fixture tests share a store, a clock and a GameSave
 * built on both, and several tables empty the store between rows because values would carry over.
 * The last two tests change process-wide state, the PlayerPrefs store and the reported version,
 * and reset it at their end.
 */
#include "persistence/game_save.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "persistence/player_prefs.h"
#include "persistence/store_keys.h"

namespace gomoku {
namespace {

// The AI worker reads these while the frame thread writes them.
static_assert(std::is_same_v<decltype(GameSave::g_bIsPlayerExit), std::atomic<bool>>);
static_assert(std::is_same_v<decltype(GameSave::AILevel0Mistak), std::atomic<int>>);
static_assert(std::is_same_v<decltype(GameSave::AILevel1Mistak), std::atomic<int>>);

// GoogleTest builds a new fixture object for each test, so no test sees what another one stored.
// Members are constructed in the order written, so store and clock must stay above save, which
// takes both.
class GameSaveTest : public ::testing::Test {
 protected:
  std::shared_ptr<KvStore> store = KvStore::InMemory();
  ManualClock clock;
  GameSave save{store, clock};
};

// ---- Settings ----

TEST_F(GameSaveTest, FreshInstallReadsTheDefaultsAndOnlyMakeSureCreatesItsKey) {
  // The property is held by reference, so Get() runs on the fixture's own save. creates_key says
  // whether that read is expected to leave a key behind.
  struct Case {
    const char* name;
    StoredProperty<int>& property;
    std::string_view key;
    int expected;
    bool creates_key;
  };
  const std::vector<Case> cases = {
      {"ISMakeSure", save.ISMakeSure, keys::kMakeSure, 1, true},
      {"ISShowForbid", save.ISShowForbid, keys::kShowForbid, 1, false},
      {"ISShowStep", save.ISShowStep, keys::kShowStep, 0, false},
      {"ISForbid", save.ISForbid, keys::kForbid, 0, false},
      {"ISBGMMusic", save.ISBGMMusic, keys::kBgmMusic, 1, false},
      {"ISEffSound", save.ISEffSound, keys::kEffectSound, 1, false},
      {"m_nIntegral", save.m_nIntegral, keys::kNetScore, 0, false},
      {"myMoveBack", save.myMoveBack, keys::kMoveBackCount, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.property.Get(), c.expected);
    // Must come after the read above: reading ISMakeSure is what creates its key, while the other
    // defaults are answered without writing.
    EXPECT_EQ(store->HasKey(c.key), c.creates_key);
    if (c.creates_key) {
      // No default in the table is -1, so a missing key cannot pass for a stored one.
      EXPECT_EQ(store->GetInt(c.key, -1), c.expected);
    }
  }
  EXPECT_EQ(save.strMyNick.Get(), "");
}

TEST_F(GameSaveTest, MakeSureKeepsAStoredZero) {
  save.ISMakeSure = 0;
  // A read that fills in the missing key has to tell a stored 0 from no key at all; otherwise this
  // 0 would turn back into the default 1.
  EXPECT_EQ(save.ISMakeSure, 0);
}

TEST_F(GameSaveTest, ForbidRuleReadsOnlyAtTheTwoHighestAiLevels) {
  int level = 0;
  // The lambda captures level by reference, so changing the variable is enough to change what the
  // next read of ISForbid sees.
  save.SetAILevelSource([&] { return level; });
  struct Case {
    bool stored;
    int level;
    int expected;
  };
  for (const Case& c : {Case{false, 0, 0}, Case{false, 3, 0}, Case{false, 4, 0}, Case{true, 0, 0},
                        Case{true, 1, 0}, Case{true, 2, 0}, Case{true, 3, 1}, Case{true, 4, 1}}) {
    SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", level " << c.level);
    // Makes stored == false mean an absent key, whatever the order of the rows.
    store->DeleteKey(keys::kForbid);
    if (c.stored) save.ISForbid = 1;
    level = c.level;
    // With 1 stored, levels 0 to 2 read 0 and levels 3 and 4 read 1. With no key even level 4
    // reads 0, so the level can hide the stored choice but not make one.
    EXPECT_EQ(save.ISForbid, c.expected);
  }
  // Reading at a low level leaves the stored choice alone.
  level = 1;
  EXPECT_EQ(save.ISForbid, 0);
  EXPECT_EQ(store->GetInt(keys::kForbid), 1);
}

TEST_F(GameSaveTest, ScoresNeverStoreANegativeValue) {
  struct Case {
    int written;
    int stored;
  };
  for (StoredProperty<int>* score : {&save.m_nIntegral, &save.m_nExperience}) {
    for (const Case c :
         {Case{-5, 0}, Case{std::numeric_limits<int>::min(), 0}, Case{0, 0}, Case{7, 7}}) {
      SCOPED_TRACE(c.written);
      *score = c.written;
      EXPECT_EQ(score->Get(), c.stored);
    }
    *score = 3;
    *score -= 10;
    // 3 - 10 is -7, which ends up as 0: compound assignment goes through the same floor as plain
    // assignment.
    EXPECT_EQ(score->Get(), 0);
  }
  // The raw keys are checked too, because a property that clamped only on reading would pass the
  // checks above with -7 still in the store.
  EXPECT_EQ(store->GetInt(keys::kNetScore, -1), 0);
  EXPECT_EQ(store->GetInt(keys::kLocalScore, -1), 0);
}

TEST_F(GameSaveTest, NetTotalCountRaisesItsEventAfterTheWrite) {
  std::vector<int> seen;
  // The handler reads the property back, so seen shows what was stored at the moment of the event.
  // Were it raised before the write, the second entry would be 4 instead of 5.
  save.NetGameTotalRoundChanged.Subscribe([&] { seen.push_back(save.m_nNetGameTotalCount); });
  save.m_nNetGameTotalCount = 4;
  ++save.m_nNetGameTotalCount;
  save.m_nNetGameWinCount = 2;  // another counter raises nothing
  EXPECT_EQ(seen, (std::vector<int>{4, 5}));
}

TEST_F(GameSaveTest, AWrongTypeUnderAKeyReadsAsTheDefault) {
  store->SetString(keys::kBgmMusic, "on");
  store->SetInt(keys::kMyNick, 12);
  // A float is not converted, even one with a whole value: 10.0 under this key reads as 0, not 10.
  store->SetFloat(keys::kSimulateGold, 10.0f);
  EXPECT_EQ(save.ISBGMMusic, 1);
  EXPECT_EQ(save.strMyNick.Get(), "");
  EXPECT_EQ(save.simulateGold, 0);
}

// ---- Gold ----

TEST_F(GameSaveTest, GoldRisesCountAsEarningsAndBothStayWithinTheCap) {
  // Held in 64 bits so that kCap plus the largest int, in the last row, is computed without
  // overflowing an int.
  constexpr int64_t kCap = GameSave::kGoldCap;
  struct Case {
    int gold_before;
    int earned_before;
    int64_t written;
    int gold_after;
    int earned_after;
  };
  // Earnings grow by the rise in the balance: 100 to 150 adds 50, while 150 to 120 adds nothing
  // and takes nothing away. From 1,000,000,000 to 1,800,000,000 the rise of 800,000,000 would
  // bring earnings of 1,500,000,000 to 2,300,000,000, so they stop at the cap although the balance
  // is still below it.
  for (const Case& c : {
           Case{100, 100, 150, 150, 150},
           Case{150, 150, 120, 120, 150},
           Case{0, 0, 2'100'000'000, GameSave::kGoldCap, GameSave::kGoldCap},
           // Only what lands in the capped balance counts as earned.
           Case{1'900'000'000, 1'900'000'000, 2'100'000'000, GameSave::kGoldCap,
                GameSave::kGoldCap},
           Case{1'000'000'000, 1'500'000'000, 1'800'000'000, 1'800'000'000, GameSave::kGoldCap},
           Case{10, 10, -30, 0, 10},
           Case{5, 5, std::numeric_limits<int64_t>::max(), GameSave::kGoldCap, GameSave::kGoldCap},
           Case{5, 5, kCap + std::numeric_limits<int>::max(), GameSave::kGoldCap,
                GameSave::kGoldCap},
       }) {
    SCOPED_TRACE(::testing::Message() << c.gold_before << " -> " << c.written);
    // Both start values go straight into the store, since assigning simulateGold would itself
    // change the earnings the row is meant to begin with.
    store->SetInt(keys::kSimulateGold, c.gold_before);
    store->SetInt(keys::kSimulateAllGetGold, c.earned_before);
    save.simulateGold = c.written;
    EXPECT_EQ(save.simulateGold, c.gold_after);
    EXPECT_EQ(save.simulateAllGetGold, c.earned_after);
  }
}

TEST_F(GameSaveTest, GoldArithmeticIsDoneInSixtyFourBits) {
  save.simulateGold = 1'999'999'000;
  // The sum is 4,147,482,647, more than an int can hold, so it has to be formed in 64 bits before
  // the cap is applied.
  save.simulateGold += std::numeric_limits<int>::max();
  EXPECT_EQ(save.simulateGold, GameSave::kGoldCap);
  save.simulateGold -= 500;
  EXPECT_EQ(save.simulateGold, GameSave::kGoldCap - 500);
  // Spending the 500 lowered the balance only; the total earned does not go down with it.
  EXPECT_EQ(save.simulateAllGetGold, GameSave::kGoldCap);
}

TEST_F(GameSaveTest, EarningsAreClampedToTheCap) {
  for (const auto& [written, stored] : std::vector<std::pair<int64_t, int>>{
           {3'000'000'000, GameSave::kGoldCap}, {-1, 0}, {42, 42}}) {
    // 3,000,000,000 does not fit in an int, so the value must still be 64 bits wide when it
    // reaches the clamp; narrowed earlier, it would not arrive as a number above the cap.
    save.simulateAllGetGold = written;
    EXPECT_EQ(save.simulateAllGetGold, stored) << written;
  }
}

TEST_F(GameSaveTest, TamperedGoldReadsWithinTheCapAndEarningsCountFromThere) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int stored_gold;
    int stored_earned;
    int reads_gold;
    int reads_earned;
    int64_t written;  // then written to the balance
    int gold_after;
    int earned_after;
  };
  // The rise is measured from the clamped balance, not the stored one. In the first row -500 reads
  // as 0, so writing 100 adds 100 rather than 600, and the earnings go from 10 to 110.
  for (const Case& c : {
           Case{-500, 10, 0, 10, 100, 100, 110},
           // Far below what a 32-bit difference from the cap can hold.
           Case{-147'483'649, 0, 0, 0, GameSave::kGoldCap, GameSave::kGoldCap, GameSave::kGoldCap},
           Case{kMin, kMin, 0, 0, 2'000, 2'000, 2'000},
           Case{kMax, kMax, GameSave::kGoldCap, GameSave::kGoldCap, 5, 5, GameSave::kGoldCap},
           Case{kMin, 7, 0, 7, -1, 0, 7},
       }) {
    SCOPED_TRACE(::testing::Message() << c.stored_gold << " -> " << c.written);
    store->SetInt(keys::kSimulateGold, c.stored_gold);
    store->SetInt(keys::kSimulateAllGetGold, c.stored_earned);
    EXPECT_EQ(save.simulateGold, c.reads_gold);
    EXPECT_EQ(save.simulateAllGetGold, c.reads_earned);
    save.simulateGold = c.written;
    EXPECT_EQ(save.simulateGold, c.gold_after);
    EXPECT_EQ(save.simulateAllGetGold, c.earned_after);
    // Read from the raw key to show that the write replaced the out-of-range number, and that it
    // is not merely hidden on reading.
    EXPECT_EQ(store->GetInt(keys::kSimulateGold, -1), c.gold_after);
  }
  // Arithmetic on a tampered balance starts from the clamped value.
  store->SetInt(keys::kSimulateGold, kMin);
  save.simulateGold += 300;
  EXPECT_EQ(save.simulateGold, 300);
}

TEST_F(GameSaveTest, GoldWritesRefreshTheDisplaysAndEarningsTheAchievementsWithNewValues) {
  std::vector<int> displays, achievements;
  const Event::Token page =
      save.RefreshGoldDisplays.Subscribe([&] { displays.push_back(save.simulateGold); });
  save.ReevaluateAchievements.Subscribe([&] { achievements.push_back(save.simulateAllGetGold); });

  save.simulateGold = 100;                     // a rise: earnings first, then the balance
  save.simulateGold = 40;                      // a fall: earnings untouched
  save.RefreshGoldDisplays.Unsubscribe(page);  // the page closed
  save.simulateGold = 60;

  // The rise from 40 to 60 adds 20 to earnings of 100, hence the 120. displays ends at 40 because
  // its handler was gone by then, and achievements has no entry for the fall to 40 because
  // earnings were not written.
  EXPECT_EQ(displays, (std::vector<int>{100, 40}));
  EXPECT_EQ(achievements, (std::vector<int>{100, 120}));
}

// ---- Parlour ----

TEST_F(GameSaveTest, TableAndChairLevelsStartByIndexAndAreRaisedByOne) {
  using Get = int (GameSave::*)(int);
  using Set = void (GameSave::*)(int);
  for (const auto& [get, set, prefix] :
       {std::tuple<Get, Set, std::string_view>{&GameSave::getSimulateTableLevel,
                                               &GameSave::setSimulateTableLevel,
                                               keys::kSimulateTablePrefix},
        std::tuple<Get, Set, std::string_view>{&GameSave::getSimulateChairLevel,
                                               &GameSave::setSimulateChairLevel,
                                               keys::kSimulateChairPrefix}}) {
    SCOPED_TRACE(prefix);
    // Both passes feed the same two counters, which are checked below as absolute numbers, so the
    // second pass needs them back at 0.
    store->DeleteAll();
    for (int n = 0; n < 6; ++n) EXPECT_EQ((save.*get)(n), n < 2 ? 1 : 0) << n;

    (save.*set)(3);
    // The setter takes an index, not a level: item 3 went from 0 to 1, which counts as one upgrade
    // and no top-level item.
    EXPECT_EQ(store->GetInt(std::string(prefix) + "3", -1), 1);
    EXPECT_EQ(save.simulateTodayLevelUp, 1);
    EXPECT_EQ(save.simulateMaxLevelItemCount, 0);

    // Puts item 2 one step below the top, so a single raise to 9 counts both as the day's second
    // upgrade and as the first top-level item.
    store->SetInt(std::string(prefix) + "2", 8);
    (save.*set)(2);
    EXPECT_EQ((save.*get)(2), 9);
    EXPECT_EQ(save.simulateTodayLevelUp, 2);
    EXPECT_EQ(save.simulateMaxLevelItemCount, 1);

    save.g_bIsHighLevel = true;
    EXPECT_EQ((save.*get)(5), 6) << "a missing level of a high-grade account";
    // The 6 is supplied at read time for a missing level and is not stored.
    EXPECT_FALSE(store->HasKey(std::string(prefix) + "5"));
    // The next pass must begin with an ordinary account, where indexes 2 to 5 read 0.
    save.g_bIsHighLevel = false;
  }
}

TEST_F(GameSaveTest, ItemWritesCountUpgradesAndTopLevels) {
  struct Case {
    const char* name;
    StoredProperty<int>& item;
    int default_low;
  };
  const std::vector<Case> items = {{"plant", save.simulatePlantLevel, 1},
                                   {"snacks", save.simulateSnacksLevel, 0},
                                   {"reception", save.simulateReceptionLevel, 1},
                                   {"floor", save.simulateFloorLevel, 1}};
  for (const Case& c : items) {
    SCOPED_TRACE(c.name);
    // Emptying the store also returns the upgrade and top-level counters to 0, so each item starts
    // its own count.
    store->DeleteAll();
    EXPECT_EQ(c.item.Get(), c.default_low);
    save.g_bIsHighLevel = true;
    EXPECT_EQ(c.item.Get(), GameSave::kHighLevelItemLevel);
    save.g_bIsHighLevel = false;

    // Going to 5 and then to 9 makes two upgrades, one for each write and not one for each level
    // gained. Only the 9 counts as a top-level item.
    c.item = 5;
    EXPECT_EQ(c.item.Get(), 5);
    EXPECT_EQ(save.simulateTodayLevelUp, 1);
    EXPECT_EQ(save.simulateMaxLevelItemCount, 0);
    c.item = 9;
    EXPECT_EQ(save.simulateTodayLevelUp, 2);
    EXPECT_EQ(save.simulateMaxLevelItemCount, 1);
  }
}

TEST_F(GameSaveTest, StaffOfAHighGradeAccountAreRaisedToTheTopOnce) {
  struct Case {
    const char* name;
    StoredProperty<int>& staff;
    int default_level;
  };
  const std::vector<Case> staff = {{"casher", save.simulateCasherLevel, 1},
                                   {"servicer", save.simulateServicerLevel, 0},
                                   {"cleaner", save.simulateCleanerLevel, 0},
                                   {"saler", save.simulateSalerLevel, 0}};
  for (const Case& c : staff) EXPECT_EQ(c.staff.Get(), c.default_level) << c.name;
  EXPECT_EQ(save.simulateTodayLevelUp, 0) << "ordinary reads write nothing";

  save.g_bIsHighLevel = true;
  // These reads also write: each one stores 9 for its staff member and so adds one upgrade and one
  // top-level item, four of each in all.
  for (const Case& c : staff) EXPECT_EQ(c.staff.Get(), 9) << c.name;
  EXPECT_EQ(save.simulateMaxLevelItemCount, 4);
  EXPECT_EQ(save.simulateTodayLevelUp, 4);
  for (const Case& c : staff) EXPECT_EQ(c.staff.Get(), 9) << c.name;
  EXPECT_EQ(save.simulateMaxLevelItemCount, 4) << "a staff member at 9 is counted once";
  save.g_bIsHighLevel = false;
  // With the flag off the casher would read its default of 1 had the 9 not been stored.
  EXPECT_EQ(save.simulateCasherLevel, 9);
}

TEST_F(GameSaveTest, LevelsAndIndexesReadFromTheStoreStayInTheirRange) {
  struct Case {
    std::string key;
    bool stored;
    int value;
    std::function<int()> read;
    int expected;
  };
  const std::string table0 = std::string(keys::kSimulateTablePrefix) + "0";
  // For the first head, -1 and a missing key both read as kNoHead, whereas any other value is
  // brought into range: -9 becomes 0 and 5 becomes 2.
  const std::vector<Case> cases = {
      {std::string(keys::kSimulatePlantLevel), true, 42,
       [&] { return save.simulatePlantLevel.Get(); }, 9},
      {std::string(keys::kSimulatePlantLevel), true, -3,
       [&] { return save.simulatePlantLevel.Get(); }, 0},
      {std::string(keys::kSimulateSalerLevel), true, 10,
       [&] { return save.simulateSalerLevel.Get(); }, 9},
      {table0, true, 100, [&] { return save.getSimulateTableLevel(0); }, 9},
      {table0, true, -1, [&] { return save.getSimulateTableLevel(0); }, 0},
      {std::string(keys::kUseBoard), false, 0, [&] { return save.UsedBoardStyle(); }, 0},
      {std::string(keys::kUseBoard), true, 2, [&] { return save.UsedBoardStyle(); }, 2},
      {std::string(keys::kUseBoard), true, 7, [&] { return save.UsedBoardStyle(); }, 3},
      {std::string(keys::kUseBoard), true, -2, [&] { return save.UsedBoardStyle(); }, 0},
      {std::string(keys::kFirstHead), false, 0, [&] { return save.FirstHeadIndex(); },
       GameSave::kNoHead},
      {std::string(keys::kFirstHead), true, -1, [&] { return save.FirstHeadIndex(); },
       GameSave::kNoHead},
      {std::string(keys::kFirstHead), true, 1, [&] { return save.FirstHeadIndex(); }, 1},
      {std::string(keys::kFirstHead), true, 5, [&] { return save.FirstHeadIndex(); }, 2},
      {std::string(keys::kFirstHead), true, -9, [&] { return save.FirstHeadIndex(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << " = " << c.value);
    store->DeleteAll();
    // Without the purchases UsedBoardStyle() would fall back to 0 and hide the clamp from 7 to 3.
    // Board 0 is left out because it is that fallback.
    for (int n = 1; n < GameSave::kBoardStyleCount; ++n)  // every board bought
      store->SetInt(std::string(keys::kBuyBoardPrefix) + std::to_string(n), 1);
    if (c.stored) store->SetInt(c.key, c.value);
    EXPECT_EQ(c.read(), c.expected);
  }
}

TEST_F(GameSaveTest, ABoardInUseThatWasNeverBoughtIsTheFirstBoard) {
  store->SetInt(std::string(keys::kUseBoard), 2);
  EXPECT_EQ(save.UsedBoardStyle(), 0);
  store->SetInt(std::string(keys::kBuyBoardPrefix) + "2", 1);
  // The purchase is looked up at each read and the fallback leaves the stored 2 in place, so
  // buying the board later brings it into use without another write.
  EXPECT_EQ(save.UsedBoardStyle(), 2);
}

// ---- Per-index values ----

TEST_F(GameSaveTest, AiResultCountersAreKeptPerLevel) {
  save.setVSAiWinCount(3);
  save.setVSAiWinCount(3);
  save.setVSAiPlayCount(3);
  save.setVSAiPlayCount(0);
  // The key is spelled out in full to pin the stored format; a change in it would leave counters
  // already saved unread.
  EXPECT_EQ(store->GetInt("qx_wzq_vs_ai_win_3"), 2);
  EXPECT_EQ(save.getVSAiWinCount(3), 2);
  EXPECT_EQ(save.getVSAiWinCount(0), 0);
  EXPECT_EQ(save.getVSAiPlayCount(3), 1);
  EXPECT_EQ(save.getVSAiPlayCount(0), 1);

  // A counter at the largest int stays there, as adding one would overflow.
  store->SetInt("qx_wzq_vs_ai_count_4", std::numeric_limits<int>::max());
  save.setVSAiPlayCount(4);
  EXPECT_EQ(save.getVSAiPlayCount(4), std::numeric_limits<int>::max());
}

TEST_F(GameSaveTest, PlatformSaveIdStoresUnlessReadingAndReturnsTheStoredText) {
  EXPECT_EQ(save.getPlatformSaveID("acc", "", true), "");
  EXPECT_FALSE(store->HasKey("qx_wzq_save_platform_idacc"));
  EXPECT_EQ(save.getPlatformSaveID("acc", "id-1", false), "id-1");
  EXPECT_EQ(save.getPlatformSaveID("acc", "ignored", true), "id-1");
  EXPECT_EQ(store->GetString("qx_wzq_save_platform_idacc"), "id-1");
}

// ---- Rating prompt ----

TEST_F(GameSaveTest, RatingIsAllowedOnlyWhenEveryConditionHolds) {
  struct Case {
    const char* name;
    // Applied after the loop has made all conditions hold, so a false result can be put down to
    // this one change.
    std::function<void()> change;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"all conditions hold", [] {}, true},
      {"already rated", [&] { store->SetInt(keys::kRate, 1); }, false},
      {"prompts switched off", [&] { save.QXIrate = 0; }, false},
      {"played too briefly today", [&] { save.m_nTodayPlayTime = 179; }, false},
      {"brief play is fine for variant 3",
       [&] {
         save.m_nTodayPlayTime = 0;
         save.QXIType = 3;
       },
       true},
      {"daily notices used up", [&] { save.rateNoticeCount = 2; }, false},
      {"too few rounds since the last notice", [&] { save.m_nTodayAfterRateShowRound = 1; }, false},
      {"the ads facade says no", [&] { save.SetRatingCheck([] { return false; }); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->DeleteAll();
    save.QXIrate = 1;
    save.QXIType = 1;
    // A check installed by a row is held by save, not by the store, so DeleteAll() does not remove
    // it. Having no check does not block the prompt, as the first row shows.
    save.SetRatingCheck(nullptr);
    // Play time, notices and rounds all start right at the edge of what is allowed, so one step
    // the wrong way, such as one round instead of two, is enough to refuse the prompt.
    save.m_nTodayPlayTime = GameSave::kRateTimeLimitSeconds;
    save.rateNoticeCount = GameSave::kRateCountLimit - 1;
    save.m_nTodayAfterRateShowRound = 2;
    c.change();
    EXPECT_EQ(save.IsCanRate(), c.expected);
  }
}

// ---- The shared instance ----

TEST(GameSaveInstance, WorksOnTheStoreThatPlayerPrefsUsesAtEachCall) {
  auto first = KvStore::InMemory();
  auto second = KvStore::InMemory();
  PlayerPrefs::Use(first);
  GameSave::Instance().ISBGMMusic = 0;
  PlayerPrefs::Use(second);
  // The 0 written a moment ago is in the first store, so reading the default 1 shows that the
  // shared instance did not hold on to the store it met first.
  EXPECT_EQ(GameSave::Instance().ISBGMMusic, 1);
  EXPECT_EQ(first->GetInt(keys::kBgmMusic, -1), 0);
  EXPECT_EQ(&GameSave::Instance(), &GameSave::Instance());
  EXPECT_EQ(GameSave::Instance().QXVersion, GameSave::AppVersion());
  PlayerPrefs::Use(nullptr);
}

TEST(GameSaveVersion, ADeploymentMayReportAnotherVersion) {
  // Copied into a string, so the comparison at the end does not depend on the returned pointer
  // staying valid through the calls in between.
  const std::string built = GameSave::AppVersion();
  ManualClock clock;
  GameSave::SetAppVersion("2.5.0");
  GameSave save(KvStore::InMemory(), clock);
  EXPECT_STREQ(GameSave::AppVersion(), "2.5.0");
  EXPECT_EQ(save.QXVersion, "2.5.0");
  // Undoes the override, which applies to the whole process, so that later tests see the version
  // this one began with.
  GameSave::SetAppVersion("");
  EXPECT_EQ(GameSave::AppVersion(), built);
}

}  // namespace
}  // namespace gomoku
