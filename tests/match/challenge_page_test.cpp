// The challenge list without a window: levels and stages over the shipped
// template and stage files, unlocking, broken files, the back button.
#include "match/challenge_page.h"

#include <gtest/gtest.h>

#include "match/challenge_stage.h"
#include "match/game_data.h"
#include "persistence/store_keys.h"
#include "tests/shell/shell_fixture.h"

namespace gomoku::testing {
namespace {

namespace fs = std::filesystem;

// Each test runs the challenge page on its own copies of the shipped template, stage and answer
// files, so a test can delete or damage a file under data_ without touching the source tree. A
// test sets up files and pass marks, calls Open, then drives the page through button presses and
// checks the widgets, the store, the save and the match setups that result.
class ChallengePageTest : public ShellTest {
 protected:
  ChallengePageTest() {
    const fs::path source = GOMOKU_SOURCE_DATA;
    // The template may already be in data_, hence the overwrite. The two recursive copies below
    // have no such option and would throw on a file that already exists.
    fs::copy_file(source / "UI" / "ChallengeChoose.json", data_ / "UI" / "ChallengeChoose.json",
                  fs::copy_options::overwrite_existing);
    fs::copy(source / "Prefebs", data_ / "Prefebs", fs::copy_options::recursive);
    fs::copy(source / "Challenge", data_ / "Challenge", fs::copy_options::recursive);
    ChallengePage::Register();
    // The singleton outlives a single test, so it is reset here to keep one test's match state out
    // of the next.
    GameData::Instance() = GameData{};
  }

