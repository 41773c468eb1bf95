// The online per-move clock on a manual clock.
#include "match/move_clock.h"

#include <gtest/gtest.h>

#include "shell/use_for_delay_time.h"

namespace gomoku {
namespace {

// Checks the per-move countdown by stepping a manual clock. Seconds passes n seconds as eight
// steps of 0.125 each, a fraction binary floating point holds exactly, and runs a host frame after
// each step so that due ticks fire. The clock is declared first because the host and the move
// clock are both built from it.
struct MoveClockTest : ::testing::Test {
  void Seconds(int n) {
    for (int i = 0; i < n * 8; ++i) {
      clock.Advance(0.125);
      host.Frame(clock.Seconds());
    }
  }
  ManualClock clock;
  UseForDelayTime host{clock.Seconds()};
  MoveClock moves{clock};
};

TEST_F(MoveClockTest, CountsDownTheSideToMoveAndWarnsAtNineteenAndNine) {
  moves.changeChessPlayer(true, 30);
  EXPECT_EQ(moves.text, "步时 00:30");
  EXPECT_TRUE(moves.myLabelShown);
  EXPECT_FALSE(moves.rivalLabelShown);
  EXPECT_TRUE(moves.Running());
  Seconds(10);
  EXPECT_EQ(moves.m_nGameTime, 20);
  EXPECT_EQ(moves.myColour, MoveClock::kToMove);
  Seconds(1);
  EXPECT_EQ(moves.m_nGameTime, 19);
  EXPECT_EQ(moves.myColour, MoveClock::kOrange) << "exactly at 19 left";
  EXPECT_FLOAT_EQ(moves.barFill, 19.0f / 30);
  // 21 seconds in, the counter is at 9 but the label still reads 10.
  Seconds(10);
  EXPECT_EQ(moves.myColour, MoveClock::kRed) << "exactly at 9 left";
  EXPECT_EQ(moves.text, "步时 00:10");
  // The 31st second takes the counter from 0 to -1, which is what stops it.
  Seconds(10);
  EXPECT_FALSE(moves.Running()) << "stops below 0";
  EXPECT_EQ(moves.rivalColour, MoveClock::kWaiting);
}

TEST_F(MoveClockTest, ATurnChangeRestartsTheClockForTheOtherSide) {
  moves.changeChessPlayer(true, 40);
  Seconds(5);
  moves.changeChessPlayer(false, 40);
  EXPECT_EQ(moves.m_nGameTime, 40);
  EXPECT_FALSE(moves.myLabelShown);
  EXPECT_TRUE(moves.rivalLabelShown);
  moves.OnMovePlaced();
  EXPECT_EQ(moves.rivalColour, MoveClock::kToMove);
  EXPECT_EQ(moves.myColour, MoveClock::kWaiting);
  Seconds(1);
  EXPECT_EQ(moves.m_nGameTime, 39);
}

TEST_F(MoveClockTest, AgainstTheLocalAiTimeAwayCountsAndRunningOutEndsTheMatch) {
  moves.m_bIsNetUseAI = true;
  std::vector<bool> ended;
  moves.onNetUseAITimeout = [&](bool playerRanOut) { ended.push_back(playerRanOut); };
  moves.changeChessPlayer(true, 30);
  Seconds(2);
  // The game spent a minute in the background: the next tick finds the deadline passed.
  clock.SetUnixMillis(clock.UnixMillis() + 60'000);
  // Two more seconds run, yet the callback must have fired just once.
  Seconds(2);
  EXPECT_EQ(ended, std::vector<bool>{true});
  EXPECT_FALSE(moves.Running());
}

}  // namespace
}  // namespace gomoku
