// The scoring rules of a finished match: the two rank ladders, experience
// against the AI (a forbidden move scored for the side that made it), the
// result lines, the challenge progress keys, the friend-room lines and the
// rating and interstitial counters.
#include "match/result_rules.h"

#include <gtest/gtest.h>

#include "persistence/store_keys.h"
#include "platform/kv_store.h"

namespace gomoku {
namespace {

// Calls the scoring functions directly, with no panel or scene. The ranks, result lines and
// friend-room texts depend only on their arguments and are checked by value, mostly in tables. The
// functions that change the save or the store use this fixture, whose in-memory store and manual
// clock must be declared before the save built from them. In those tests each call starts from
// what the previous one left, so the order of steps and rows matters.
struct ResultRules : ::testing::Test {
  ManualClock clock;
  std::shared_ptr<KvStore> store = KvStore::InMemory();
  GameSave save{store, clock};
};

TEST(RankLadders, TheHighestThresholdAtOrBelowTheValueNamesTheRank) {
  struct Case {
    int value;
    const char* experience;
    const char* online;
  };
  // The values sit in pairs on either side of a threshold: 19 and 20 for the online ladder, 29 and
  // 30 for experience, 1299 and 1300 for online again. A value below zero still gets the lowest
  // rank, and one far past the last threshold keeps the highest.
  for (const Case& c :
       {Case{-50, "白丁", "十级"}, Case{0, "白丁", "十级"}, Case{19, "白丁", "十级"},
        Case{20, "白丁", "九级"}, Case{29, "白丁", "九级"}, Case{30, "草民", "九级"},
        Case{1299, "若愚", "一级"}, Case{1300, "若愚", "一段"}, Case{5999, "通幽", "宗师"},
        Case{6000, "坐照", "棋圣"}, Case{14999, "棋王", "棋圣"}, Case{15000, "棋圣", "棋圣"},
        Case{2'000'000'000, "棋圣", "棋圣"}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ExperienceTitle(c.value), c.experience);
    EXPECT_EQ(NetTitle(c.value), c.online);
  }
}

TEST(AgainstTheAi, AForbiddenMoveIsScoredForTheSideThatMadeIt) {
  struct Case {
    int type;
    bool playerFirst;
    int level;
    bool won;
    int change;
  };
  // A decided match moves the experience by 5 times the level plus one: 5 at level 0, 15 at level
  // 2, 25 at level 4. A draw gives 0 and is not a win.
  for (const Case& c :
       {Case{kResultWin, true, 0, true, 5}, Case{kResultWin, false, 4, true, 25},
        Case{kResultLoss, true, 2, false, -15}, Case{kResultDraw, true, 3, false, 0},
        // The player had Black and lost by a forbidden move.
        Case{kResultForbidden, true, 3, false, -20},
        // The AI had Black and lost by one.
        Case{kResultForbidden, false, 4, true, 25}}) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << ", first " << c.playerFirst);
    EXPECT_EQ(PlayerWonAgainstAi(c.type, c.playerFirst), c.won);
    EXPECT_EQ(AiExperienceChange(c.type, c.level, c.playerFirst), c.change);
  }
}

TEST_F(ResultRules, ScoringAMatchCountsItAndKeepsTheExperienceAtOrAboveZero) {
  save.m_nExperience = 3;
  AiScore score = ScoreAgainstAi(save, kResultLoss, 0, true);
  // The reported change is the full -5, although the experience could only fall from 3 to 0.
  EXPECT_EQ(score.change, -5);
  EXPECT_EQ(score.experience, 0);
  EXPECT_EQ(save.m_nExperience, 0);
  EXPECT_EQ(save.getVSAiPlayCount(0), 1);
  EXPECT_EQ(save.getVSAiWinCount(0), 0);

  // The computer had Black here, so its forbidden move gives the player 20. The same result with
  // the player as Black takes the 20 away again and adds no win.
  score = ScoreAgainstAi(save, kResultForbidden, 3, false);
  EXPECT_EQ(score.experience, 20);
  EXPECT_EQ(save.getVSAiWinCount(3), 1);
  score = ScoreAgainstAi(save, kResultForbidden, 3, true);
  EXPECT_EQ(score.experience, 0);
  EXPECT_EQ(save.getVSAiWinCount(3), 1);
  EXPECT_EQ(save.getVSAiPlayCount(3), 2);
  ScoreAgainstAi(save, kResultDraw, 1, true);
  EXPECT_EQ(save.getVSAiPlayCount(1), 1);
  EXPECT_EQ(save.getVSAiWinCount(1), 0);
}

TEST(ResultLines, TextSoundAndPictureByModeResultAndColour) {
  struct Case {
    int mode, type;
    bool first;
    const char* text;
    int sound;
    bool loss, hidden;
  };
  // With two players on one device the type describes Black's result, and the colour flag does not
  // alter the line. In the other modes it describes the player's own result, so the text names the
  // player's colour, except that a forbidden move reads as White's win. Sound 3 goes with the loss
  // picture, and only the draw against the AI hides the picture.
  for (const Case& c : {
           Case{kModeTwoPlayers, kResultWin, true, "黑棋胜", 2, false, false},
           Case{kModeTwoPlayers, kResultLoss, true, "白棋胜", 2, false, false},
           Case{kModeTwoPlayers, kResultForbidden, false, "白棋胜", 2, false, false},
           Case{kModeTwoPlayers, kResultDraw, true, "和棋", 4, false, false},
           Case{kModeAI, kResultWin, true, "黑棋胜", 2, false, false},
           Case{kModeAI, kResultWin, false, "白棋胜", 2, false, false},
           Case{kModeOnlineRandom, kResultLoss, true, "黑棋负", 3, true, false},
           Case{kModeFriendRoom, kResultLoss, false, "白棋负", 3, true, false},
           Case{kModeAI, kResultDraw, false, "和棋", 4, false, true},
           Case{kModeAI, kResultForbidden, false, "白棋胜", 2, false, false},
           Case{kModeAI, kResultForbidden, true, "白棋胜", 3, true, false},
       }) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", type " << c.type);
    const ResultLine line = ResultLineFor(c.mode, c.type, c.first);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.sound, c.sound);
    EXPECT_EQ(line.lossPicture, c.loss);
    EXPECT_EQ(line.hidePicture, c.hidden);
  }
}

