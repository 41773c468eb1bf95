// A whole match driven by calls and a manual clock: the screen is a recorder,
// the AI a double that answers when the test says so.
#include "match/match_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_log.h"
#include "platform/kv_store.h"
#include "tests/shell/frame_driver.h"

namespace gomoku {
namespace {

using ::testing::ElementsAre;

class RecordingView : public MatchView {
 public:
  void ShowConfirmButton(int p, int) override { confirmAt = p; }
  void HideConfirmButtons() override { confirmAt = -1; }
  void ShowPendingStone(int p, int, int) override { pendingAt = p; }
  void HidePendingStone() override { pendingAt = -1; }
  void StonePlaced(int p, int colour, int number) override {
    stones.push_back(p);
    lastColour = colour;
    lastNumber = number;
  }
  void StoneRemoved(int p) override { removed.push_back(p); }
  void ClearStones() override { stones.clear(); }
  void ShowTurn(bool myTurn) override { turnMine = myTurn; }
  void SetColourChoosersEnabled(bool enabled) override { colourChoosers = enabled; }
  void SetForbidChoosersEnabled(bool enabled) override { forbidChoosers = enabled; }
  void ShowColourBadges(bool playerIsBlack) override { badgeBlack = playerIsBlack; }
  void ShowLastMoveFlag(int p, int tint) override {
    flagAt = p;
    flagTint = tint;
  }
  void HideLastMoveFlag() override { flagAt = -1; }
  void ShowForbiddenMarks(const std::vector<int>& points) override { marks = points; }
  void BlinkFive(const std::vector<int>& points) override { five = points; }
  void ShowPlayTime(const std::string& text) override { playTime = text; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void AskConfirm(const std::string& text, std::function<void()> onConfirm) override {
    questions.push_back(text);
    confirm = std::move(onConfirm);
  }
  void StartRewardedVideo(std::function<void()> onCompleted) override {
    videoDone = std::move(onCompleted);
  }
  void OpenResults(int nIsWinner) override { results.push_back(nIsWinner); }
  void CloseMatchScreen() override { closed = true; }

  int confirmAt = -1, pendingAt = -1, flagAt = -1, flagTint = -1;
  int lastColour = -1, lastNumber = 0;
  bool turnMine = true, colourChoosers = true, forbidChoosers = true, badgeBlack = true;
  bool closed = false;
  std::vector<int> stones, removed, marks, five, results;
  std::vector<std::string> messages, questions;
  std::string playTime;
  std::function<void()> confirm, videoDone;
};

class FakeAi : public MatchAi {
 public:
  void RequestMove(Kind kind, std::function<void(int, int)> answer) override {
    requests.push_back(kind);
    pending = std::move(answer);
  }
  void Cancel() override {
    ++cancels;
    pending = nullptr;
  }
  // Answers the last request (as a late worker would, even after a cancel).
  void Answer(int x, int y, std::function<void(int, int)> stale = nullptr) {
    auto a = stale ? stale : pending;
    pending = nullptr;
    ASSERT_TRUE(a) << "no request pending";
    a(x, y);
  }
  std::vector<Kind> requests;
  std::function<void(int, int)> pending;
  int cancels = 0;
};

class Match : public ::testing::Test {
 protected:
  Match() {
    SetEngineLogSink([this](const std::string& line) { log.push_back(line); });
    save.SetAILevelSource([this] { return data.m_nAILevel; });
    save.ISMakeSure = 0;  // most cases play without the confirm step
  }
  ~Match() override { SetEngineLogSink(nullptr); }

  void StartAi(int level, bool first = true) {
    data.nGameMode = kModeAI;
    data.m_nGameState = data.m_nLastState = kStatePlayingAI;
    data.m_nAILevel = level;
    session.initForGameType();
    session.initForGameStart(first);
  }
  void StartTwoPlayers(bool forbid) {
    data.nGameMode = kModeTwoPlayers;
    data.m_nGameState = data.m_nLastState = kStatePlayingTwo;
    session.initForGameType();
    session.initForGameStart(true);
    if (forbid) {
      session.ForbidOnCallBack();
    } else {
      session.ForbidOffCallBack();
    }
  }
  void Tap(int x, int y) { session.OnBoardTap(x, y); }
  // Plays points alternately in two-player mode.
  void PlayAll(const std::vector<std::pair<int, int>>& moves) {
    for (auto [x, y] : moves) Tap(x, y);
  }
  void Wait(double seconds) {
    // Frames of 1/64 s: exact in binary, so due times land on frames.
    for (int i = 0; i < static_cast<int>(seconds * 64 + 0.5); ++i) frames.Step(1.0 / 64);
  }
  int Num() const { return engine.Record().num; }

