// The match screen without a window: taps through the scene onto the board,
// what the screen shows of each move, its menus, and whole matches against
// the quick AI and between two players.
#include "match/game_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "bridges/desktop_host.h"
#include "engine/game_info.h"
#include "match/challenge_page.h"
#include "match/game_data.h"
#include "match/level_choose_page.h"
#include "match/match_pages.h"
#include "persistence/store_keys.h"
#include "shell/interlude_page.h"
#include "tests/shell/shell_fixture.h"

namespace gomoku::testing {
namespace {

// Runs the real match screen on top of the shell fixture. A test sets its save values, calls Open,
// then plays through Tap and Confirm while Run and Frame move the clock by hand. The results are
// read from the session's record, the scene's nodes and the global GameData.
class GamePageTest : public ShellTest {
 protected:
  GamePageTest() {
    std::filesystem::copy(std::filesystem::path(GOMOKU_SOURCE_DATA) / "Prefebs", data_ / "Prefebs",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // The real match screen and level chooser, not stand-ins.
    for (const char* page : {"GamePage", "LevelChoose"})
      std::filesystem::copy_file(
          std::filesystem::path(GOMOKU_SOURCE_DATA) / "UI" / (std::string(page) + ".json"),
          data_ / "UI" / (std::string(page) + ".json"),
          std::filesystem::copy_options::overwrite_existing);
    RegisterMatchPages();
    // GameData is shared by the whole process, so it is reset here to keep one test's mode, level
    // or result out of the next.
    GameData::Instance() = GameData{};
  }

  void Open(int mode, int level = 0) {
    Boot();
    GameData& data = GameData::Instance();
    // Mode, level and state have to be in place before GetUI, so that the screen opens for the
    // requested kind of match.
    data.nGameMode = mode;
    data.m_nAILevel = level;
    data.m_nGameState = data.m_nLastState =
        mode == kModeTwoPlayers ? kStatePlayingTwo : kStatePlayingAI;
    // A failed ASSERT here returns from Open alone and not from the calling test, which then goes
    // on with page unset.
    ASSERT_NE(ui->GetUI("GamePage"), nullptr);
    page = GamePage::Instance;
    ASSERT_NE(page, nullptr);
  }

  // Stage 2 of level 1: two stones of each side, its answer 9,7 10,7 6,7,
  // and that many answer credits; laid out, Black to move.
  void OpenStageWithAnswer(int credits) {
    save.ISMakeSure = 0;
    save.m_nChallengeLevel = 1;
    save.m_nChallengeStage = 2;
    // The first list is Black's and the second White's, each as x, y pairs: Black on (7, 7) and
    // (8, 7), White on (0, 0) and (0, 2).
    save.challengeInitStep = {{7, 7, 8, 7}, {0, 0, 0, 2}};
    // The outer index is the level from 0 and the inner one is the stage minus 1, so the empty
    // entries only hold the places before level 1, stage 2. With the two stones already there, the
    // points 9, 10 and 6 complete a five from 6 to 10 on row 7.
    save.challengeAnswer = {{}, {{}, {9, 7, 10, 7, 6, 7}}};
    save.myGetAnswer = credits;
    Open(kModeChallenge, 4);
    // The stones are laid out as frames pass, so the record is complete only after this run.
    Run(0.3, 0.05);
  }

  // A tap on board point (x, y) through the scene, as the mouse makes it.
  void Tap(int x, int y, double gap = 0.2) {
    // The time passes before the tap and not after it. The default 0.2 s is enough for the screen
    // to accept the tap after an earlier one; smaller gaps are passed to test the limit.
    Run(gap, gap);
    const Vec2 at = page->CanvasOf(x, y);
    scene.PointerDown(at);
    scene.PointerUp(at);
  }
  void Confirm() {
    auto* sure = page->node().FindAs<Button>("bg/chessBoardBg/ChessShowFrame/btn_blackSureChess");
    auto* white = page->node().FindAs<Button>("bg/chessBoardBg/ChessShowFrame/btn_whiteSureChess");
    // The two colours have separate confirm buttons, and the one that is visible depends on whose
    // move is pending. The white button is the fallback, so the check below fails if neither is
    // shown.
    Button* shown = sure->visible ? sure : white;
    ASSERT_TRUE(shown->visible) << "no confirm button";
    const Rect r = shown->WorldRect();
    scene.PointerDown({r.x + r.w / 2, r.y + r.h / 2});
    scene.PointerUp({r.x + r.w / 2, r.y + r.h / 2});
  }
  const POSFORMAT& Record() const { return page->session().Record(); }
  // Frames of 33 ms until the AI has answered; the search runs on a real
  // worker, so real time passes too. False when it never answered.
  bool WaitForAi(int frames = 4000) {
    // Each turn gives the game 33 ms and the worker at least 2 ms of real time. The full 4000
    // turns are 132 s on the game clock but can pass in about 8 s of real time. The loop also ends
    // at once when no search is pending.
    for (int i = 0; i < frames && page->session().IsAiThinking(); ++i) {
      Frame(0.033);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return !page->session().IsAiThinking();
  }

  // Borrowed from GamePage::Instance. Once the page has closed the pointer must not be used, so
  // tests that leave the match look at Instance instead.
  GamePage* page = nullptr;
};

TEST_F(GamePageTest, TapsGoToTheNearestPointClampedToTheGrid) {
  Open(kModeTwoPlayers);
  struct Case {
    Vec2 offset;  // from point (7, 7), in canvas units
    int x, y;
  } cases[] = {
      {{0, 0}, 7, 7},     {{23, -23}, 7, 7}, {{25, 0}, 8, 7},         {{0, -25}, 7, 8},
      {{-1000, 0}, 0, 7}, {{0, 1000}, 7, 0}, {{1000, -1000}, 14, 14},
  };
  const Vec2 centre = page->CanvasOf(7, 7);
  // Offsets of 23 units stay on the point and 25 reach the next one, so the changeover lies
  // between them. Canvas y grows downwards, which is why -25 in y leads to row 8. Offsets of 1000
  // leave the grid and are held at 0 or 14.
  for (const Case& c : cases) {
    const GamePage::Point p = page->PointAt({centre.x + c.offset.x, centre.y + c.offset.y});
    EXPECT_EQ(p.x, c.x) << c.offset.x << "," << c.offset.y;
    EXPECT_EQ(p.y, c.y) << c.offset.x << "," << c.offset.y;
  }
  // y grows upwards: row 0 is the bottom of the board.
  EXPECT_GT(page->CanvasOf(0, 0).y, page->CanvasOf(0, 14).y);
}

TEST_F(GamePageTest, AMoveShowsItsConfirmButtonThenItsNumberedStoneAndFlag) {
  Open(kModeTwoPlayers);
  Tap(7, 7);
  EXPECT_EQ(Record().num, 0) << "the confirm step holds the move";
  EXPECT_NE(page->PendingStone(), nullptr);
  // The first pending stone was never confirmed, so the record must end up holding only (8, 8).
  Tap(8, 8);  // another point moves the pending stone
  Confirm();
  ASSERT_EQ(Record().num, 1);
  EXPECT_EQ(Record().pos[0], MAKEPOS(8, 8));
  EXPECT_EQ(page->StoneCount(), 1u);
  // Stones are looked up by packed point, x + 16 * y, so (8, 8) is 136.
  Node* stone = page->StoneAt(MAKEPOS(8, 8));
  ASSERT_NE(stone, nullptr);
  EXPECT_EQ(stone->name(), "BlackChessPieces");
  auto* number = stone->FindAs<Label>("text_step");
  EXPECT_EQ(number->text, "1");
  EXPECT_TRUE(number->visible) << "the newest number shows";
  Node* flag = page->node().Find("bg/chessBoardBg/ChessShowFrame/spr_lastChessFlag");
  EXPECT_TRUE(flag->visible);
  EXPECT_EQ(flag->color, (Color{255, 255, 255, 255})) << "white after a Black move";
  EXPECT_EQ(audioOut.effects.empty(), true) << "no audio manager in this test";

  Tap(9, 9);
  Confirm();
  ASSERT_EQ(Record().num, 2);
  EXPECT_EQ(page->StoneAt(MAKEPOS(9, 9))->name(), "WhiteChessPieces");
  // The pointer taken before White's move is still good, since the Black stone stays on the board.
  // Only its number is hidden.
  EXPECT_FALSE(stone->FindAs<Label>("text_step")->visible) << "only the newest number shows";
  EXPECT_EQ(flag->color, (Color{20, 20, 20, 255}));
}

TEST_F(GamePageTest, TapsTooCloseTogetherAreDropped) {
  save.ISMakeSure = 0;
  Open(kModeTwoPlayers);
  Tap(7, 7, 0.2);
  Tap(8, 8, 0.1);  // 100 ms after the last accepted tap
  EXPECT_EQ(Record().num, 1);
  // This tap comes 0.23 s after the accepted one, as the dropped tap at 0.1 s lies in between, and
  // it is far enough away to count.
  Tap(8, 8, 0.13);
  EXPECT_EQ(Record().num, 2);
}

TEST_F(GamePageTest, ShowStepShowsEveryNumberAndHidesTheFlag) {
  save.ISMakeSure = 0;
  Open(kModeTwoPlayers);
  Tap(7, 7);
  Tap(8, 8);
  Tap(6, 6);
  save.ISShowStep = 1;
  // The stones are already on the board, so the changed setting has to be applied to them by this
  // call.
  page->changeShowNums();
  for (int p : {MAKEPOS(7, 7), MAKEPOS(8, 8), MAKEPOS(6, 6)})
    EXPECT_TRUE(page->StoneAt(p)->FindAs<Label>("text_step")->visible);
  // The newest number is told apart by its red text, which takes over from the flag that is hidden
  // in this mode.
  EXPECT_EQ(page->StoneAt(MAKEPOS(6, 6))->FindAs<Label>("text_step")->textColor,
            (Color{230, 40, 30, 255}));
  EXPECT_FALSE(page->node().Find("bg/chessBoardBg/ChessShowFrame/spr_lastChessFlag")->visible);
}

TEST_F(GamePageTest, AFiveBlinksThenTheResultsPageOpens) {
  save.ISMakeSure = 0;
  Open(kModeTwoPlayers);
  // Black fills 3 to 6 on row 7 and White 3 to 6 on row 9, so both have four in a row when Black
  // completes the five at (7, 7).
  for (int i = 0; i < 4; ++i) {
    Tap(3 + i, 7);
    Tap(3 + i, 9);
  }
  Tap(7, 7);
  EXPECT_TRUE(page->Blinking());
  Node* last = page->StoneAt(MAKEPOS(7, 7));
  Run(0.35, 0.05);
  EXPECT_FALSE(last->visible) << "the first toggle hides the five";
  Run(2.0, 0.05);
  // By now 2.35 s have passed since the five. The blinking has ended, and because the number of
  // toggles is even the stones end up visible. The results page follows within the next second.
  EXPECT_FALSE(page->Blinking());
  EXPECT_TRUE(last->visible) << "after six toggles the stones stay shown";
  EXPECT_EQ(Count("OverPage"), 0u);
  Run(1.0, 0.05);
  EXPECT_EQ(Count("OverPage"), 1u);
  EXPECT_EQ(GameData::Instance().nIsWinner, 0);
}

TEST_F(GamePageTest, ForbiddenPointsAreMarkedAndNamedByTheirPackedPoint) {
  save.ISMakeSure = 0;
  save.ISForbid = 1;
  Open(kModeTwoPlayers);
  page->session().ForbidOnCallBack();
  // Black: a three each way through (7,7) once Black plays there; White far away.
  const int moves[][2] = {{6, 7}, {0, 0}, {8, 7}, {0, 2}, {7, 6}, {0, 4}, {7, 8}, {0, 6}};
  // Black takes (6, 7) and (8, 7) on the row and (7, 6) and (7, 8) on the column, so (7, 7) would
  // join two threes. White's stones stand two apart on column 0 and threaten nothing. After these
  // eight moves it is Black's turn, which is when the marks matter.
  for (const auto& m : moves) Tap(m[0], m[1]);
  ASSERT_FALSE(page->ForbidMarkers().empty());
  bool centre = false;
  // A mark is named by its packed point in decimal, 7 + 16 * 7 = 119 for the centre. Other points
  // may be marked as well, so the test looks for this one among them.
  for (Node* mark : page->ForbidMarkers())
    centre = centre || mark->name() == std::to_string(MAKEPOS(7, 7));
  EXPECT_TRUE(centre) << "the double three at 7,7 is marked";
  save.ISShowForbid = 0;
  Tap(14, 14);  // White moves elsewhere; the marks follow the setting
  EXPECT_TRUE(page->ForbidMarkers().empty());
}

TEST_F(GamePageTest, AForbiddenMoveBetweenTwoPlayersSaysWhyTheMatchEnded) {
  save.ISMakeSure = 0;
  save.ISForbid = 1;
  Open(kModeTwoPlayers);
  page->session().ForbidOnCallBack();
  const int moves[][2] = {{6, 7}, {0, 0}, {8, 7}, {0, 2}, {7, 6}, {0, 4}, {7, 8}, {0, 6}};
  for (const auto& m : moves) Tap(m[0], m[1]);
  Tap(7, 7);  // Black's double three
  ASSERT_TRUE(page->session().bGameOver);
  EXPECT_EQ(Messages(), std::vector<std::string>{"黑棋禁手，白棋胜"});
  // A forbidden move forms no five to blink, so the results page is up after 0.6 s, instead of
  // about three seconds.
  Run(0.6, 0.05);
  EXPECT_EQ(Count("OverPage"), 1u);
  EXPECT_EQ(Messages().size(), 1u) << "the message stays over the results";
}

TEST_F(GamePageTest, MenusOpenAndTheirItemsAct) {
  save.ISMakeSure = 0;
  Open(kModeTwoPlayers);
  EXPECT_TRUE(Shown(page->node().parent(), "GamePage/bg/btn_normal_more"));
  EXPECT_FALSE(Shown(page->node().parent(), "GamePage/bg/btn_challenge_more"));
  Press(&page->node(), "bg/btn_normal_more");
  EXPECT_TRUE(Shown(&page->node(), "bg/btn_normal_more/spr_package_bg"));
  Press(&page->node(), "bg/btn_normal_more/spr_package_bg/btn_setting");
  EXPECT_EQ(Count("SettingPage"), 1u);
  // The menu has to close itself when an item is chosen, because the settings page opens on top of
  // it.
  EXPECT_FALSE(Shown(&page->node(), "bg/btn_normal_more/spr_package_bg"))
      << "an item closes the menu";
  Press(Page("SettingPage"), "bg/btn_close");
  Frame();

  Tap(7, 7);
  Tap(8, 8);
  Press(&page->node(), "bg/btn_normal_more");
  Press(&page->node(), "bg/btn_normal_more/spr_package_bg/btn_move_back");
  // Between two players an undo takes back just the last move. Against the AI it takes back a
  // pair, as the interlude test shows.
  EXPECT_EQ(Record().num, 1) << "two players undo one move";
  EXPECT_EQ(page->StoneCount(), 1u);

  save.myMoveBack = 150;
  // The counter's text is checked only after a frame, which gives the screen the chance to pick up
  // the new credit count. Counts too large for the label show as 99+.
  Frame();
  EXPECT_EQ(
      TextAt(&page->node(), "bg/btn_normal_more/spr_package_bg/btn_move_back/text_moveBackCount"),
      "99+");
  Press(&page->node(), "bg/btn_normal_more");
  Press(&page->node(), "bg/btn_normal_more/spr_package_bg/btn_leave");
  Frame();
  // The page is really gone only after the frame that follows the leave button, and Instance must
  // be cleared with it.
  EXPECT_EQ(GamePage::Instance, nullptr);
  EXPECT_EQ(Count("GamePage"), 0u);
}

TEST_F(GamePageTest, AgainstTheQuickAiTheComputerAnswersEveryMove) {
  save.ISMakeSure = 0;
  Open(kModeAI, 1);
  EXPECT_EQ(TextAt(&page->node(), "bg/titleBg/text_title"), "崭露头角");
  EXPECT_TRUE(Shown(&page->node(), "bg/selectColorFrame"));
  Tap(7, 7);
  EXPECT_EQ(Record().num, 1);
  EXPECT_FALSE(page->session().m_bIsMyTurn);
  // 0.6 s is just past the quick AI's 0.5 s delay, so exactly one answer falls inside it.
  Run(0.6, 0.05);
  EXPECT_EQ(Record().num, 2) << "the quick AI answers after 0.5 s";
  EXPECT_TRUE(page->session().m_bIsMyTurn);
  EXPECT_EQ(page->StoneCount(), 2u);
  // Taps while the AI is to move do nothing.
  Tap(1, 1);
  Run(0.6, 0.05);
  Tap(2, 2);
  // The first exchange gives two moves. Then come (1, 1), the AI's reply during the run, and (2,
  // 2), which makes five.
  EXPECT_EQ(Record().num, 5);
}

TEST_F(GamePageTest, UndoWithoutCreditsPlaysTheInterludeThenUndoes) {
  DesktopHost desktop;
  // The host's video is replaced by the in-game interlude, which takes over the watched callback.
  // The credit depends on that callback being called at the end.
  desktop.playVideo = [this](std::function<void()> watched) {
    InterludePage::Play(*ui, std::move(watched));
  };
  // Named, not a temporary, so that the bridge lasts until the test ends and is in place before
  // the match opens.
  CallAndroid bridge_over_desktop(desktop, save);
  save.ISMakeSure = 0;
  save.myMoveBack = 0;
  Open(kModeAI, 0);
  Tap(7, 7);
  Run(0.6, 0.05);
  ASSERT_EQ(Record().num, 2);
  // With no credits the call only brings up the prompt. The undo itself has to wait for the video.
  page->session().moveBackCallBack();
  ASSERT_EQ(Messages(), std::vector<std::string>{"观看视频广告后可悔棋"});
  Press(Page("UI_PromptDialog"), "bg/btn_sure");
  Node* interlude = Page("InterludePage");
  ASSERT_NE(interlude, nullptr);
  EXPECT_EQ(TextAt(interlude, "bg/text_count"), "3");
  EXPECT_EQ(Record().num, 2) << "nothing is undone before the video ends";
  Run(2.0, 0.1);
  EXPECT_EQ(TextAt(interlude, "bg/text_count"), "1");
  // This makes 3.1 s altogether, just past the countdown of three seconds.
  Run(1.1, 0.1);
  EXPECT_EQ(Count("InterludePage"), 0u);
  // Two moves go at once, the AI's and the player's, so that it is the player's turn again. The
  // credit goes from 0 to 1 and back to 0.
  EXPECT_EQ(Record().num, 0) << "the watched video granted the credit and the undo spent it";
  EXPECT_EQ(save.myMoveBack.Get(), 0);
}

TEST_F(GamePageTest, AtLevelFourTheSearchAnswersWhileFramesGoOn) {
  save.ISMakeSure = 0;
  Open(kModeAI, 4);
  Tap(7, 7);
  ASSERT_TRUE(page->session().IsAiThinking());
  // Frames run (and the screen answers) while the worker searches.
  Frame(0.033);
  // The menu is opened while the session is still waiting for the AI, which shows that the search
  // does not hold up the frame thread.
  Press(&page->node(), "bg/btn_normal_more");
  EXPECT_TRUE(Shown(&page->node(), "bg/btn_normal_more/spr_package_bg"));
  Press(&page->node(), "bg/btn_normal_more");
  ASSERT_TRUE(WaitForAi());
  EXPECT_EQ(Record().num, 2);
  EXPECT_EQ(page->StoneCount(), 2u);
  EXPECT_TRUE(page->session().m_bIsMyTurn);
}

TEST_F(GamePageTest, LeavingDuringALevelFourSearchStopsIt) {
  save.ISMakeSure = 0;
  Open(kModeAI, 4);
  Tap(7, 7);
  Tap(3, 3, 0.0);  // too soon and not the player's turn: nothing
  // Gives the search request time to go out, so that leaving really interrupts a search in
  // progress.
  Run(0.2, 0.05);
  ASSERT_TRUE(page->session().IsAiThinking());
  Press(&page->node(), "bg/btn_normal_more");
  Press(&page->node(), "bg/btn_normal_more/spr_package_bg/btn_leave");
  EXPECT_TRUE(save.g_bIsPlayerExit);
  Frame();  // the page, its match and its worker go
  EXPECT_EQ(GamePage::Instance, nullptr);
  // A further second of frames gives a late answer or a results page the chance to appear; none
  // may.
  Run(1.0, 0.1);
  EXPECT_EQ(Count("OverPage"), 0u);
}

TEST_F(GamePageTest, AForbiddenMoveAtLevelThreeLosesTheMatch) {
  save.ISMakeSure = 0;
  // The save asks this source for the AI level when it decides whether the stored forbidden rule
  // applies, so it is set before the match opens.
  save.SetAILevelSource([] { return GameData::Instance().m_nAILevel; });
  save.ISForbid = 1;
  Open(kModeAI, 3);
  ASSERT_TRUE(GameInfo::Instance().IsForbid()) << "the stored rule counts above level 2";
  // White's answers are played for the AI before it finds its own; its late
  // answers are then dropped, as answers on the player's turn are.
  const int black[][2] = {{6, 7}, {8, 7}, {7, 6}, {7, 8}};
  const int white[][2] = {{0, 0}, {0, 2}, {0, 4}, {0, 6}};
  for (int i = 0; i < 4; ++i) {
    Tap(black[i][0], black[i][1]);
    // The move goes straight into the session as the AI's, which is what the true argument says.
    // White's stones thereby land on known, harmless points.
    page->session().showChessOnBoard(white[i][0], white[i][1], true);
  }
  ASSERT_EQ(Record().num, 8);
  Tap(7, 7);  // a double three
  EXPECT_TRUE(page->session().bGameOver);
  // A forbidden move has its own result value and is not recorded as an ordinary loss.
  EXPECT_EQ(GameData::Instance().nIsWinner, kResultForbidden);
  Run(0.6, 0.05);
  EXPECT_EQ(Count("OverPage"), 1u);
}

TEST_F(GamePageTest, TheTwoHundredTwentyFifthMoveIsADraw) {
  save.ISMakeSure = 0;
  Open(kModeTwoPlayers);
  // Colours in pairs along each row, shifted a row at a time: no line holds
  // more than two of a colour, so no five ever forms.
  std::vector<int> black, white;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x) ((x / 2 + y) % 2 == 0 ? black : white).push_back(MAKEPOS(x, y));
  // Black moves first and so needs 113 of the 225 points, one more than White. The swap gives
  // Black the larger half, whichever way the pattern falls.
  if (black.size() < white.size()) std::swap(black, white);
  ASSERT_EQ(black.size(), 113u);
  for (size_t i = 0; i < 225; ++i) {
    // Even turns are Black's and odd turns White's, each taking the next point of its own list:
    // turn 0 is black[0], turn 1 white[0], and turn 224 black[112].
    const int p = i % 2 == 0 ? black[i / 2] : white[i / 2];
    // The low four bits hold the column and the higher bits the row.
    page->session().showChessOnBoard(p & 15, p >> 4, false);
  }
  EXPECT_EQ(Record().num, 225);
  EXPECT_TRUE(page->session().bGameOver);
  EXPECT_EQ(GameData::Instance().nIsWinner, kResultDraw);
  // No frame has been stepped since the last move, so a draw opens its results page without any
  // delay.
  EXPECT_EQ(Count("OverPage"), 1u);
  EXPECT_EQ(page->StoneCount(), 225u);
}

TEST_F(GamePageTest, RestartingAnAiMatchAsksAndClearsTheBoard) {
  save.ISMakeSure = 0;
  Open(kModeAI, 0);
  Tap(7, 7);
  Run(0.6, 0.05);
  Tap(8, 8);
  Run(0.6, 0.05);
  ASSERT_EQ(Record().num, 4);
  Press(&page->node(), "bg/btn_normal_more");
  Press(&page->node(), "bg/btn_normal_more/spr_package_bg/btn_restart");
  ASSERT_EQ(Messages(), std::vector<std::string>{"重新开始本局会判负，\n扣除0积分"});
  // The match is restarted through the prompt, since giving up a running AI match counts as a
  // defeat.
  Press(Page("UI_PromptDialog"), "bg/btn_sure");
  Frame();
  EXPECT_EQ(Record().num, 0);
  EXPECT_EQ(page->StoneCount(), 0u);
  // With the last stone gone the flag has nothing to point at and must be hidden as well.
  EXPECT_FALSE(page->node().Find("bg/chessBoardBg/ChessShowFrame/spr_lastChessFlag")->visible);
}

TEST_F(GamePageTest, NextOnTheResultsPanelStartsTheNextGameWithTheColoursSwapped) {
  save.ISMakeSure = 0;
  Open(kModeAI, 0);
  // Black (the player) makes five along row 7; White's moves are played for
  // the AI before it finds its own.
  for (int i = 0; i < 4; ++i) {
    Tap(3 + i, 7);
    // Placing White's reply at once keeps the AI from blocking Black's row. The next tap comes 0.2
    // s later, before the quick AI's 0.5 s are over.
    page->session().showChessOnBoard(3 + i, 9, true);
  }
  Tap(7, 7);
  ASSERT_TRUE(page->session().bGameOver);
  // Long enough for the blinking and the pause after it, which together take up to about 3.4 s.
  Run(3.5, 0.05);
  Node* over = Page("OverPage");
  ASSERT_NE(over, nullptr);
  Press(over, "bg/btn_goOn");
  Run(0.6, 0.05);
  EXPECT_EQ(Count("OverPage"), 0u);
  EXPECT_FALSE(page->session().bGameOver);
  EXPECT_FALSE(page->session().m_bIsFirst) << "the player has White now";
  // Swapping the colours gives the computer Black, so the fresh board already holds its opening
  // move after 0.6 s.
  ASSERT_EQ(Record().num, 1) << "a fresh board, and the computer opens";
  EXPECT_EQ(page->StoneCount(), 1u);
  EXPECT_TRUE(page->session().m_bIsMyTurn);
  const int opening = Record().pos[0];
  // Picks the point to the left of the opening stone, or column 1 if that stone is on column 0.
  // With one stone on the board that point is empty: an opening at (7, 7) gives (6, 7).
  const int x = (opening & 15) == 0 ? 1 : (opening & 15) - 1;
  Tap(x, opening >> 4);
  EXPECT_EQ(Record().num, 2) << "taps play again";
}

TEST_F(GamePageTest, TheColourBadgesFollowTheColoursOfEachRestart) {
  Open(kModeAI, 0);
  Node* mine = page->node().Find("bg/myInfo/spr_colour");
  Node* rival = page->node().Find("bg/rivalInfo/spr_colour");
  // White, Black, White again: the badges must follow in both directions, not only away from the
  // colours the match opened with.
  for (bool first : {false, true, false}) {
    SCOPED_TRACE(first ? "player Black" : "player White");
    // What the results panel's next game and the restart button do.
    page->SetPlayerFirst(first);
    page->Restart();
    Run(0.1, 0.05);
    EXPECT_EQ(mine->image, first ? "stone_black" : "stone_white");
    EXPECT_EQ(rival->image, first ? "stone_white" : "stone_black");
  }
}

TEST_F(GamePageTest, ChoosingBlackAsBlackOnAnEmptyBoardChangesNothing) {
  Open(kModeAI, 0);
  // Set again just before the press, so the check afterwards can show whether the button changed
  // the state.
  GameData::Instance().m_nGameState = kStatePlayingAI;
  Press(&page->node(), "bg/selectColorFrame/btn_select_black");
  Run(0.6, 0.05);
  EXPECT_EQ(GameData::Instance().m_nGameState, kStatePlayingAI) << "no restart";
  EXPECT_EQ(Record().num, 0);
  EXPECT_TRUE(page->session().m_bIsMyTurn);
}

TEST_F(GamePageTest, ARestartReadsTheDisplaySwitches) {
  Open(kModeTwoPlayers);
  // Two of the switches are written straight to the store while the match is open, so the session
  // can only learn of them by reading them on restart. The third has no value here and must come
  // out false.
  store->SetInt("qx_wzq_make_sure_yqz", 1);
  store->SetInt("qx_wzq_forbid_prompt_yqz", 1);
  page->session().restartGame();
  EXPECT_TRUE(page->session().m_bRestartMakeSure);
  EXPECT_FALSE(page->session().m_bRestartShowCount);
  EXPECT_TRUE(page->session().m_bRestartForbidPrompt);
}

TEST_F(GamePageTest, AnAnswerCreditRestartsTheStageAndMarksTheAnswer) {
  OpenStageWithAnswer(0);
  ASSERT_EQ(Record().num, 4);
  EXPECT_EQ(TextAt(&page->node(), "bg/titleBg/text_title"), "小试牛刀 第2关");
  EXPECT_TRUE(Shown(&page->node(), "bg/btn_challenge_more"));
  EXPECT_FALSE(Shown(&page->node(), "bg/btn_normal_more"));

  // No credit: the video prompt, and nothing spent.
  Press(&page->node(), "bg/btn_challenge_more");
  Press(&page->node(), "bg/btn_challenge_more/spr_package_bg/btn_get_answer");
  EXPECT_EQ(Messages(), std::vector<std::string>{"观看视频获得答案次数"});
  EXPECT_FALSE(page->m_bIsUseAnswer);
  // Declining the video closes the prompt, and the frame after it lets the prompt go before the
  // next step.
  Press(Page("UI_PromptDialog"), "bg/btn_cancle");
  Frame();

  save.myGetAnswer = 150;
  Frame();
  EXPECT_EQ(
      TextAt(&page->node(), "bg/btn_challenge_more/spr_package_bg/btn_get_answer/text_answerCount"),
      "99+");
  save.myGetAnswer = 1;
  // Spends the one credit, starts the stage afresh and sets m_bIsUseAnswer. The marks belong to
  // the laid out position, so they are looked for only after the run.
  page->getAnswerCallBack();
  EXPECT_EQ(save.myGetAnswer.Get(), 0);
  EXPECT_TRUE(page->m_bIsUseAnswer);
  Run(0.3, 0.05);
  ASSERT_EQ(Record().num, 4) << "the stage is laid out again";
  Node* marks = page->node().Find("bg/chessBoardBg/ChessShowFrame");
  // Marks are children of the board frame named by packed point, 9 + 16 * 7 = 121 for the first
  // move, and numbered in the order to be played.
  Node* first = marks->Child(std::to_string(MAKEPOS(9, 7)));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->FindAs<Label>("Text")->text, "1");
  EXPECT_NE(marks->Child(std::to_string(MAKEPOS(6, 7))), nullptr);
  page->getAnswerCallBack();  // shown already: nothing more is spent
  EXPECT_EQ(save.myGetAnswer.Get(), 0);