TEST_F(ResultRules, AWonStageIsMarkedAndRaisesTheHighestOnlyBeyondIt) {
  // Levels count from 0 and go into the key unchanged; stages count from 1 and are stored one
  // lower, so stage 5 becomes 4.
  EXPECT_EQ(StagePassKey(2, 5), "qx_wzq_cj_2_4_pass");
  struct Case {
    int level, stage;
    int highest_level, highest_stage;
  };
  // Played in order; each row is the highest level and stage after it.
  for (const Case& c : {Case{0, 3, 0, 3}, Case{0, 2, 0, 3}, Case{0, 7, 0, 7}, Case{1, 1, 1, 1},
                        Case{0, 9, 1, 1}, Case{1, 4, 1, 4}, Case{3, 2, 3, 2}, Case{2, 8, 3, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.level << "/" << c.stage);
    RecordStagePassed(*store, c.level, c.stage);
    // The pass mark is written even when the highest pair stays as it was.
    EXPECT_EQ(store->GetInt(StagePassKey(c.level, c.stage), 0), 1);
    EXPECT_EQ(store->GetInt(keys::kChallengeHighestLevel, -1), c.highest_level);
    EXPECT_EQ(store->GetInt(keys::kChallengeHighestStage, -1), c.highest_stage);
  }
}

TEST(FriendRoomLines, SeriesCountdownAndScore) {
  // The unfinished part is the total minus the rounds played, 3 - 2 = 1, and is left out when
  // nothing remains.
  EXPECT_EQ(SeriesLine(3, 2, 1, 1), "共3局,胜1局，负1局，未完成1局");
  EXPECT_EQ(SeriesLine(3, 3, 2, 1), "共3局,胜2局，负1局");
  EXPECT_EQ(CountdownLine(5, 1, 3), "5s后开始下一局(1/3)");
  EXPECT_EQ(SeriesScore(2, 0), "2:0");
}

TEST_F(ResultRules, RatingCountersAfterEachMatch) {
  // A prompt is due: the day's play time is long enough and two matches passed.
  save.m_nTodayPlayTime = GameSave::kRateTimeLimitSeconds;
  save.m_nTodayAfterRateShowRound = 2;
  EXPECT_FALSE(CountForRating(save, kResultLoss, 2));  // only a win prompts
  EXPECT_EQ(save.m_nTodayAfterRateShowRound, 3);
  EXPECT_TRUE(CountForRating(save, kResultWin, 2));
  EXPECT_EQ(save.m_nTodayAfterRateShowRound, 0);
  EXPECT_EQ(save.rateNoticeCount, 1);
  // Not yet due again: the matches since the prompt count up.
  EXPECT_FALSE(CountForRating(save, kResultWin, 2));
  EXPECT_FALSE(CountForRating(save, kResultWin, 2));
  EXPECT_EQ(save.m_nTodayAfterRateShowRound, 2);
  // The two wins before this one raised the counter to 2, so this third win since the last prompt
  // is the one that prompts again.
  EXPECT_TRUE(CountForRating(save, kResultWin, 2));
  EXPECT_EQ(save.rateNoticeCount, 2);
  // The day's limit is reached: nothing counts any more.
  EXPECT_FALSE(CountForRating(save, kResultWin, 2));
  EXPECT_FALSE(CountForRating(save, kResultLoss, 2));
  EXPECT_EQ(save.m_nTodayAfterRateShowRound, 0);
  EXPECT_EQ(save.rateNoticeCount, 2);
}

TEST_F(ResultRules, PlayedMatchesAndInterstitials) {
  CountPlayedMatch(save, kModeAI);
  CountPlayedMatch(save, 3);
  CountPlayedMatch(save, kModeFriendRoom);
  // Three calls leave the total at 2, so not every mode adds to it.
  EXPECT_EQ(save.m_nTotalPlayRound, 2);
  std::vector<bool> shown;
  for (int i = 0; i < 5; ++i) shown.push_back(CountInterstitial(save));
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false}));
}

}  // namespace
}  // namespace gomoku