  testing::FrameDriver frames;
  std::shared_ptr<KvStore> store = KvStore::InMemory();
  GameSave save{store, frames.clock};
  GameData data;
  GameInfo engine;
  RecordingView view;
  FakeAi ai;
  MatchSession session{engine, data, save, view, &ai};
  std::vector<std::string> log;
};

// --- Two players -------------------------------------------------------------

TEST_F(Match, TwoPlayersFiveWinsAfterTheBlink) {
  StartTwoPlayers(false);
  // Black 0..4 on row 7, White on row 9.
  PlayAll({{3, 7}, {3, 9}, {4, 7}, {4, 9}, {5, 7}, {5, 9}, {6, 7}, {6, 9}, {7, 7}});
  EXPECT_TRUE(session.bGameOver);
  EXPECT_THAT(view.five, ElementsAre(MAKEPOS(3, 7), MAKEPOS(4, 7), MAKEPOS(5, 7), MAKEPOS(6, 7),
                                     MAKEPOS(7, 7)));
  Wait(2.9);
  EXPECT_TRUE(view.results.empty());
  Wait(0.2);
  EXPECT_THAT(view.results, ElementsAre(kResultWin));
  EXPECT_EQ(data.m_nGameState, kStateOver);
  // Nothing more is played once the match is over.
  Tap(10, 10);
  session.moveBackCallBack();
  EXPECT_EQ(Num(), 9);
}

TEST_F(Match, TwoPlayersWhiteFiveIsALossForBlack) {
  StartTwoPlayers(false);
  PlayAll({{0, 0}, {3, 9}, {2, 0}, {4, 9}, {4, 0}, {5, 9}, {6, 0}, {6, 9}, {14, 14}, {7, 9}});
  Wait(3.1);
  EXPECT_THAT(view.results, ElementsAre(kResultLoss));
}

TEST_F(Match, ForbiddenMoveEndsOnlyWhereItIsJudged) {
  struct Case {
    int mode, level;
    bool ends;
  };
  for (const Case c :
       {Case{kModeTwoPlayers, 0, true}, Case{kModeAI, 3, true}, Case{kModeAI, 2, false}}) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " level " << c.level);
    view = RecordingView{};
    data.m_nAILevel = c.level;
    if (c.mode == kModeTwoPlayers) {
      StartTwoPlayers(true);
    } else {
      StartAi(c.level);
      session.ForbidOnCallBack();  // level 2 stores it, but the rule stays off at start below 3
      if (c.level < 3) session.ForbidOffCallBack();
    }
    // Black builds a double three at (7,7); White answers far away.
    const std::vector<std::pair<int, int>> black = {{5, 7}, {6, 7}, {7, 5}, {7, 6}, {7, 7}};
    const std::vector<std::pair<int, int>> white = {{0, 0}, {0, 2}, {0, 4}, {0, 6}};
    for (size_t i = 0; i < black.size(); ++i) {
      Tap(black[i].first, black[i].second);
      if (i < white.size()) {
        if (c.mode == kModeTwoPlayers) {
          Tap(white[i].first, white[i].second);
        } else {
          Wait(0.6);
          ai.Answer(white[i].first, white[i].second);
        }
      }
    }
    EXPECT_EQ(session.bGameOver, c.ends);
    Wait(0.6);
    if (c.ends) {
      EXPECT_THAT(view.results, ElementsAre(kResultForbidden));
      EXPECT_TRUE(engine.IsPutForbid());
      EXPECT_THAT(view.messages, ElementsAre(kTextForbiddenMove)) << "the player is told why";
    } else {
      EXPECT_TRUE(view.results.empty());
      EXPECT_TRUE(view.messages.empty());
    }
  }
}

TEST_F(Match, ForbiddenMarksFollowTheRecord) {
  StartTwoPlayers(true);
  PlayAll({{5, 7}, {0, 0}, {7, 5}, {0, 2}, {6, 7}, {0, 4}});
  // Black to move: (7,6) would make a double three with (7,7) later... the
  // marks list every point forbidden to Black now.
  PlayAll({{7, 6}});
  EXPECT_THAT(view.marks, ElementsAre(MAKEPOS(7, 7)));
  EXPECT_EQ(session.ForbiddenMarks(), view.marks);
  session.ForbidOffCallBack();
  EXPECT_TRUE(view.marks.empty());
}

// --- Choosing and confirming points -------------------------------------------

TEST_F(Match, ConfirmStepWaitsForTheButtonButNotForTheAi) {
  store->DeleteKey("qx_wzq_make_sure");  // fresh install: the confirm step is on
  StartAi(0);
  Tap(7, 7);
  EXPECT_EQ(Num(), 0);
  EXPECT_EQ(view.confirmAt, MAKEPOS(7, 7));
  Tap(8, 8);  // another point just moves the pending stone
  EXPECT_EQ(view.pendingAt, MAKEPOS(8, 8));
  session.sureChessInCallBack();
  EXPECT_EQ(Num(), 1);
  EXPECT_EQ(engine.Record().pos[0], MAKEPOS(8, 8));
  session.sureChessInCallBack();  // nothing pending any more
  EXPECT_EQ(Num(), 1);
  Wait(0.6);
  ai.Answer(7, 7);  // the AI's stone needs no confirmation
  EXPECT_EQ(Num(), 2);
  EXPECT_EQ(view.flagAt, MAKEPOS(7, 7));
  EXPECT_EQ(view.flagTint, Black);  // the flag on a White stone is black
}

TEST_F(Match, BadPointsAreIgnored) {
  StartTwoPlayers(false);
  session.showChessOnBoard(15, 0, false);
  session.showChessOnBoard(0, 15, false);
  session.showChessOnBoard(-1, 3, false);
  EXPECT_EQ(std::count(log.begin(), log.end(), "It's error!"), 3);
  Tap(7, 7);
  Tap(7, 7);  // occupied
  EXPECT_EQ(Num(), 1);
  EXPECT_EQ(view.lastNumber, 1);
}

// --- The AI's turn -----------------------------------------------------------

TEST_F(Match, AiIsAskedAfterItsDelayAndKindByLevel) {
  struct Case {
    int level;
    double delay;
    MatchAi::Kind kind;
  };
  for (const Case c :
       {Case{0, 0.5, MatchAi::Kind::kQuick}, Case{2, 0.5, MatchAi::Kind::kQuick},
        Case{3, 0.1, MatchAi::Kind::kSearch}, Case{4, 0.1, MatchAi::Kind::kSearch}}) {
    SCOPED_TRACE(c.level);
    ai.requests.clear();
    StartAi(c.level);
    Tap(7, 7);
    EXPECT_FALSE(view.turnMine);
    Wait(c.delay - 1.0 / 32);
    EXPECT_TRUE(ai.requests.empty());
    Wait(1.0 / 16);
    ASSERT_EQ(ai.requests.size(), 1u);
    EXPECT_EQ(ai.requests[0], c.kind);
    Tap(9, 9);  // not the player's turn
    EXPECT_EQ(Num(), 1);
    ai.Answer(8, 8);
    EXPECT_EQ(Num(), 2);
    EXPECT_TRUE(view.turnMine);
  }
}

TEST_F(Match, ARequestWhoseTurnHasPassedAsksNothing) {
  StartAi(3);
  Tap(7, 7);
  // The opponent's move arrives another way before the AI's delay is over.
  session.showChessOnBoard(8, 8, true);
  EXPECT_TRUE(view.turnMine);
  ai.requests.clear();
  Wait(0.2);
  EXPECT_TRUE(ai.requests.empty()) << "no search on the player's turn";
}

TEST_F(Match, ChoosingWhiteRestartsAndTheAiOpensAtOnce) {
  StartAi(1);
  Tap(7, 7);
  Wait(0.6);
  ai.Answer(8, 8);
  ai.requests.clear();
  session.selectWhiteCallBack();
  EXPECT_EQ(Num(), 0);
  EXPECT_FALSE(view.badgeBlack);
  ASSERT_EQ(ai.requests.size(), 1u);  // no delay
  ai.Answer(7, 7);
  EXPECT_EQ(engine.QuickCell(7, 7), BLACK_CHESSMAN);
  EXPECT_TRUE(view.turnMine);
  EXPECT_FALSE(view.colourChoosers);
  // As White with one move on the board, choosing White again does nothing.
  session.selectWhiteCallBack();
  EXPECT_EQ(Num(), 1);
}

TEST_F(Match, AnswersOfAnEarlierMatchAreDropped) {
  StartAi(0);
  Tap(7, 7);
  Wait(0.6);
  auto late = ai.pending;
  session.restartGame();
  EXPECT_GE(ai.cancels, 1);
  late(8, 8);  // the worker of the old match answers anyway
  EXPECT_EQ(Num(), 0);
}

// --- Undo ----------------------------------------------------------------------

TEST_F(Match, UndoAgainstTheAiCostsACreditAndTakesTwoMoves) {
  save.myMoveBack = 1;
  StartAi(0);
  Tap(7, 7);
  session.moveBackCallBack();  // one move, and the AI is thinking: nothing
  EXPECT_EQ(Num(), 1);
  Wait(0.6);
  ai.Answer(8, 8);
  session.moveBackCallBack();
  EXPECT_EQ(Num(), 0);
  EXPECT_EQ(save.myMoveBack.Get(), 0);
  EXPECT_THAT(view.removed, ElementsAre(MAKEPOS(8, 8), MAKEPOS(7, 7)));
  EXPECT_EQ(engine.QuickCell(7, 7), NO_CHESSMAN);
  EXPECT_EQ(engine.QuickCell(8, 8), NO_CHESSMAN);
  EXPECT_EQ(engine.MapCell(MAKEPOS(7, 7)), EmptyPoint);
  EXPECT_EQ(view.flagAt, -1);

  // Without credit: the video prompt, and a finished video gives one credit.
  Tap(7, 7);
  Wait(0.6);
  ai.Answer(8, 8);
  session.moveBackCallBack();
  EXPECT_EQ(Num(), 2);
  ASSERT_THAT(view.questions, ElementsAre(kTextUndoVideo));
  view.confirm();
  ASSERT_TRUE(view.videoDone);
  view.videoDone();
  EXPECT_EQ(save.myMoveBack.Get(), 1);
  session.moveBackCallBack();
  EXPECT_EQ(Num(), 0);
}

TEST_F(Match, UndoInTwoPlayerModeTakesOneMoveFree) {
  StartTwoPlayers(false);
  PlayAll({{7, 7}, {8, 8}, {9, 9}});
  session.moveBackCallBack();
  EXPECT_EQ(Num(), 2);
  EXPECT_EQ(view.flagAt, MAKEPOS(8, 8));
  EXPECT_EQ(save.myMoveBack.Get(), 0);
  Tap(9, 9);  // Black again
  EXPECT_EQ(engine.MapCell(MAKEPOS(9, 9)), Black);
}

// --- Restart -------------------------------------------------------------------

TEST_F(Match, RestartIsRefusedWhileTheAiThinks) {
  StartAi(0);
  Tap(7, 7);
  Wait(0.6);
  ai.Answer(8, 8);
  Tap(9, 9);  // three moves: the AI is thinking
  session.restartCallBack();
  EXPECT_EQ(Num(), 3);
  EXPECT_TRUE(view.messages.empty());
  session.selectWhiteCallBack();
  EXPECT_THAT(view.messages, ElementsAre(kTextRestartRefused));
  EXPECT_EQ(Num(), 3);
  Wait(0.6);
  ai.Answer(10, 10);
  session.restartCallBack();  // a match in progress: the loss warning
  EXPECT_THAT(view.questions, ElementsAre(kTextRestartLoses));
  view.confirm();
  EXPECT_EQ(Num(), 0);
  EXPECT_EQ(view.playTime, "") << "against the computer the clock is not shown";
}

TEST_F(Match, AfterARestartThePlayClockShowsOnlyWhereItRuns) {
  struct Case {
    bool twoPlayers;
    const char* shown;  // after two seconds of the new match
  } cases[] = {{true, "本局用时 00:00:02"}, {false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twoPlayers ? "two players" : "against the computer");
    if (c.twoPlayers) {
      StartTwoPlayers(false);
    } else {
      StartAi(0);
    }
    Wait(5);
    session.restartGame();
    Wait(2);
    EXPECT_EQ(session.m_nGameTime, 2);
    EXPECT_EQ(view.playTime, c.shown);
  }
}

TEST_F(Match, RestartCancelsTheResultOfTheOldMatch) {
  StartTwoPlayers(false);
  PlayAll({{3, 7}, {3, 9}, {4, 7}, {4, 9}, {5, 7}, {5, 9}, {6, 7}, {6, 9}, {7, 7}});
  ASSERT_TRUE(session.bGameOver);
  session.restartCallBack();
  ASSERT_THAT(view.questions, ElementsAre(kTextRestartTwoPlayers));
  view.confirm();
  Wait(4);
  EXPECT_TRUE(view.results.empty());
  EXPECT_FALSE(session.bGameOver);
  EXPECT_TRUE(view.forbidChoosers);
}

TEST_F(Match, LeavingStopsEverything) {
  StartAi(0);
  Tap(7, 7);
  session.goHomeCallBack();
  EXPECT_TRUE(save.g_bIsPlayerExit);
  EXPECT_TRUE(view.closed);
  Wait(1);
  EXPECT_TRUE(ai.requests.empty());
}

TEST_F(Match, PlayClockCountsInTwoPlayerMode) {
  StartTwoPlayers(false);
  Wait(3700);
  EXPECT_EQ(view.playTime, "本局用时 01:01:40");
}

// --- Online and challenges -----------------------------------------------------

TEST_F(Match, OnlineMovesOnlyOnTheLocalTurnAndTheRoomDecides) {
  std::vector<std::pair<int, int>> sent;
  session.m_fnSendMove = [&](int x, int y) { sent.emplace_back(x, y); };
  data.nGameMode = kModeFriendRoom;
  data.m_nGameState = data.m_nLastState = kStatePlayingOnline;
  session.setGameInfo(false, true, true, 30);
  EXPECT_FALSE(session.m_bMoveBack);
  EXPECT_EQ(session.m_nStepTimeLimit, 30);
  session.initForGameType();
  session.initForGameStart(true);
  EXPECT_FALSE(session.m_bIsMyTurn);
  // Not the local player's turn: a local move is refused and nothing is sent.
  session.showChessOnBoard(7, 7, false);
  EXPECT_EQ(Num(), 0);
  EXPECT_TRUE(sent.empty());
  // The opponent's moves always pass and hand the turn over.
  session.showChessOnBoard(7, 7, true);
  EXPECT_TRUE(session.m_bIsMyTurn);
  Tap(8, 8);
  EXPECT_EQ(Num(), 2);
  EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{8, 8}}));
  // A five online ends play, but the room's settlement brings the result.
  for (int i = 0; i < 4; ++i) {
    session.showChessOnBoard(i, 0, true);
    Tap(8, 9 + i);
  }
  EXPECT_TRUE(session.bGameOver);
  Wait(4);
  EXPECT_TRUE(view.results.empty());
  EXPECT_EQ(sent.size(), 5u);
}

