// The record page (its tabs, the statistics it lists, the parlour gold) and
// the two rule pages paged by drags through the scene.
#include <gtest/gtest.h>

#include "match/record_page.h"
#include "match/result_rules.h"
#include "match/rule_pictures_page.h"
#include "persistence/store_keys.h"
#include "tests/shell/shell_fixture.h"

namespace gomoku::testing {
namespace {

// Covers how a drag turns pages, first as plain arithmetic and then through pointer events on the
// two picture pages, and checks the record page's figures and tabs. The drag tests open a page,
// drag across its picture area and note which picture is visible after each drag, so each drag
// starts from the page the last one left. The record test fills the save and store before booting
// the shell and then reads the texts.
TEST(PageAfterDrag, ShortDragsStayAndLongOnesWrapRound) {
  struct Case {
    int index;
    float dx;
    bool leftShowsNext;
    int expected;
  };
  // A drag turns the page from exactly 5 units on, and by one page however long it is: 300 units
  // still move one step. Going past either end wraps, so 2 + 1 of 3 pages gives 0, and 0 - 1 of 4
  // gives 3.
  for (const Case& c : {Case{0, -4.9f, true, 0}, Case{0, 4.9f, false, 0}, Case{0, -5, true, 1},
                        Case{2, -80, true, 0}, Case{0, 5, true, 2}, Case{1, 300, true, 0},
                        Case{0, -5, false, 3}, Case{3, 5, false, 0}, Case{2, 6, false, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.index << " by " << c.dx);
    const int count = c.leftShowsNext ? 3 : 4;
    EXPECT_EQ(PageAfterDrag(c.index, count, c.dx, c.leftShowsNext), c.expected);
  }
}

class RulePagesTest : public ShellTest {
 protected:
  RulePagesTest() {
    MyGameResult::Register();
    RulePicturesPage::Register();
  }

  // Drags across the page's picture area by dx canvas units.
  void Drag(Node* page, float dx) {
    ASSERT_NE(page, nullptr);
    Node* area = page->Find("bg/dragArea");
    ASSERT_NE(area, nullptr);
    const Rect r = area->WorldRect();
    const Vec2 from{r.x + r.w / 2, r.y + r.h / 2};
    // Makes sure the area itself receives the pointer at its centre, so that a page that stays put
    // is not the result of something lying on top.
    ASSERT_EQ(scene.HitTest(from), area);
    scene.PointerDown(from);
    // The pointer also drifts 6 units down in total. A drag of -4 still must not turn the page, so
    // only the horizontal distance counts.
    scene.PointerMove({from.x + dx / 2, from.y + 3});
    scene.PointerUp({from.x + dx, from.y + 6});
  }
  // Gives the index of the visible picture, or -1 if there is none, and fails the test if two are
  // visible. It hides the base class helper of the same name, hence the qualified call inside.
  int Shown(Node* page, int count) {
    int shown = -1;
    for (int n = 0; n < count; ++n) {
      if (ShellTest::Shown(page, "bg/pictures/picture_" + std::to_string(n))) {
        EXPECT_EQ(shown, -1) << "two pictures shown";
        shown = n;
      }
    }
    return shown;
  }
};

TEST_F(RulePagesTest, ScoreRulesPageForwardToTheLeftAndWrap) {
  Boot();
  Node* page = ui->GetUI(RulePicturesPage::kScoreRules.name);
  EXPECT_EQ(Shown(page, 3), 0);
  std::vector<int> seen;
  for (float dx : {-40.0f, -4.0f, -40.0f, -40.0f, 40.0f, 5.0f}) {
    Drag(page, dx);
    seen.push_back(Shown(page, 3));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 2, 0, 2, 1}));
  // The drags end on picture 1, whose mark is the enlarged one.
  EXPECT_EQ(page->Find("bg/marks/mark_1")->scale, 1.25f);
  EXPECT_EQ(page->Find("bg/marks/mark_0")->scale, 1.0f);
  Press(page, "bg/btn_close");
  Frame();
  EXPECT_EQ(Count(RulePicturesPage::kScoreRules.name), 0u);
}

TEST_F(RulePagesTest, ForbiddenMovePagesGoBackToTheLeftAndWrapBetweenFourthAndFirst) {
  Boot();
  // The home page's rules button opens it.
  Node* home = Page("HomePage");
  // The rules button sits inside this panel, which is made visible before the press.
  home->Find("btn_btnPackage/spr_packageBg")->visible = true;
  Press(home, "btn_btnPackage/spr_packageBg/btn_rule");
  Node* page = Page(RulePicturesPage::kForbidRules.name);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Shown(page, 4), 0);
  std::vector<int> seen;
  for (float dx : {-30.0f, -30.0f, 30.0f, 30.0f, 3.0f, 30.0f}) {
    Drag(page, dx);
    seen.push_back(Shown(page, 4));
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 3, 0, 0, 1}));
  Press(page, "bg/btn_close");
  Frame();
  EXPECT_EQ(Count(RulePicturesPage::kForbidRules.name), 0u);
}

