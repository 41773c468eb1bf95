/*
 * Checks how a chosen level becomes a match set-up and how a score becomes a rank. The level tests
 * build a page over saved settings held in an in-memory store, then read the page name and set-up
 * that ChooseLevel returns. Applying that set-up to GameData is a separate step.
 */
#include "match/level_choose.h"

#include <gtest/gtest.h>

#include "platform/kv_store.h"

namespace gomoku {
namespace {

struct LevelChooser : ::testing::Test {
  ManualClock clock;
  std::shared_ptr<KvStore> store = KvStore::InMemory();
  GameSave save{store, clock};
  GameData data;
};

TEST_F(LevelChooser, LevelButtonSetsUpAnAiMatch) {
  LevelChooseLogic page(save, true);
  ASSERT_FALSE(page.LocksShown());  // QXIType is 1
  const auto choice = page.ChooseLevel(3);
  EXPECT_EQ(choice.page, "GamePage");
  // The match screen takes the set-up into the match's state as it opens.
  data.Apply(choice.setup);
  EXPECT_EQ(data.nGameMode, kModeAI);
  EXPECT_EQ(data.m_nGameState, kStatePlayingAI);
  EXPECT_EQ(data.m_nLastState, kStatePlayingAI);
  EXPECT_EQ(data.m_nAILevel, 3);
  // Level 9 is above the top level, so the set-up carries 4.
  data.Apply(page.ChooseLevel(9).setup);
  EXPECT_EQ(data.m_nAILevel, 4);
}

TEST_F(LevelChooser, LocksSendUpperLevelsToTheRatingPage) {
  struct Case {
    bool ads;
    int type, rated;
    const char* version;
    bool locked;
  };
  // Locks need all four conditions at once; each later row breaks one of them: ads, type, rating
  // or a version differing from AppVersion().
  for (const Case c : {Case{true, 3, 0, "0.0.0-remote", true}, Case{false, 3, 0, "x", false},
                       Case{true, 1, 0, "x", false}, Case{true, 3, 1, "x", false},
                       Case{true, 3, 0, GameSave::AppVersion(), false}}) {
    save.QXIType = c.type;
    store->SetInt("qx_wzq_rate", c.rated);
    save.QXVersion = c.version;
    LevelChooseLogic page(save, c.ads);
    EXPECT_EQ(page.LocksShown(), c.locked);
    if (!c.locked) continue;
    EXPECT_EQ(page.ChooseLevel(1).page, "GamePage");
    const auto choice = page.ChooseLevel(2);
    EXPECT_EQ(choice.page, "RatePage");
    EXPECT_EQ(choice.notice, 2);
    // Unlocking acts on the page already open, so level 4 now starts a match.
    page.unlockSelect();
    EXPECT_EQ(page.ChooseLevel(4).page, "GamePage");
  }
}

}  // namespace
}  // namespace gomoku

namespace gomoku {
namespace {

// A threshold is inclusive: 19 gives rank 0 and 20 gives 1. Negative scores stay at 0, and 6000
// upwards at 21.
TEST(NetRank, ThresholdsCountFromTheScoreTheyName) {
  struct Case {
    int score, rank;
  } cases[] = {{-5, 0},  {0, 0},     {19, 0},    {20, 1},    {21, 1},
               {180, 4}, {5999, 20}, {6000, 21}, {99999, 21}};
  for (const Case& c : cases) EXPECT_EQ(GameData::NetRankIndex(c.score), c.rank) << c.score;
}

}  // namespace
}  // namespace gomoku