  // A gtest ASSERT needs a void function, so a missing page is only recorded as a failure here and
  // the null pointer still reaches the caller.
  Node* Open() {
    Boot();
    Node* page = ui->GetUI(ChallengePage::kName);
    EXPECT_NE(page, nullptr);
    return page;
  }
  static std::string StageButton(int level, int stage) {
    return "Scroll_View/Viewport/Panel/Panel" + std::to_string(level) + "/btn_Stage_" +
           std::to_string(stage);
  }
  // Null when the button node is absent or carries no BtnStage, so callers assert on the result
  // before using it.
  BtnStage* Stage(Node* page, int level, int stage) {
    Node* n = page->Find(StageButton(level, stage));
    return n ? n->GetBehaviour<BtnStage>() : nullptr;
  }
  // Stages count from 1 on the page but from 0 in the store keys: Pass(3, 1) writes
  // qx_wzq_cj_3_0_pass. Only the store changes; the page shows it after a refresh.
  void Pass(int level, int stage) {
    store->SetInt("qx_wzq_cj_" + std::to_string(level) + "_" + std::to_string(stage - 1) + "_pass",
                  1);
  }
};

TEST_F(ChallengePageTest, StageOneOfEveryLevelPlaysItsPosition) {
  Node* page = Open();
  for (int level = 0; level < challenge::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(TextAt(page, "SelectLevel/btn_level_" + std::to_string(level) + "/text_title"),
              GameData::str_challengeLevel[level]);
    Press(page, "SelectLevel/btn_level_" + std::to_string(level));
    EXPECT_FALSE(Shown(page, "SelectLevel"));
    EXPECT_TRUE(Shown(page, "Scroll_View"));
    ChallengePage* logic = ChallengePage::Instance;
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->getNowLevelStageCount(), challenge::StageCount(level));
    ASSERT_NE(Stage(page, level, 1), nullptr);
    EXPECT_FALSE(Stage(page, level, 1)->m_bIsLocked);
    EXPECT_TRUE(Stage(page, level, 2)->m_bIsLocked);
    EXPECT_FALSE(page->FindAs<Button>(StageButton(level, 2))->Interactable());
    EXPECT_TRUE(Shown(page, StageButton(level, 2) + "/spr_locked"));
    EXPECT_EQ(TextAt(page, StageButton(level, 1) + "/Text_stage"), "第1关");
    // Stage 1 has index 0 in the key. The fallback of 1 means a lock that was never written fails
    // the check, so opening the level must have stored the 0.
    EXPECT_EQ(store->GetInt("qx_wzq_cj_" + std::to_string(level) + "_0_locked", 1), 0);

    // Games opened for earlier levels stay in the count, so the check is relative.
    const size_t games = Count("GamePage");
    Press(page, StageButton(level, 1));
    EXPECT_EQ(Count("GamePage"), games + 1);
    EXPECT_EQ(save.m_nChallengeLevel, level);
    EXPECT_EQ(save.m_nChallengeStage, 1);
    ASSERT_FALSE(matchSetups.empty());
    // Applying the setup to a fresh GameData shows what the setup itself carries, not what the
    // singleton happens to hold.
    GameData data;
    data.Apply(matchSetups.back());
    EXPECT_EQ(data.nGameMode, kModeChallenge);
    EXPECT_EQ(data.m_nAILevel, 4);
    EXPECT_EQ(data.m_nGameState, 1);
    EXPECT_EQ(data.m_nLastState, 1);
    EXPECT_EQ(data.nChallengeDif, level);
    EXPECT_EQ(data.nChallengeIndex, 1);
    // The position as the file holds it, laid out Black, White, Black, ...
    challenge::StageStones stones;
    std::string why;
    ASSERT_TRUE(challenge::ReadStage(data_, level, 1, &stones, &why)) << why;
    ASSERT_EQ(save.challengeInitStep.size(), 2u);
    EXPECT_EQ(save.challengeInitStep[0], stones.black);
    EXPECT_EQ(save.challengeInitStep[1], stones.white);
    EXPECT_EQ(logic->m_nEndGameInitCount, static_cast<int>(stones.black.size()));
    const std::vector<int> moves = ChallengePage::InitialMoves(save);
    // Each stone takes two numbers, x then y, so a side's list is twice its stone count. With
    // equally many stones on both sides that is also the total number of moves: three each give
    // lists of six and six moves. A move packs a point as x + 16 * y, so (7, 8) becomes 135.
    ASSERT_EQ(moves.size(), stones.black.size());
    EXPECT_EQ(moves[0], stones.black[0] + 16 * stones.black[1]);
    EXPECT_EQ(moves[1], stones.white[0] + 16 * stones.white[1]);
    // The level's answers are loaded once, one per stage.
    ASSERT_EQ(save.challengeAnswer.size(), 5u);
    EXPECT_EQ(save.challengeAnswer[level].size(),
              static_cast<size_t>(challenge::StageCount(level)));
    // Back to the level list, where the next round's level button is.
    Press(page, "btn_go_back");
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ChallengePageTest, PassingAStageUnlocksTheNextForGood) {
  Node* page = Open();
  Press(page, "SelectLevel/btn_level_3");
  BtnStage* second = Stage(page, 3, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->m_bIsLocked);

  // The results page marks stage 1 passed and asks for a redraw.
  Pass(3, 1);
  // The page clears this flag itself while handling a frame, which shows that the redraw ran.
  save.m_bNeedRefreshStageInfo = true;
  Frame();
  EXPECT_FALSE(save.m_bNeedRefreshStageInfo);
  EXPECT_TRUE(Stage(page, 3, 1)->m_bIsPassed);
  EXPECT_TRUE(Shown(page, StageButton(3, 1) + "/spr_pass"));
  // The pointer was taken before the redraw, so this also relies on the buttons being updated in
  // place, not rebuilt.
  EXPECT_FALSE(second->m_bIsLocked);
  EXPECT_TRUE(page->FindAs<Button>(StageButton(3, 2))->Interactable());
  EXPECT_TRUE(Stage(page, 3, 3)->m_bIsLocked);
  EXPECT_EQ(store->GetInt("qx_wzq_cj_3_1_locked", 1), 0);
  // Other levels are untouched.
  EXPECT_EQ(store->GetInt("qx_wzq_cj_2_1_locked", 1), 1);

  // A cleared lock stays cleared even when the pass mark goes.
  store->DeleteKey("qx_wzq_cj_3_0_pass");
  ChallengePage::Instance->refreshStageInfo();
  EXPECT_FALSE(second->m_bIsLocked);
  EXPECT_FALSE(Stage(page, 3, 1)->m_bIsPassed);

  // The level list counts the passed stages.
  Pass(3, 2);
  // Stage 1's mark was deleted above, so stage 2's is the only one left: the progress counts
  // marks, not the furthest stage reached.
  Press(page, "btn_go_back");
  EXPECT_EQ(TextAt(page, "SelectLevel/btn_level_3/text_progress"), "1/46");
}

TEST_F(ChallengePageTest, ABrokenStageSaysSoAndTheOthersStayPlayable) {
  fs::remove(challenge::StageFile(data_, 0, 2));
  std::ofstream(challenge::StageFile(data_, 0, 3), std::ios::binary) << "short";
  // Passing stages 1 to 3 unlocks 2 to 4, so the broken stages and the intact stage 4 can all be
  // pressed.
  for (int s = 1; s <= 3; ++s) Pass(0, s);
  Node* page = Open();
  Press(page, "SelectLevel/btn_level_0");
  struct Case {
    int stage;
    const char* fault;
  } cases[] = {{2, "Challenge/easy/2.bytes: missing"}, {3, "Challenge/easy/3.bytes: too short"}};
  for (const Case& c : cases) {
    Press(page, StageButton(0, c.stage));
    EXPECT_EQ(Count("GamePage"), 0u);
    ASSERT_FALSE(Messages().empty());
    EXPECT_NE(Messages().back().find(c.fault), std::string::npos) << Messages().back();
  }
  EXPECT_NE(ChallengePage::Instance, nullptr);
  for (int s : {1, 4}) {
    Press(page, StageButton(0, s));
    EXPECT_EQ(save.m_nChallengeStage, s);
  }
  EXPECT_EQ(Count("GamePage"), 2u);
}

TEST_F(ChallengePageTest, BrokenAnswersSaySoAndKeepTheStagesPlayable) {
  std::ofstream(challenge::AnswerFile(data_, 1)) << "1,2,3,4|x";
  Node* page = Open();
  Press(page, "SelectLevel/btn_level_1");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("Challenge/normal.txt: stage 2: \"x\""), std::string::npos)
      << Messages()[0];
  // The bad second entry still takes a slot, so later indexes would keep matching their stages.
  // The file counts from 1 and memory from 0, so 1,2,3,4 is held as 0,1,2,3.
  ASSERT_EQ(save.challengeAnswer[1].size(), 2u);
  EXPECT_EQ(save.challengeAnswer[1][0], (std::vector<int>{0, 1, 2, 3}));
  Press(page, StageButton(1, 1));
  EXPECT_EQ(Count("GamePage"), 1u);
}

TEST_F(ChallengePageTest, TheStageListIsBuiltOnceInTwoColumns) {
  Node* page = Open();
  Press(page, "SelectLevel/btn_level_3");
  Node* panel = page->Find("Scroll_View/Viewport/Panel/Panel3");
  ASSERT_NE(panel, nullptr);
  // 46 stages in two columns make 23 rows of 155, which is 3565, plus 30 gives 3595.
  EXPECT_FLOAT_EQ(panel->rect.h, 46 * 155 * 0.5f + 30);
  EXPECT_FLOAT_EQ(panel->rect.w, 676);
  EXPECT_EQ(panel->children().size(), 46u);
  EXPECT_FLOAT_EQ(page->FindAs<ScrollView>("Scroll_View")->contentHeight, panel->rect.h);
  const Rect first = page->Find(StageButton(3, 1))->rect;
  const Rect second = page->Find(StageButton(3, 2))->rect;
  const Rect third = page->Find(StageButton(3, 3))->rect;
  EXPECT_EQ(first.y, second.y);
  EXPECT_GT(second.x, first.x + first.w);
  EXPECT_FLOAT_EQ(third.y - first.y, 155);
  EXPECT_FALSE(page->Find("Scroll_View/Viewport/Panel/Panel0")->visible);
  Press(page, "btn_go_back");
  Press(page, "SelectLevel/btn_level_3");
  // Opening the level a second time must reuse the buttons; building them again would give 92.
  EXPECT_EQ(panel->children().size(), 46u);
}

TEST_F(ChallengePageTest, BackLeavesTheStageListThenThePage) {
  Node* page = Open();
  Press(page, "SelectLevel/btn_level_4");
  EXPECT_EQ(TextAt(page, "title/Text"), GameData::str_challengeLevel[4]);
  Press(page, "btn_go_back");
  EXPECT_TRUE(Shown(page, "SelectLevel"));
  EXPECT_FALSE(Shown(page, "Scroll_View"));
  EXPECT_EQ(TextAt(page, "title/Text"), "闯关挑战");
  EXPECT_EQ(ChallengePage::Instance->m_nSelectLevel, -1);
  Press(page, "btn_go_back");
  // The page's removal is checked only after a frame has run.
  Frame();
  EXPECT_EQ(Count(ChallengePage::kName), 0u);
  EXPECT_EQ(ChallengePage::Instance, nullptr);
}

TEST_F(ChallengePageTest, TheAnswerCreditsShowNinetyNinePlusFromAHundred) {
  struct Case {
    int count;
    const char* text;
  } cases[] = {{0, "答案次数 0"}, {7, "答案次数 7"}, {99, "答案次数 99"}, {100, "答案次数 99+"}};
  for (const Case& c : cases) {
    save.myGetAnswer = c.count;
    // Only the first round boots the shell; later rounds reuse the page, so the explicit refresh
    // below brings in the new count.
    if (!ui) Open();
    Node* page = Page(ChallengePage::kName);
    ChallengePage::Instance->RefreshAnswerCount();
    EXPECT_EQ(TextAt(page, "answerBg/text_answer_count"), c.text);
  }
}

}  // namespace
}  // namespace gomoku::testing