TEST_F(RulePagesTest, TheRecordPageListsThePlayersStatisticsInThreeTabs) {
  save.m_nExperience = 30;
  // Each call adds one game, despite the setter's name, so four calls and one win give 25%. A
  // level with no games shows dashes instead of a rate.
  for (int i = 0; i < 4; ++i) save.setVSAiPlayCount(2);
  save.setVSAiWinCount(2);
  save.m_nIntegral = 1300;
  save.m_nNetGameTotalCount = 3;
  save.m_nNetGameWinCount = 2;
  RecordStagePassed(*store, 0, 1);
  RecordStagePassed(*store, 0, 2);
  RecordStagePassed(*store, 1, 5);
  save.simulateGold = 4321;
  Boot();
  Node* page = ui->GetUI(MyGameResult::kName);
  ASSERT_NE(page, nullptr);

  EXPECT_EQ(TextAt(page, "bg/list_0/row_summary/text_title"), "草民");
  EXPECT_EQ(TextAt(page, "bg/list_0/row_level_2/text_name"), "炉火纯青");
  EXPECT_EQ(TextAt(page, "bg/list_0/row_level_2/text_games"), "对局 4");
  EXPECT_EQ(TextAt(page, "bg/list_0/row_level_2/text_wins"), "胜 1");
  EXPECT_EQ(TextAt(page, "bg/list_0/row_level_2/text_rate"), "胜率 25%");
  EXPECT_EQ(TextAt(page, "bg/list_0/row_level_0/text_rate"), "胜率 --");
  EXPECT_EQ(TextAt(page, "bg/list_1/row_rank/text_value"), "一段  积分 1300");
  // Two wins in three games are 66.67%, and the fraction is dropped.
  EXPECT_EQ(TextAt(page, "bg/list_1/row_rate/text_value"), "66%");
  EXPECT_EQ(TextAt(page, "bg/list_2/row_level_0/text_value"), "已通过 2 关");
  EXPECT_EQ(TextAt(page, "bg/list_2/row_level_1/text_value"), "已通过 1 关");
  EXPECT_EQ(TextAt(page, "bg/list_2/row_highest/text_value"),
            GameData::str_challengeLevel[1] + " 第5关");
  EXPECT_EQ(TextAt(page, "bg/goldBg/text_gold"), "4321");
  save.simulateGold = 10;
  // The label follows the saved gold at once, with no frame in between.
  EXPECT_EQ(TextAt(page, "bg/goldBg/text_gold"), "10");

  // Each tab shows its own list and is disabled while chosen.
  auto state = [&] {
    std::string s;
    for (int t = 0; t < 3; ++t) {
      const std::string n = std::to_string(t);
      s += ShellTest::Shown(page, "bg/list_" + n) ? "L" : "-";
      s += page->FindAs<Button>("bg/btn_tab_" + n)->enabled ? "e" : "d";
    }
    return s;
  };
  // Two characters per tab: L if its list is shown, then d if its button is disabled or e if
  // enabled.
  EXPECT_EQ(state(), "Ld-e-e");
  Press(page, "bg/btn_tab_2");
  EXPECT_EQ(state(), "-e-eLd");
  Press(page, "bg/btn_tab_1");
  EXPECT_EQ(state(), "-eLd-e");
  Press(page, "bg/btn_tab_0");
  EXPECT_EQ(state(), "Ld-e-e");

  Press(page, "bg/btn_close");
  Frame();
  save.simulateGold = 20;  // a closed page no longer follows the gold
  EXPECT_EQ(Count(MyGameResult::kName), 0u);
}

}  // namespace
}  // namespace gomoku::testing
