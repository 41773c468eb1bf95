// The results panel over the shipped template: what it shows and scores in
// each mode, its buttons, the friend-room countdown and invitation, the
// rating page and the interstitials.
#include "match/over_page.h"

#include <gtest/gtest.h>

#include "match/game_data.h"
#include "match/result_rules.h"
#include "persistence/store_keys.h"
#include "tests/shell/shell_fixture.h"

namespace gomoku::testing {
namespace {

// Opens the results panel in the booted shell and checks it from outside: node texts, pictures and
// visibility, then the effect of button presses. A test first fills the save, the game data and
// the room state, calls Open with a mode and a result type, and reads the page. What the panel
// does to its surroundings lands in lists: host calls here, room messages in the fixture, sounds
// and native calls in the shell's fakes. These lists grow until cleared, and their order is part
// of what is checked. A pressed close takes effect by the next Frame.
struct RecordingHost : OverPageHost {
  int MoveCount() const override { return moves; }
  int PlaySeconds() const override { return seconds; }
  bool PlayerFirst() const override { return first; }
  bool HasNextStage() const override { return nextStage; }
  void SetPlayerFirst(bool f) override {
    first = f;
    calls.push_back(f ? "first" : "second");
  }
  void SetMyTurn(bool mine) override { calls.push_back(mine ? "my turn" : "their turn"); }
  void Restart() override { calls.push_back("restart"); }
  void GoHome() override { calls.push_back("home"); }
  void CloseMatchScreen() override { calls.push_back("close screen"); }
  void PlayNextStage() override { calls.push_back("next stage"); }
  void RefreshStageList() override { calls.push_back("refresh stages"); }

  int moves = 37;
  int seconds = 125;
  bool first = true;
  bool nextStage = true;
  std::vector<std::string> calls;
};

class OverPageTest : public ShellTest {
 protected:
  // GameData and RoomResultState are shared instances, so both are reset here or one test's values
  // would reach the next. The send callback has to be set after the reset, which would otherwise
  // wipe it. It records each message with its result number, as in "ONE_MORE_ROUND_C2S 0".
  OverPageTest() {
    data = GameData{};
    room = RoomResultState{};
    room.send = [this](const std::string& message, int result) {
      sent.push_back(message + " " + std::to_string(result));
    };
    OverPage::Register();
    Boot();
  }
  OverPageArgs Args() { return {&host, hostAlive}; }

  // Opens the panel for a result in a mode.
  Node* Open(int mode, int type) {
    // The mode reaches the panel through GameData and only the result type is passed to Show, so
    // the mode has to be set first.
    data.nGameMode = mode;
    OverPage* page = OverPage::Show(*ui, Args(), type);
    EXPECT_NE(page, nullptr);
    return page ? &page->node() : nullptr;
  }
  Node* Panel() { return Page("OverPage"); }

