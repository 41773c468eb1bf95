// Starting a search from SearchLimits, and the clock search of tournament
// play: a stop that came before the start, the deadline read from a clock the
// test drives (one tick a read, so "time" is counted in node batches and the
// runs are the same on every machine), the move of a stopped search, the
// root moves it may be held to, and what it reports after each iteration.
#include <gtest/gtest.h>

#include "engine/game_info.h"
#include "tests/engine/engine_access.h"
#include "tests/engine/hand_clock.h"
#include "tests/engine/position.h"

namespace gomoku {
namespace {

using test::kT3;
using test::Record;

class ClockSearch : public test::HandClockTest {
 protected:
  SearchLimits Limits(int soft, int hard) const { return ClockLimits(soft, hard); }
};

TEST_F(ClockSearch, PrepareSearchClearsAStopAndATimeOutLeftFromBefore) {
  g.RequestStop();
  g.SignalTimeOut();
  test::EngineAccess::BestSoFar(g) = MAKEPOS(0, 0);
  g.PrepareSearch(SearchLimits::ForLevel(3, false));
  EXPECT_FALSE(g.Stopping());
  EXPECT_EQ(g.BestSoFar(), PASS);
  const int p = g.XlSearch(Record(kT3));
  EXPECT_TRUE(PosInBoard(p));
}

TEST_F(ClockSearch, AStopBeforeTheSearchStartsIsNotLost) {
  g.PrepareSearch(SearchLimits::ForLevel(4, false));
  g.RequestStop();
  EXPECT_EQ(g.XlSearch(Record(kT3)), PASS);
  g.ClearStopRequest();
}

TEST_F(ClockSearch, AtTheDeadlineTheLastCompletedIterationAnswers) {
  // A deadline that falls inside a deep iteration: the move is that of the
  // last iteration that ended, never the running one's best so far.
  g.PrepareSearch(Limits(/*soft=*/1000000, /*hard=*/300));
  const int p = g.XlSearch(Record(kT3));
  EXPECT_TRUE(g.TimedOut());
  ASSERT_GT(g.CompletedDepth(), 0) << "no iteration ended before the deadline";
  EXPECT_EQ(p, g.CompletedBest());
}

TEST_F(ClockSearch, T3DefendsAgainstTheWinByFours) {
  // With the time of a short move the answer stops White's four-threat win
  // (the node-budget search abandoned its first iteration here and played 13,7).
  g.PrepareSearch(Limits(/*soft=*/200, /*hard=*/600));
  const POSFORMAT record = Record(kT3);
  const int p = g.XlSearch(record);
  ASSERT_TRUE(PosInBoard(p));
  EXPECT_NE(p, MAKEPOS(13, 7));
  GameInfo after;
  POSFORMAT next = record;
  next.pos[next.num++] = static_cast<uint8_t>(p);
  ASSERT_TRUE(after.XlLoadPosFormat(next));
  after.SetVc4Limit(MAX_VC4_NODE);
  EXPECT_FALSE(IsProvenWin(after.QVC4(White, nullptr)))
      << "White still wins by fours after " << POSX(p) << "," << POSY(p);
}

TEST_F(ClockSearch, RootMovesHoldTheSearchToThem) {
  // A point the generator would not give first, and one it would not give
  // at all (a corner): each is the answer when it is the only root move.
  for (int only : {MAKEPOS(3, 3), MAKEPOS(0, 14)}) {
    SearchLimits limits = Limits(100, 400);
    limits.rootMoves = {static_cast<uint8_t>(only)};
    g.PrepareSearch(limits);
    EXPECT_EQ(g.XlSearch(Record(kT3)), only);
  }
}

TEST_F(ClockSearch, EachIterationReportsDeeperWithItsBestMoveFirst) {
  std::vector<IterationReport> reports;
  SearchLimits limits = Limits(150, 600);
  limits.onIteration = [&](const IterationReport& r) { reports.push_back(r); };
  g.PrepareSearch(limits);
  const int p = g.XlSearch(Record("7,7 8,8 7,9 6,8 8,7"));
  ASSERT_GE(reports.size(), 2u);
  for (size_t i = 1; i < reports.size(); ++i) {
    EXPECT_GE(reports[i].depth, reports[i - 1].depth);
    EXPECT_GT(reports[i].reach, reports[i - 1].reach - 1);
    EXPECT_GE(reports[i].nodes, reports[i - 1].nodes);
  }
  for (const IterationReport& r : reports) {
    ASSERT_FALSE(r.pv.empty());
    for (uint8_t q : r.pv) EXPECT_TRUE(PosInBoard(q));
  }
  EXPECT_EQ(reports.back().pv[0], g.CompletedBest());
  EXPECT_EQ(p, g.CompletedBest());
}

}  // namespace
}  // namespace gomoku