  Tap(9, 7);
  Frame();
  // Playing a marked point takes its mark away, and the answer then no longer counts as shown.
  EXPECT_EQ(marks->Child(std::to_string(MAKEPOS(9, 7))), nullptr);
  EXPECT_FALSE(page->m_bIsUseAnswer);
}

TEST_F(GamePageTest, AfterARestartTheAnswerCanBeAskedForAgain) {
  OpenStageWithAnswer(2);
  Node* marks = page->node().Find("bg/chessBoardBg/ChessShowFrame");
  page->getAnswerCallBack();
  Run(0.3, 0.05);
  ASSERT_NE(marks->Child(std::to_string(MAKEPOS(9, 7))), nullptr);

  Press(&page->node(), "bg/btn_challenge_more");
  Press(&page->node(), "bg/btn_challenge_more/spr_package_bg/btn_restart");
  Run(0.3, 0.05);
  // The restart has to remove the marks and the flag together. If the flag stayed set, the next
  // request would be taken for an answer already on show and would do nothing.
  EXPECT_EQ(marks->Child(std::to_string(MAKEPOS(9, 7))), nullptr);
  EXPECT_FALSE(page->m_bIsUseAnswer) << "the marks went with the attempt";
  page->getAnswerCallBack();
  // Both credits are gone: each request that puts the marks on a new attempt costs one.
  EXPECT_EQ(save.myGetAnswer.Get(), 0);
  Run(0.3, 0.05);
  EXPECT_NE(marks->Child(std::to_string(MAKEPOS(9, 7))), nullptr);
}

TEST_F(GamePageTest, AnAnswerThatCannotBeReadKeepsTheCreditAndSaysWhy) {
  save.ISMakeSure = 0;
  save.m_nChallengeLevel = 1;
  save.m_nChallengeStage = 2;
  save.challengeInitStep = {{7, 7, 8, 7}, {0, 0, 0, 2}};
  // Stage 2's list was malformed, and the data folder has no answer file.
  save.challengeAnswer = {{}, {{1, 1}, {}}};
  // The same page serves both passes, with a credit and then without. Both must give the same
  // message, so the answer has to be looked for before the credit count decides between spending
  // and offering a video.
  for (int credits : {1, 0}) {
    SCOPED_TRACE(credits);
    save.myGetAnswer = credits;
    if (!page) Open(kModeChallenge, 4);
    Run(0.3, 0.05);
    page->getAnswerCallBack();
    Run(0.3, 0.05);
    // A credit may be taken only once there is an answer to show for it.
    EXPECT_EQ(save.myGetAnswer.Get(), credits);
    EXPECT_FALSE(page->m_bIsUseAnswer);
    ASSERT_EQ(Messages().size(), 1u) << "no video is offered for it either";
    EXPECT_EQ(Messages()[0].rfind(GamePage::kTextAnswerMissing, 0), 0u) << Messages()[0];
    EXPECT_NE(Messages()[0].find("Challenge/"), std::string::npos) << "names the file";
    // The prompt is closed before the next pass, which again expects exactly one message.
    Press(Page("UI_PromptDialog"), "bg/btn_singleSure");
    Frame();
  }
}

TEST_F(GamePageTest, AnAnswerNotReadYetIsReadFromTheLevelsFile) {
  std::filesystem::copy(std::filesystem::path(GOMOKU_SOURCE_DATA) / "Challenge",
                        data_ / "Challenge", std::filesystem::copy_options::recursive);
  save.ISMakeSure = 0;
  save.m_nChallengeLevel = 0;
  save.m_nChallengeStage = 1;
  save.challengeInitStep = {{7, 7, 8, 7}, {0, 0, 0, 2}};
  // An empty list means that no answers have been read yet, so the request itself has to load them
  // from the data folder.
  save.challengeAnswer.clear();
  save.myGetAnswer = 1;
  Open(kModeChallenge, 4);
  Run(0.3, 0.05);
  page->getAnswerCallBack();
  Run(0.3, 0.05);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(save.myGetAnswer.Get(), 0);
  // The list gets one entry for each of the five levels, and level 0's is filled in.
  ASSERT_EQ(save.challengeAnswer.size(), 5u);
  ASSERT_GE(save.challengeAnswer[0].size(), 1u);
  const std::vector<int>& xy = save.challengeAnswer[0][0];
  ASSERT_GE(xy.size(), 2u);
  EXPECT_NE(page->node()
                .Find("bg/chessBoardBg/ChessShowFrame")
                ->Child(std::to_string(MAKEPOS(xy[0], xy[1]))),
            nullptr);
}

TEST_F(GamePageTest, AWholeMatchAgainstLevelZeroEndsOnItsResultsPanel) {
  save.ISMakeSure = 1;  // with the confirm step, as a new player has it
  Open(kModeAI, 0);
  // Kept from before the match, because the reward is checked as a change from this value.
  const int experience = save.m_nExperience;
  // The player taps the first empty point of a spiral round the centre and
  // confirms; the quick AI answers each move.
  int taps = 0;
  // Only the player's turns are counted, as the waiting branch skips the increment. A full board
  // has at most 113 moves for Black, so 120 does not cut a match short.
  while (!page->session().bGameOver && taps < 120) {
    if (!page->session().m_bIsMyTurn) {
      Run(0.6, 0.05);
      continue;
    }
    bool tapped = false;
    // Each r scans the whole square of side 2r + 1 round the centre. The smaller squares were
    // found full, so the first empty point lies on the new ring. At r = 7 the square covers the
    // full board from 0 to 14.
    for (int r = 0; r < 8 && !tapped; ++r)
      for (int y = 7 - r; y <= 7 + r && !tapped; ++y)
        for (int x = 7 - r; x <= 7 + r && !tapped; ++x)
          if (x >= 0 && y >= 0 && x < 15 && y < 15 &&
              GameInfo::Instance().MapCell(MAKEPOS(x, y)) == EmptyPoint) {
            Tap(x, y);
            Confirm();
            tapped = true;
          }
    ++taps;
  }
  ASSERT_TRUE(page->session().bGameOver);
  Run(3.5, 0.05);
  Node* over = Page("OverPage");
  ASSERT_NE(over, nullptr) << "the results panel opens after the blink";
  EXPECT_EQ(save.getVSAiPlayCount(0), 1);
  const int result = GameData::Instance().nIsWinner;
  EXPECT_EQ(save.getVSAiWinCount(0), result == kResultWin ? 1 : 0);
  // A win is worth 5 and a loss costs 5, but experience does not fall below 0: a new player with 0
  // who loses stays at 0. Any other result changes nothing.
  EXPECT_EQ(save.m_nExperience.Get(), std::max(0, experience + (result == kResultWin    ? 5
                                                                : result == kResultLoss ? -5
                                                                                        : 0)));
  EXPECT_EQ(save.m_nTotalPlayRound.Get(), 1);
}

TEST_F(GamePageTest, AChallengeStageIsWonWithItsAnswerAndTheNextOneOpens) {
  std::filesystem::copy(std::filesystem::path(GOMOKU_SOURCE_DATA) / "Challenge",
                        data_ / "Challenge", std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(
      std::filesystem::path(GOMOKU_SOURCE_DATA) / "UI" / "ChallengeChoose.json",
      data_ / "UI" / "ChallengeChoose.json", std::filesystem::copy_options::overwrite_existing);
  save.ISMakeSure = 0;
  Boot();
  ASSERT_NE(ui->GetUI("ChallengeChoose"), nullptr);
  ASSERT_NE(ChallengePage::Instance, nullptr);
  ChallengePage::Instance->showStageInLevel(0);
  // The level's list has to be shown first; playStage then takes the stage number from 1 within it
  // and opens the match screen.
  ChallengePage::Instance->playStage(1);
  page = GamePage::Instance;
  ASSERT_NE(page, nullptr);
  Run(0.3, 0.05);
  const int laid = Record().num;
  ASSERT_GT(laid, 0);
  ASSERT_EQ(save.challengeAnswer.size(), 5u);
  const std::vector<int> answer = save.challengeAnswer[0][0];
  ASSERT_GE(answer.size(), 4u);
  // Black plays the answer; White (the search AI) blocks each four.
  for (size_t i = 0; i + 1 < answer.size() && !page->session().bGameOver; i += 2) {
    const int p = MAKEPOS(answer[i], answer[i + 1]);
    // White may have taken a point that the answer names. Its remaining moves then no longer
    // apply, and the scan further down finishes the game.
    if (GameInfo::Instance().MapCell(p) != EmptyPoint) break;  // White took this end
    Tap(answer[i], answer[i + 1]);
    if (!page->session().bGameOver) {
      // White must have answered before the next tap, because taps during the AI's turn are
      // ignored.
      ASSERT_TRUE(WaitForAi());
    }
  }
  // The final four's other end, when White blocked the one the answer names.
  for (int p = 0; p < 256 && !page->session().bGameOver; ++p)
    if ((p & 15) < 15 && (p >> 4) < 15 && GameInfo::Instance().MapCell(p) == EmptyPoint &&
        GameInfo::Instance().PointCode(Black, p) == FMP_5)
      Tap(p & 15, p >> 4);
  ASSERT_TRUE(page->session().bGameOver);
  EXPECT_EQ(GameData::Instance().nIsWinner, kResultWin);
  Run(3.5, 0.05);
  ASSERT_NE(Page("OverPage"), nullptr);
  // The key counts level and stage from 0, so the pair 0, 0 is the first stage of level 0.
  EXPECT_EQ(store->GetInt("qx_wzq_cj_0_0_pass", 0), 1);
  // The list under the screen shows the stage passed and the next one open,
  // without leaving the level first.
  Node* list = Page("ChallengeChoose");
  ASSERT_NE(list, nullptr);
  const std::string stages = "Scroll_View/Viewport/Panel/Panel0/btn_Stage_";
  ASSERT_NE(list->Find(stages + "1"), nullptr);
  EXPECT_TRUE(list->Find(stages + "1")->GetBehaviour<BtnStage>()->m_bIsPassed);
  // Passing stage 1 is what unlocks stage 2. Both buttons are read while the match screen is still
  // open above the list.
  EXPECT_FALSE(list->Find(stages + "2")->GetBehaviour<BtnStage>()->m_bIsLocked);
  EXPECT_TRUE(page->HasNextStage());
  // Goes on to stage 2 in the same page, so page stays valid for the checks that follow.
  page->PlayNextStage();
  Run(0.3, 0.05);
  EXPECT_EQ(save.m_nChallengeStage, 2);
  EXPECT_EQ(TextAt(&page->node(), "bg/titleBg/text_title"), "初窥门径 第2关");
  EXPECT_FALSE(page->session().bGameOver);
  EXPECT_GT(Record().num, 0) << "stage 2 is laid out";
}

TEST_F(GamePageTest, ARandomMatchAgainstTheLocalAiStartsAsTheRoomSays) {
  save.ISMakeSure = 0;
  Boot();
  GameData& data = GameData::Instance();
  data.nGameMode = kModeOnlineRandom;
  data.m_nAILevel = 0;
  data.m_nGameState = data.m_nLastState = kStatePlayingOnline;
  ASSERT_NE(ui->GetUI("GamePage"), nullptr);
  page = GamePage::Instance;
  EXPECT_EQ(TextAt(&page->node(), "bg/titleBg/text_title"), "联网对战");
  EXPECT_TRUE(Shown(&page->node(), "bg/playVsNet/btn_net_level_more"));
  MatchSession& session = page->session();
  // Set before the game starts, so that the local AI is already known as the opponent when its
  // opening move falls due.
  session.m_bIsNetUseAI = true;
  session.initForGameStart(false);  // the player has White
  EXPECT_TRUE(Shown(&page->node(), "bg/banner"));
  EXPECT_EQ(TextAt(&page->node(), "bg/banner/text_banner"), "游戏开始");
  EXPECT_FALSE(session.m_bIsMyTurn);
  Run(2.1, 0.05);
  EXPECT_FALSE(Shown(&page->node(), "bg/banner")) << "hidden after 2 s";
  EXPECT_EQ(Record().num, 0) << "the AI opens only after 2.8 s";
  Run(0.8, 0.05);
  // 2.1 s and 0.8 s make 2.9 s, just past the 2.8 s delay.
  ASSERT_EQ(Record().num, 1);
  EXPECT_TRUE(session.m_bIsMyTurn);
  Tap(3, 3, 0.45);
  ASSERT_EQ(Record().num, 2);
  Run(2.6, 0.05);
  EXPECT_EQ(Record().num, 2) << "the online AI answers after 2.8 s";
  // The reply is bracketed: it is not there after 2.6 s and has arrived after 3.0 s.
  Run(0.4, 0.05);
  EXPECT_EQ(Record().num, 3);
}

TEST_F(GamePageTest, PastOneHundredSixtyMovesTheSearchLevelsAnswerWithTheQuickAi) {
  save.ISMakeSure = 0;
  Open(kModeAI, 4);
  // The no-five pattern of the draw test, Black's points for the player and
  // White's played for the AI before it answers.
  std::vector<int> black, white;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x) ((x / 2 + y) % 2 == 0 ? black : white).push_back(MAKEPOS(x, y));
  if (black.size() < white.size()) std::swap(black, white);
  MatchSession& session = page->session();
  for (size_t i = 0; i < 80; ++i) {
    session.showChessOnBoard(black[i] & 15, black[i] >> 4, false);
    // White's move follows at once, in the same frame as Black's, so a search requested in between
    // no longer has a turn to answer.
    session.showChessOnBoard(white[i] & 15, white[i] >> 4, true);
    Frame(0.15);  // the search asked for meanwhile finds it is not its turn
  }
  EXPECT_FALSE(page->ai()->Watching());
  ASSERT_EQ(Record().num, 160);
  session.showChessOnBoard(black[80] & 15, black[80] >> 4, false);
  ASSERT_EQ(Record().num, 161);
  Run(0.2, 0.05);
  // After 0.2 s a search would be under way and watched. Neither that nor a move is seen, which
  // leaves the quick AI, whose answer lands between 0.2 s and 0.6 s.
  EXPECT_FALSE(page->ai()->Watching()) << "no search: the quick AI waits its 0.5 s";
  EXPECT_EQ(Record().num, 161);
  Run(0.4, 0.05);
  EXPECT_EQ(Record().num, 162);
}

TEST_F(GamePageTest, AChallengeLostIsRetriedAndItsUndoStopsAtThePosition) {
  save.ISMakeSure = 0;
  save.m_nChallengeLevel = 0;
  save.m_nChallengeStage = 1;
  // White already has an open four: whatever Black does, the AI wins.
  save.challengeInitStep = {{0, 0, 0, 2, 0, 4, 0, 6}, {7, 7, 8, 7, 9, 7, 10, 7}};
  save.myMoveBack = 5;
  Open(kModeChallenge, 4);
  Run(0.3, 0.05);
  ASSERT_EQ(Record().num, 8);
  // Undo never reaches into the position.
  page->session().moveBackCallBack();
  // The eight laid out stones count as moves in the record, but undo stops at them, and a refused
  // undo costs no credit.
  EXPECT_EQ(Record().num, 8);
  EXPECT_EQ(save.myMoveBack.Get(), 5);

  // (3, 3) blocks neither end of White's four, whose open points are (6, 7) and (11, 7).
  Tap(3, 3);
  ASSERT_TRUE(WaitForAi());
  ASSERT_TRUE(page->session().bGameOver);
  EXPECT_EQ(GameData::Instance().nIsWinner, kResultLoss);
  Run(3.5, 0.05);
  Node* over = Page("OverPage");
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE(Shown(over, "challenge/btn_replay"));
  // A stage that was lost offers a replay only; the way to the next stage stays closed, and no
  // pass is stored.
  EXPECT_FALSE(Shown(over, "challenge/btn_next"));
  EXPECT_EQ(store->GetInt("qx_wzq_cj_0_0_pass", 0), 0);
  Press(over, "challenge/btn_replay");
  Run(0.3, 0.05);
  EXPECT_EQ(Count("OverPage"), 0u);
  EXPECT_EQ(Record().num, 8) << "the stage is laid out again";
  EXPECT_FALSE(page->session().bGameOver);
  EXPECT_TRUE(page->session().m_bIsMyTurn);
}

TEST_F(GamePageTest, ThePlayersOwnHeadIsPictureZeroUntilOneIsChosen) {
  // The case without a choice has to come first, because the head stored for the second pass stays
  // in the store.
  for (int head : {GameSave::kNoHead, 2}) {
    if (head != GameSave::kNoHead) store->SetInt(keys::kFirstHead, head);
    if (!ui) Boot();
    GameData::Instance().nGameMode = kModeAI;
    ASSERT_NE(ui->GetUI("GamePage"), nullptr);
    EXPECT_EQ(GamePage::Instance->node().Find("bg/myInfo/bg_head/spr_head")->image,
              "head_" + std::to_string(head == GameSave::kNoHead ? 0 : head));
    // The page is closed and a frame stepped, so that the next GetUI builds a new page and reads
    // the stored head again.
    GamePage::Instance->Close();
    Frame();
  }
}

TEST_F(GamePageTest, ChoosingWhiteLetsTheComputerOpen) {
  Open(kModeAI, 0);
  Press(&page->node(), "bg/selectColorFrame/btn_select_white");
  // The opening move comes within 0.2 s, sooner than the 0.5 s the quick AI takes to answer a
  // move.
  Run(0.2, 0.05);
  EXPECT_EQ(Record().num, 1);
  EXPECT_FALSE(page->session().m_bIsFirst);
  EXPECT_EQ(page->node().Find("bg/myInfo/spr_colour")->image, "stone_white");
}

TEST_F(GamePageTest, TheLevelChooserStartsAMatchAtItsLevel) {
  Boot();
  Node* chooser = ui->GetUI("LevelChoose");
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(TextAt(chooser, "btn_level_3/text_title"), "出神入化");
  EXPECT_FALSE(Shown(chooser, "btn_level_2/spr_lock"));
  save.simulateGold = 321;
  EXPECT_EQ(TextAt(chooser, "goldTextBg/playerGold"), "321");
  Press(chooser, "btn_level_2");
  ASSERT_NE(GamePage::Instance, nullptr);
  EXPECT_EQ(GameData::Instance().m_nAILevel, 2);
  EXPECT_EQ(GameData::Instance().nGameMode, kModeAI);
  Press(chooser, "btn_go_back");
  Frame();
  EXPECT_EQ(Count("LevelChoose"), 0u);
}

TEST_F(GamePageTest, LockedLevelsOpenTheRatingPage) {
  // These three values are in place before Boot and make level 4 show its lock. Without them, in
  // the test above, level 2 is open.
  ads.allowRating = true;
  save.QXIType = 3;
  save.QXVersion = "another version";
  Boot();
  Node* chooser = ui->GetUI("LevelChoose");
  EXPECT_TRUE(Shown(chooser, "btn_level_4/spr_lock"));
  Press(chooser, "btn_level_4");
  EXPECT_EQ(Count("RatePage"), 1u);
  EXPECT_EQ(rateNotices, std::vector<int>{2});
  // Pressing a locked level leads to the rating page instead of a match.
  EXPECT_EQ(Count("GamePage"), 0u);
  LevelChoosePage::Instance->unlockSelect();
  // Unlocking updates the chooser that is already open, so the lock goes without reopening it.
  EXPECT_FALSE(Shown(chooser, "btn_level_4/spr_lock"));
}

}  // namespace
}  // namespace gomoku::testing