TEST(MatchGameCounter, FriendRoomShowsGameOfGames) {
  struct CounterView : MatchView {
    void ShowGameCounter(const std::string& t) override { text = t; }
    std::string text;
  } view;
  testing::FrameDriver frames;
  GameSave save{KvStore::InMemory(), frames.clock};
  GameData data;
  GameInfo engine;
  MatchSession session(engine, data, save, view, nullptr);
  data.nGameMode = kModeFriendRoom;
  session.m_nRoundIndex = 2;
  session.m_nRoundTotal = 3;
  session.initForGameStart(true);
  EXPECT_EQ(view.text, "第2局，共3局");
}

TEST_F(Match, ChallengeLaysOutItsPositionAndKeepsIt) {
  save.myMoveBack = 5;
  save.ISForbid = 1;
  data.nGameMode = kModeChallenge;
  data.m_nGameState = data.m_nLastState = kStatePlayingAI;
  data.m_nAILevel = 4;
  // Black to play into a double three at (7,7) and White stones far away.
  session.SetChallengePosition({MAKEPOS(5, 7), MAKEPOS(0, 0), MAKEPOS(6, 7), MAKEPOS(0, 2),
                                MAKEPOS(7, 5), MAKEPOS(0, 4), MAKEPOS(7, 6), MAKEPOS(0, 6)});
  session.initForGameType();
  EXPECT_FALSE(engine.IsForbid());
  session.initForGameStart(true);
  EXPECT_TRUE(engine.IsForbid());  // the saved setting counts at level 4
  EXPECT_EQ(session.m_nEndGameInitCount, 8);
  EXPECT_EQ(Num(), 8);
  EXPECT_TRUE(ai.requests.empty());  // laying out asks nothing of the AI
  // The forbidden double three is not judged in a challenge.
  Tap(7, 7);
  EXPECT_FALSE(session.bGameOver);
  Wait(0.2);
  ASSERT_EQ(ai.requests.size(), 1u);
  ai.Answer(9, 9);
  // Undo takes back the two moves of play, never the laid-out stones.
  session.moveBackCallBack();
  EXPECT_EQ(Num(), 8);
  session.moveBackCallBack();
  EXPECT_EQ(Num(), 8);
  EXPECT_EQ(save.myMoveBack.Get(), 4);
  // A restart lays the position out again.
  Tap(10, 10);
  Wait(0.2);
  ai.Answer(11, 11);
  session.restartCallBack();
  EXPECT_EQ(Num(), 8);
}