  GameData& data = GameData::Instance();
  RoomResultState& room = RoomResultState::Instance();
  RecordingHost host;
  std::shared_ptr<bool> hostAlive = std::make_shared<bool>(true);
  AudioManager audio{audioOut, save};
  std::vector<std::string> sent;
};

TEST_F(OverPageTest, ALossAgainstTheAiTakesExperienceDownToZeroAndNoFurther) {
  save.m_nExperience = 3;
  save.strMyNick = "棋友";
  store->SetInt(keys::kFirstHead, 2);
  data.m_nAILevel = 0;
  Node* page = Open(kModeAI, kResultLoss);
  // A loss at level 0 costs 5, and 3 - 5 is held at 0. The change label still shows the full -5,
  // not the 3 points really lost.
  EXPECT_EQ(save.m_nExperience, 0);
  EXPECT_EQ(TextAt(page, "bg/aiInfo/text_exp"), "经验 0");
  EXPECT_EQ(TextAt(page, "bg/aiInfo/text_change"), "-5");
  EXPECT_EQ(TextAt(page, "bg/text_result"), "黑棋负");
  EXPECT_EQ(page->Find("bg/spr_result")->image, "result_lose");
  EXPECT_EQ(TextAt(page, "bg/stepInfo/text_steps"), "本局步数 37");
  // The host reports 125 seconds, which is 2 minutes and 5 seconds.
  EXPECT_EQ(TextAt(page, "bg/stepInfo/text_time"), "本局用时 00:02:05");
  EXPECT_EQ(TextAt(page, "bg/players/my/text_name"), "棋友");
  EXPECT_EQ(TextAt(page, "bg/players/my/levelBg/text_level"), "白丁");
  EXPECT_EQ(page->Find("bg/players/my/spr_head")->image, "head_2");
  EXPECT_EQ(TextAt(page, "bg/players/rival/text_name"), "初出茅庐");
  // The computer as the match screen draws it.
  EXPECT_EQ(page->Find("bg/players/rival/spr_head")->image, "mode_ai");
  EXPECT_EQ(page->Find("bg/players/rival/spr_frame")->color, (Color{78, 154, 107, 255}));
  EXPECT_FALSE(Shown(page, "bg/players/rival/levelBg"));
  EXPECT_TRUE(Shown(page, "bg/btn_goOn"));
  EXPECT_FALSE(Shown(page, "challenge"));
  EXPECT_EQ(audioOut.effects, (std::vector<int>{AudioManager::kGameLose}));
  // The loss counts as a game played at level 0 but not as a win.
  EXPECT_EQ(save.getVSAiPlayCount(0), 1);
  EXPECT_EQ(save.getVSAiWinCount(0), 0);
  EXPECT_EQ(save.m_nTotalPlayRound, 1);
}

TEST_F(OverPageTest, WithNoHeadChosenThePlayerIsPictureZeroAsOnTheBoard) {
  Node* page = Open(kModeAI, kResultWin);
  EXPECT_EQ(page->Find("bg/players/my/spr_head")->image, "head_0");
  EXPECT_EQ(page->Find("bg/players/rival/spr_head")->image, "mode_ai");
}

TEST_F(OverPageTest, ExperienceTitlesAtTheFirstThreshold) {
  for (const auto& [experience, title] :
       std::vector<std::pair<int, std::string>>{{30, "草民"}, {29, "白丁"}}) {
    save.m_nExperience = experience;
    // The draw matters here: a win or loss would move the experience off the threshold before the
    // title is read.
    Node* page = Open(kModeAI, kResultDraw);  // a draw changes nothing
    EXPECT_EQ(TextAt(page, "bg/players/my/levelBg/text_level"), title) << experience;
    EXPECT_EQ(TextAt(page, "bg/aiInfo/text_change"), "0");
    EXPECT_FALSE(Shown(page, "bg/spr_result"));
    Press(page, "bg/btn_close");
    Frame();
  }
}

TEST_F(OverPageTest, AForbiddenMoveAgainstTheAiIsScoredForTheSideThatMadeIt) {
  struct Case {
    bool playerBlack;
    int experience;
    int wins;
    int sound;
    const char* picture;
  };
  save.m_nExperience = 100;
  data.m_nAILevel = 3;
  // The rows share one save and run in order. At level 3 a result is worth 20, so Black's
  // forbidden move takes 100 to 80, and the computer's then brings 80 back to 100. The win count
  // goes from 0 to 1 in the same way.
  for (const Case& c : {Case{true, 80, 0, AudioManager::kGameLose, "result_lose"},
                        Case{false, 100, 1, AudioManager::kGameWin, "result_win"}}) {
    SCOPED_TRACE(c.playerBlack ? "player Black" : "player White");
    host.first = c.playerBlack;
    // The recorded sounds would otherwise still hold the first row's when the second is compared.
    audioOut.effects.clear();
    Node* page = Open(kModeAI, kResultForbidden);
    // The line is the same in both rows because a forbidden move is made by Black, so White wins
    // whichever side the player has.
    EXPECT_EQ(TextAt(page, "bg/text_result"), "白棋胜");
    EXPECT_EQ(save.m_nExperience, c.experience);
    EXPECT_EQ(save.getVSAiWinCount(3), c.wins);
    EXPECT_EQ(page->Find("bg/spr_result")->image, c.picture);
    EXPECT_EQ(audioOut.effects, std::vector<int>{c.sound});
    Press(page, "bg/btn_close");
    Frame();
  }
  EXPECT_EQ(save.getVSAiPlayCount(3), 2);
}

TEST_F(OverPageTest, OnlineRanksAndTheScoreChange) {
  room.m_nRivalHeadIndex = 1;
  room.m_strRivalName = "远方棋手";
  room.m_nRivalIntegral = 1300;
  room.m_strUseTime = "00:05:10";
  // The change is stored without regard to the result, and the panel picks the sign: a loss shows
  // -12, a win or a draw +12.
  room.m_nIntegralChange = 12;
  struct Case {
    int score;
    int type;
    const char* title;
    const char* change;
  };
  for (const Case& c :
       {Case{6000, kResultWin, "棋圣", "+12"}, Case{9999, kResultWin, "棋圣", "+12"},
        Case{1299, kResultLoss, "一级", "-12"}, Case{1300, kResultDraw, "一段", "+12"}}) {
    SCOPED_TRACE(c.score);
    save.m_nIntegral = c.score;
    Node* page = Open(kModeOnlineRandom, c.type);
    EXPECT_EQ(TextAt(page, "bg/players/my/levelBg/text_level"), c.title);
    // The score appears exactly as saved; the panel does not add the change to it.
    EXPECT_EQ(TextAt(page, "bg/netInfo/text_score"), "积分 " + std::to_string(c.score));
    EXPECT_EQ(TextAt(page, "bg/netInfo/text_change"), c.change);
    // Online the time comes from the room's text. The host's 125 seconds would have read 00:02:05.
    EXPECT_EQ(TextAt(page, "bg/stepInfo/text_time"), "本局用时 00:05:10");
    EXPECT_EQ(TextAt(page, "bg/players/rival/text_name"), "远方棋手");
    EXPECT_EQ(TextAt(page, "bg/players/rival/levelBg/text_level"), "一段");
    EXPECT_EQ(page->Find("bg/players/rival/spr_head")->image, "head_1");
    Press(page, "bg/btn_close");
    Frame();
  }
  EXPECT_EQ(nativeHost.calls, std::vector<std::string>{});  // no interstitial online
}

TEST_F(OverPageTest, AFinishedFriendSeriesWithRoundsLeft) {
  room.bIsTotalOver = true;
  room.m_nRoundTotal = 3;
  room.m_nPlayedRound = 1;  // this match is the second
  data.netMyWinCount = 1;
  data.netRivalWinCount = 1;
  for (const bool owner : {true, false}) {
    SCOPED_TRACE(owner ? "owner" : "guest");
    // Opening the panel sets the played rounds back to 0, so the second pass has to restore the
    // value.
    room.m_nPlayedRound = 1;
    room.myUID = 7;
    // The player owns the room when both ids match, and only the owner is offered another series.
    room.nHomeOwnerUid = owner ? 7 : 8;
    host.calls.clear();
    data.m_nGameState = kStateOver;
    Node* page = Open(kModeFriendRoom, kResultLoss);
    // One round was played before and this match makes two, so 3 - 2 leaves one unfinished.
    EXPECT_EQ(TextAt(page, "bg/friendTotal/text_series"), "共3局,胜1局，负1局，未完成1局");
    EXPECT_EQ(TextAt(page, "bg/friendTotal/text_score"), "1:1");
    EXPECT_TRUE(Shown(page, "bg/friendTotal"));
    EXPECT_FALSE(Shown(page, "bg/friendRound"));
    EXPECT_EQ(Shown(page, "bg/friendTotal/btn_onceMore"), owner);
    EXPECT_EQ(room.m_nPlayedRound, 0);
    EXPECT_EQ(data.m_nGameState, kStateColourChosen);
    // Both calls come from opening the panel, before a button is pressed: the board is already
    // made ready for a possible new series.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"their turn", "restart"}));
    if (owner) {
      Press(page, "bg/friendTotal/btn_onceMore");
      EXPECT_EQ(sent, std::vector<std::string>{"ONE_MORE_ROUND_C2S 0"});
    }
    Press(page, "bg/friendTotal/btn_back");
    EXPECT_EQ(host.calls.back(), "home");
    Frame();
    EXPECT_EQ(Panel(), nullptr);
  }
}

TEST_F(OverPageTest, TheNextRoundCountdownShowsEachSecondAndStaysAtZero) {
  room.m_nRoundTotal = 3;
  room.m_nNetFriendTime = 5;
  Node* page = Open(kModeFriendRoom, kResultWin);
  EXPECT_FALSE(Shown(page, "bg/btn_close"));
  // The series is not over, so opening the panel counts this match and the line reads 1/3.
  EXPECT_EQ(room.m_nPlayedRound, 1);
  std::vector<std::string> seen = {TextAt(page, "bg/friendRound/text_countdown")};
  Run(0.5);  // then looked at half-way between the ticks
  for (int second = 0; second < 8; ++second) {
    Run(1.0);
    seen.push_back(TextAt(page, "bg/friendRound/text_countdown"));
  }
  // The first entry is read at once, the others at 1.5, 2.5 and so on up to 8.5 seconds. The tick
  // at one second writes 5 again and the one at two seconds writes 4, hence two fives. Zero is
  // reached at six seconds and the later ticks leave it there.
  const std::vector<std::string> expected = {
      "5s后开始下一局(1/3)", "5s后开始下一局(1/3)", "4s后开始下一局(1/3)",
      "3s后开始下一局(1/3)", "2s后开始下一局(1/3)", "1s后开始下一局(1/3)",
      "0s后开始下一局(1/3)", "0s后开始下一局(1/3)", "0s后开始下一局(1/3)"};
  EXPECT_EQ(seen, expected);
  Press(page, "bg/friendRound/btn_nextRound");
  EXPECT_FALSE(Shown(page, "bg/friendRound/btn_nextRound"));
}

TEST_F(OverPageTest, ClosingStopsTheCountdown) {
  // Thirty seconds is far more than the four this test runs, so ticks would still be due after the
  // panel has gone.
  room.m_nNetFriendTime = 30;
  data.nGameMode = kModeFriendRoom;
  OverPage* over = OverPage::Show(*ui, Args(), kResultWin);
  ASSERT_NE(over, nullptr);
  Run(1.0);
  // Closed by a direct call, since the close button is hidden while a next round is pending.
  over->closePage();
  Frame();
  EXPECT_EQ(Panel(), nullptr);
  Run(3.0);  // nothing reaches the removed panel
}

TEST_F(OverPageTest, TheNextRoundInvitation) {
  Node* page = Open(kModeFriendRoom, kResultWin);
  OverPage* over = page->GetBehaviour<OverPage>();
  over->showNextRoundInvite(10);
  ASSERT_EQ(Messages(), std::vector<std::string>{OverPage::kInviteText});
  Press(Page("UI_PromptDialog"), "bg/btn_sure");
  // The number sent is the answer: 1 accepts, 2 refuses. Accepting leaves the panel open.
  EXPECT_EQ(sent, std::vector<std::string>{"AGREE_ONE_MORE_ROUND_C2S 1"});
  EXPECT_NE(Panel(), nullptr);

  // Unanswered, it refuses when the time runs out and leaves for home.
  over->showNextRoundInvite(3);
  Frame();
  host.calls.clear();
  // Four seconds outlast the three-second invitation, so the refusal is sent with no button
  // pressed.
  Run(4.0);
  EXPECT_EQ(sent.back(), "AGREE_ONE_MORE_ROUND_C2S 2");
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(host.calls, std::vector<std::string>{"home"});
}

TEST_F(OverPageTest, TwoPlayersOnOneDevice) {
  struct Case {
    int type;
    const char* result;
    const char* winner;
    bool ribbon;
  };
  // With no player side to take, the result type is read from Black's side: a win is Black's, a
  // loss or a forbidden move gives the game to White. A draw has no winner and so no ribbon.
  for (const Case& c :
       {Case{kResultWin, "黑棋胜", "黑方", true}, Case{kResultLoss, "白棋胜", "白方", true},
        Case{kResultForbidden, "白棋胜", "白方", true}, Case{kResultDraw, "和棋", "和棋", false}}) {
    SCOPED_TRACE(c.type);
    host.calls.clear();
    Node* page = Open(kModeTwoPlayers, c.type);
    EXPECT_FALSE(Shown(page, "bg/players"));
    EXPECT_EQ(TextAt(page, "bg/text_result"), c.result);
    EXPECT_EQ(TextAt(page, "bg/localInfo/text_winner"), c.winner);
    EXPECT_EQ(Shown(page, "bg/localInfo/spr_gold"), c.ribbon);
    Press(page, "bg/btn_localOnceMore");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"my turn", "restart"}));
    Frame();
    EXPECT_EQ(Panel(), nullptr);
  }
  EXPECT_EQ(save.getVSAiPlayCount(0), 0);  // no AI statistics
}

