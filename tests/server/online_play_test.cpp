// Two real game clients (the login, hall and room clients of online/) and the
// real reference server on a loopback port: they log in, are matched, play a
// game to five over WebSockets, and the server settles it on both sides.
#include <gtest/gtest.h>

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
      if (call == "showMatchSuccess") link->Room().connectGame();
      if (call.rfind("changeChessPlayer(", 0) == 0) myTurn = call == "changeChessPlayer(true)";
      if (call.rfind("initForGameStart(", 0) == 0) {
        started = true;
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

}  // namespace
}  // namespace gomoku::online::testing
