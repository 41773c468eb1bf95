// Two real game clients (the login, hall and room clients of online/) and the
// real reference server on a loopback port: they log in, are matched, play a
// game to five over WebSockets, and the server settles it on both sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "online/hall_link.h"
#include "online/online_context.h"
#include "platform/clock.h"
#include "platform/kv_store.h"
#include "tests/online/clients_fixture.h"
#include "tests/server/server_harness.h"

namespace gomoku::online::testing {
namespace {

using testing_support::ServerHarness;

// One player's device: its own store, clock, match settings and recording
// screens, and the three clients behind the hall link.
struct Device {
  explicit Device(const std::string& account, uint16_t port) {
    save.m_strAccountID = account;
    save.g_bIsLogin = false;  // the device account logs in once the link opens
    context = std::make_unique<OnlineContext>(save, clock, match);
    context->screens.login = &loginScreen;
    context->screens.home = &homeScreen;
    context->screens.match = &matchScreen;
    context->screens.friendRoom = &friendRoom;
    context->screens.result = &resultPanel;
    context->screens.dialog = &dialog;
    context->loginServiceUrl = LoginServiceUrl("ws://127.0.0.1:" + std::to_string(port));
    link = std::make_unique<HallLink>(*context);
  }

  // One frame: the hall's frame step (and the login client's), the room
  // client's pump, as the page manager and the match page run them.
  void Frame(double dt) {
    clock.Advance(dt);
    link->FrameStep();
    link->Room().FrameStep(static_cast<float>(dt));
    // What the match page does on the screen calls that ask it to act.
    for (; calls_seen < calls.list.size(); ++calls_seen) {
      const std::string& call = calls.list[calls_seen];
      if (call == "showMatchSuccess" || call == "connectGameService") link->Room().connectGame();
      if (call.rfind("changeChessPlayer(", 0) == 0) myTurn = call == "changeChessPlayer(true)";
      if (call.rfind("initForGameStart(", 0) == 0) {
        started = true;
        ++rounds;
        black = call == "initForGameStart(true)";
      }
      if (call.rfind("showChessOnBoard(", 0) == 0) ++rivalMoves;
      if (call == "showResult") resultShown = true;
    }
  }

  ManualClock clock{1767225600000};
  std::shared_ptr<KvStore> store = KvStore::InMemory();
  GameSave save{store, clock};
  MatchSettingsRecord match;
  Calls calls;
  RecordingLogin loginScreen{calls};
  RecordingHome homeScreen{calls};
  RecordingMatch matchScreen{calls};
  RecordingFriendRoom friendRoom{calls};
  RecordingResult resultPanel{calls};
  RecordingDialog dialog{calls};
  std::unique_ptr<OnlineContext> context;
  std::unique_ptr<HallLink> link;
  size_t calls_seen = 0;
  bool started = false, black = false, myTurn = false, resultShown = false;
  int rivalMoves = 0;
  int rounds = 0;  // games started in this room
};

class OnlinePlay : public ::testing::Test {
 protected:
  OnlinePlay() { server.Start(); }