TEST_F(OverPageTest, ChallengeStages) {
  save.m_nChallengeLevel = 1;
  save.m_nChallengeStage = 4;
  Node* page = Open(kModeChallenge, kResultLoss);
  EXPECT_FALSE(Shown(page, "bg"));
  EXPECT_TRUE(Shown(page, "challenge"));
  EXPECT_EQ(TextAt(page, "challenge/text_stage"), "第4关");
  EXPECT_EQ(TextAt(page, "challenge/text_level"), GameData::str_challengeLevel[1]);
  EXPECT_TRUE(Shown(page, "challenge/btn_replay"));
  EXPECT_FALSE(Shown(page, "challenge/btn_next"));
  // A lost stage must leave no pass mark behind; the win further down writes it for the same
  // stage.
  EXPECT_FALSE(store->HasKey(StagePassKey(1, 4)));
  Press(page, "challenge/btn_replay");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"my turn", "restart"}));
  Frame();

  host.calls.clear();
  // With this flag set, the next button asks the host to refresh the stage list before it moves on
  // to the next stage.
  save.m_bNeedRefreshStageInfo = true;
  page = Open(kModeChallenge, kResultWin);
  EXPECT_EQ(store->GetInt(StagePassKey(1, 4), 0), 1);
  EXPECT_EQ(store->GetInt(keys::kChallengeHighestLevel, 0), 1);
  EXPECT_EQ(store->GetInt(keys::kChallengeHighestStage, 0), 4);
  EXPECT_FALSE(Shown(page, "challenge/btn_replay"));
  EXPECT_TRUE(Shown(page, "challenge/btn_next"));
  Press(page, "challenge/btn_next");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"refresh stages", "next stage"}));
  Frame();

  // The last stage of a level has no next one.
  host.nextStage = false;
  page = Open(kModeChallenge, kResultWin);
  EXPECT_FALSE(Shown(page, "challenge/btn_next"));
  Press(page, "challenge/btn_chooseStage");
  EXPECT_EQ(host.calls.back(), "home");
}