// --- A full board ----------------------------------------------------------------

// Plays a full board in two-player mode: Black stones where rows[y][x] is 'B',
// the last move at last.
void PlayFullBoard(Match* m, const std::vector<std::string>& rows, std::pair<int, int> last,
                   const std::function<void(int, int)>& tap) {
  std::vector<std::pair<int, int>> black, white;
  for (int y = 0; y < BW; ++y)
    for (int x = 0; x < BW; ++x) {
      if (std::make_pair(x, y) == last) continue;
      (rows[y][x] == 'B' ? black : white).emplace_back(x, y);
    }
  (void)m;
  for (size_t i = 0; i < black.size(); ++i) {
    tap(black[i].first, black[i].second);
    tap(white[i].first, white[i].second);
  }
  tap(last.first, last.second);
}

std::vector<std::string> NoFiveRows() {
  // Runs of at most two in every direction.
  std::vector<std::string> rows(BW, std::string(BW, 'W'));
  for (int y = 0; y < BW; ++y)
    for (int x = 0; x < BW; ++x)
      if ((x + 2 * y) % 4 < 2) rows[y][x] = 'B';
  return rows;
}

TEST_F(Match, FullBoardWithoutFiveIsADraw) {
  StartTwoPlayers(false);
  PlayFullBoard(this, NoFiveRows(), {0, 0}, [this](int x, int y) { Tap(x, y); });
  EXPECT_EQ(Num(), 225);
  EXPECT_TRUE(session.bGameOver);
  EXPECT_THAT(view.results, ElementsAre(kResultDraw));
}

TEST_F(Match, FiveWithTheLastStoneWins) {
  std::vector<std::string> rows = NoFiveRows();
  rows[12] = "BWWBBBBBWBWWBBW";
  rows[13] = "WWWBWWBBWWBBWWB";
  StartTwoPlayers(false);
  PlayFullBoard(this, rows, {5, 12}, [this](int x, int y) { Tap(x, y); });
  EXPECT_EQ(Num(), 225);
  EXPECT_TRUE(view.results.empty());
  Wait(3.1);
  EXPECT_THAT(view.results, ElementsAre(kResultWin));
}

}  // namespace
}  // namespace gomoku