  // Frames of both devices until done() holds; false after many frames of
  // waiting on the sockets (a broken exchange, not a slow one).
  bool Until(const std::function<bool()>& done, Device& a, Device& b) {
    for (int i = 0; i < 3000; ++i) {
      if (done()) return true;
      a.Frame(1.0 / 60);
      b.Frame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  // Both devices logged in and matched with each other, the game started.
  void LogInAndMatch(Device& a, Device& b) {
    ASSERT_TRUE(Until([&] { return a.link->HallLoggedIn() && b.link->HallLoggedIn(); }, a, b));
    ASSERT_TRUE(a.link->RequestRandomMatch());
    ASSERT_TRUE(b.link->RequestRandomMatch());
    ASSERT_TRUE(Until([&] { return a.started && b.started; }, a, b));
    ASSERT_NE(a.black, b.black) << "one of them has Black";
  }

  // side plays p once it is its turn; the other sees it and gets the turn
  // unless the move ended the game.
  void Play(Device& side, Device& other, int p, Device& a, Device& b) {
    ASSERT_TRUE(Until([&] { return side.myTurn; }, a, b)) << "move " << p;
    const int seen = other.rivalMoves;
    side.myTurn = false;
    side.link->Room().sendChessMsg(p);
    ASSERT_TRUE(Until([&] { return other.rivalMoves > seen || other.resultShown; }, a, b));
  }

  ServerHarness server;
};

TEST_F(OnlinePlay, TwoClientsLogInAreMatchedPlayToFiveAndAreSettled) {
  Device a("device-a", server.Port()), b("device-b", server.Port());

  // Quick start: a uid and a password each, the statistics synchronised, the
  // hall open.
  ASSERT_TRUE(Until([&] { return a.link->HallLoggedIn() && b.link->HallLoggedIn(); }, a, b));
  EXPECT_FALSE(a.save.strMyID.empty());
  EXPECT_NE(a.save.strMyID, b.save.strMyID);
  EXPECT_TRUE(a.save.g_bIsLogin);

  // Matched with each other: the room opens, the game starts.
  ASSERT_TRUE(a.link->RequestRandomMatch());
  ASSERT_TRUE(b.link->RequestRandomMatch());
  ASSERT_TRUE(Until([&] { return a.started && b.started; }, a, b));
  ASSERT_NE(a.black, b.black) << "one of them has Black";
  Device& blackSide = a.black ? a : b;
  Device& whiteSide = a.black ? b : a;
  EXPECT_EQ(blackSide.link->Room().rivalUID, whiteSide.save.strMyID);

  // Black's five on row 7, White answering on row 8.
  const int blackMoves[] = {7 + 16 * 7, 8 + 16 * 7, 9 + 16 * 7, 10 + 16 * 7, 11 + 16 * 7};
  const int whiteMoves[] = {7 + 16 * 8, 8 + 16 * 8, 9 + 16 * 8, 10 + 16 * 8};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(Until([&] { return blackSide.myTurn; }, a, b)) << "Black's move " << i;
    const int seen = whiteSide.rivalMoves;
    blackSide.myTurn = false;
    blackSide.link->Room().sendChessMsg(blackMoves[i]);
    if (i == 4) break;
    ASSERT_TRUE(Until([&] { return whiteSide.rivalMoves > seen && whiteSide.myTurn; }, a, b));
    whiteSide.myTurn = false;
    whiteSide.link->Room().sendChessMsg(whiteMoves[i]);
  }

  // The server judged the five and settled the round on both sides.
  ASSERT_TRUE(Until([&] { return a.resultShown && b.resultShown; }, a, b));
  EXPECT_EQ(blackSide.match.nIsWinner(), 0) << "Black won";
  EXPECT_EQ(whiteSide.match.nIsWinner(), 1);
  EXPECT_GT(blackSide.link->Room().m_nIntegralChange, 0);
  EXPECT_GT(blackSide.save.m_nIntegral.Get(), 0);
  EXPECT_EQ(whiteSide.save.m_nIntegral.Get(), 0) << "the floor at 0";
}

TEST_F(OnlinePlay, AFriendRoomPlaysItsSeriesWithTheColoursSwappedEachRound) {
  Device a("device-a", server.Port()), b("device-b", server.Port());
  ASSERT_TRUE(Until([&] { return a.link->HallLoggedIn() && b.link->HallLoggedIn(); }, a, b));

  // A makes a room of three rounds; B joins it by its number; both are ready.
  a.link->Hall().askCreateFriendRoom(60, 3, true, false, true);
  ASSERT_TRUE(Until([&] { return !a.save.gameRoomID.empty(); }, a, b));
  EXPECT_EQ(a.match.nGameMode(), kModeFriendRoom);
  b.link->Hall().askJoinFriendRoom(a.save.gameRoomID);
  ASSERT_TRUE(Until([&] { return b.save.gameRoomID == a.save.gameRoomID; }, a, b));
  ASSERT_TRUE(Until(
      [&] { return a.link->Room().strRivalAccount != "" && b.link->Room().strRivalAccount != ""; },
      a, b));
  a.link->Room().sendReadyMsg();
  b.link->Room().sendReadyMsg();

  bool aBlackBefore = false;
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(Until([&] { return a.rounds == round && b.rounds == round; }, a, b))
        << "round " << round;
    ASSERT_NE(a.black, b.black);
    if (round > 1) EXPECT_NE(a.black, aBlackBefore) << "the colours swap each round";
    aBlackBefore = a.black;
    a.resultShown = b.resultShown = false;
    Device& blackSide = a.black ? a : b;
    Device& whiteSide = a.black ? b : a;
    for (int x = 7; x <= 11; ++x) {
      Play(blackSide, whiteSide, x + 16 * 7, a, b);
      if (x < 11) Play(whiteSide, blackSide, x + 16 * 8, a, b);
    }
    ASSERT_TRUE(Until([&] { return a.resultShown && b.resultShown; }, a, b));
    EXPECT_EQ(a.link->Room().bIsTotalOver, round == 3) << "round " << round;
    // The next round starts once both are ready again.
    if (round < 3) {
      a.link->Room().sendReadyMsg();
      b.link->Room().sendReadyMsg();
    }
  }
  // Black won every round: the two devices' tallies add up to three.
  EXPECT_EQ(a.match.netMyWinCount + b.match.netMyWinCount, 3);
}

TEST_F(OnlinePlay, ALinkCutMidGameIsRestoredWithTheBoardAndTheGameFinishes) {
  Device a("device-a", server.Port()), b("device-b", server.Port());
  LogInAndMatch(a, b);
  Device& blackSide = a.black ? a : b;
  Device& whiteSide = a.black ? b : a;
  Play(blackSide, whiteSide, 7 + 16 * 7, a, b);
  Play(whiteSide, blackSide, 7 + 16 * 8, a, b);

  // White's device loses both links (its room link dropped, its hall link
  // made anew): the hall tells it that it still sits in the room, the room
  // sends the board, and the device rebuilds it.
  whiteSide.link->Room().closeGameConnect();
  whiteSide.link->Hall().StartConnect();
  ASSERT_TRUE(Until([&] { return whiteSide.calls.Has("reconnectBoardInit"); }, a, b));
  const std::vector<int>& board = whiteSide.matchScreen.board;
  ASSERT_EQ(board.size(), 256u);
  EXPECT_EQ(board[7 + 16 * 7], 1) << "Black's stone";
  EXPECT_EQ(board[7 + 16 * 8], 2) << "White's stone";
  EXPECT_EQ(std::count_if(board.begin(), board.end(), [](int c) { return c != 0; }), 2);

  // The game goes on to Black's five and is settled on both devices.
  for (int x = 8; x <= 11; ++x) {
    Play(blackSide, whiteSide, x + 16 * 7, a, b);
    if (x < 11) Play(whiteSide, blackSide, x + 16 * 8, a, b);
  }
  ASSERT_TRUE(Until([&] { return a.resultShown && b.resultShown; }, a, b));
  EXPECT_EQ(blackSide.match.nIsWinner(), 0);
  EXPECT_EQ(whiteSide.match.nIsWinner(), 1);
}

TEST_F(OnlinePlay, AloneInTheQueueTheAiFallbackIsPlayedReportedAndScored) {
  Device a("device-a", server.Port()), b("device-b", server.Port());
  ASSERT_TRUE(Until([&] { return a.link->HallLoggedIn(); }, a, b));
  ASSERT_TRUE(a.link->RequestRandomMatch());

  // No one else comes: after the matching time-out the hall names an AI
  // opponent whose moves the device plays itself. (The server's clock moves
  // on while the device waits, from whenever the hall queued the request.)
  ASSERT_TRUE(Until(
      [&] {
        server.Advance(std::chrono::milliseconds(100));
        return a.link->Hall().m_bIsNetUseAI;
      },
      a, b));
  EXPECT_TRUE(a.calls.Has("showMatchSuccess"));
  EXPECT_FALSE(a.link->Room().rivalUID.empty());

  // The game against it is the device's own (no move goes to a room); its
  // end is reported and the hall scores it.
  a.link->Room().sendChessMsg(7 + 16 * 7);
  a.link->Hall().math2AIStartTime = a.clock.UnixMillis();
  a.link->Hall().math2AIMeFirst = true;
  a.match.SetIsWinner(0);
  a.link->Hall().sendMatchSwitchVSAI(0);
  ASSERT_TRUE(Until([&] { return a.resultShown; }, a, b));
  EXPECT_GT(a.save.m_nIntegral.Get(), 0);
  EXPECT_GT(a.link->Room().m_nIntegralChange, 0);
  EXPECT_FALSE(server.LogHas("PLAY_CHESS_C2S")) << "no move of an AI game leaves the device";
}

}  // namespace
}  // namespace gomoku::online::testing