TEST_F(OverPageTest, EverySecondAiResultShowsAnInterstitial) {
  const std::string call = std::string(CallAndroid::kHostClass) + ".showInterstitial";
  std::vector<size_t> shown;
  for (int i = 0; i < 4; ++i) {
    Node* page = Open(kModeAI, kResultWin);
    // Read before the close button is pressed, so the interstitial belongs to opening the panel.
    // The second and fourth openings each add one call, giving 0, 1, 1, 2.
    shown.push_back(nativeHost.calls.size());
    Press(page, "bg/btn_close");
    Frame();
  }
  EXPECT_EQ(shown, (std::vector<size_t>{0, 1, 1, 2}));
  EXPECT_EQ(nativeHost.calls.back(), call);
}

TEST_F(OverPageTest, AWinOpensTheRatingPageWhenAPromptIsDue) {
  save.m_nTodayPlayTime = GameSave::kRateTimeLimitSeconds;
  save.m_nTodayAfterRateShowRound = 2;
  // The prompt is already due, yet a loss only raises the match counter from 2 to 3. The win that
  // follows opens the page, counts one notice and sets the counter back to 0.
  Open(kModeAI, kResultLoss);
  EXPECT_EQ(Count("RatePage"), 0u);
  EXPECT_EQ(save.m_nTodayAfterRateShowRound, 3);
  Open(kModeAI, kResultWin);
  EXPECT_EQ(Count("RatePage"), 1u);
  EXPECT_EQ(save.rateNoticeCount, 1);
  EXPECT_EQ(save.m_nTodayAfterRateShowRound, 0);
}

TEST_F(OverPageTest, NextSwapsColoursOrStartsANewOnlineMatch) {
  host.first = true;
  Node* page = Open(kModeAI, kResultWin);
  Press(page, "bg/btn_goOn");
  // The player had Black, so the colour is swapped first and the new match then starts with it.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"second", "restart"}));
  Frame();
  EXPECT_EQ(Panel(), nullptr);

  host.calls.clear();
  page = Open(kModeOnlineRandom, kResultWin);
  Press(page, "bg/btn_goOn");
  EXPECT_EQ(host.calls, std::vector<std::string>{"close screen"});
  // The new online match starts after a short delay: not yet at 0.05 seconds, but started by 0.11.
  // The panel stays up in between and is gone one frame after the start.
  Frame(0.05);
  EXPECT_EQ(OnlineStarts(), 0);
  EXPECT_NE(Panel(), nullptr);
  Frame(0.06);
  EXPECT_EQ(OnlineStarts(), 1);
  Frame();
  EXPECT_EQ(Panel(), nullptr);
}

}  // namespace
}  // namespace gomoku::testing
