// The tournament engine's principal variation search: tactics it must see
// (fives, blocks, wins by fours, the defence against one, Black's forbidden
// points), the clock (driven by hand: one tick a read, about a thousand
// nodes a tick, so runs are the same on every machine), the root moves it
// may be held to, its reports, and the position it leaves behind.
#include "engine/pvs_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/game_info.h"
#include "engine/threat_space.h"
#include "tests/engine/engine_access.h"
#include "tests/engine/hand_clock.h"
#include "tests/engine/position.h"

namespace gomoku {
namespace {

using test::kT3;
using test::Record;

// White to move wins by fours (the first four at 10,2).
constexpr const char* kT1 =
    "7,7 9,5 5,5 9,7 9,8 7,5 8,8 6,6 5,7 10,8 8,6 8,5 10,5 5,8 11,6 9,4 9,6 7,6 6,7 8,7 5,6 9,3 "
    "4,7 3,7 5,4 5,3 10,6 12,6 4,5";
// Black to move; after 7,6 White wins by threes and fours.
constexpr const char* kT4 = "7,7 6,8 5,5 8,8 5,8 5,7 4,6 7,9 6,4 3,7";

class PvsSearchTest : public test::HandClockTest {
 protected:
  // Prepares a clock search of `hard` clock reads, no iteration starting
  // after `soft`, that keeps its reports; the clock starts again.
  void Prepare(bool rule, int soft, int hard, std::vector<uint8_t> rootMoves = {}) {
    SearchLimits limits = ClockLimits(soft, hard, rule);
    limits.rootMoves = std::move(rootMoves);
    limits.onIteration = [this](const IterationReport& r) { reports.push_back(r); };
    g.PrepareSearch(limits);
    reads = 0;
  }

  // Prepares a search without a clock whose last iteration is depth, that
  // keeps its reports (the earlier ones dropped).
  void PrepareToDepth(int depth) {
    SearchLimits limits = SearchLimits::ForLevel(4, false);
    limits.clockDeepening = true;
    limits.depthCap = depth;
    limits.onIteration = [this](const IterationReport& r) { reports.push_back(r); };
    g.PrepareSearch(limits);
    reports.clear();
  }

  // Searches record and checks that the engine is left on it.
  int Move(const POSFORMAT& record) {
    const int p = search.Search(record);
    EXPECT_EQ(g.StoneCount(), record.num) << "the search left stones on the board";
    return p;
  }

  // Plays p for the side to move of record on the engine's position.
  void Play(const POSFORMAT& record, int p) {
    ASSERT_TRUE(g.XlLoadPosFormat(record));
    ASSERT_TRUE(g.XlPutStone(p, getSIDE(record.num)));
  }

  PvsSearch search{g};
  std::vector<IterationReport> reports;
};

TEST_F(PvsSearchTest, PlaysFivesBlocksAndWinsByFours) {
  struct Case {
    const char* name;
    const char* moves;
    const char* expected;  // the only right move, or "" for a win by fours
  };
  const Case cases[] = {
      {"own five", "7,7 6,7 8,7 0,2 9,7 0,4 10,7 0,6", "11,7"},
      {"block five", "7,7 0,0 8,7 1,1 9,7 2,2 0,14 3,3", "4,4"},
      {"five before block", "7,7 6,7 8,7 0,0 9,7 1,1 0,14 2,2 10,7 3,3", "11,7"},
      {"win by fours", kT1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(false, 100, 400);
    const POSFORMAT record = Record(c.moves);
    const int p = Move(record);
    if (*c.expected) {
      const auto want = test::ParsePoints(c.expected)[0];
      EXPECT_EQ(p, MAKEPOS(want.first, want.second));
      continue;
    }
    // A win by fours: the move makes a five point, and after the block the
    // side still wins by fours.
    const int side = getSIDE(record.num);
    Play(record, p);
    ASSERT_TRUE(g.HasWinningPoint(side));
    ASSERT_TRUE(g.XlPutStone(g.FivePoint(side), OPP(side)));
    g.SetVc4Limit(MAX_VC4_NODE);
    EXPECT_TRUE(g.HasWinningPoint(side) || IsProvenWin(g.QVC4(side, nullptr)));
  }
}

TEST_F(PvsSearchTest, StopsTheOpponentsWinsByFoursAndByThrees) {
  // T3: White's win by fours; T4: White's win by threes and fours after a
  // natural-looking 7,6. After the move White may win neither way.
  for (const char* moves : {kT3, kT4}) {
    SCOPED_TRACE(moves);
    Prepare(false, 200, 1500);
    const POSFORMAT record = Record(moves);
    const int p = Move(record);
    ASSERT_TRUE(PosInBoard(p));
    Play(record, p);
    g.SetVc4Limit(MAX_VC4_NODE);
    EXPECT_FALSE(IsProvenWin(g.QVC4(White, nullptr)));
    ThreatSpaceSearch vct(g);
    VctLimits limits;
    limits.depth = 4;
    limits.nodes = 400'000;
    EXPECT_NE(vct.Solve(White, limits).verdict, VctVerdict::kWin);
  }
}

TEST_F(PvsSearchTest, AWinIsNotClaimedPastADefenceTheTableMissed) {
  // Black to move. After 6,7 Black would win by fours if White passed, and
  // the defence table of that chain lacks 7,9, which stops it: White's
  // three 5,7 6,8 7,9 turns the forced block at 8,10 into a four. Searching
  // the marked defences alone "proved" a win for Black at depth 4.
  const POSFORMAT record = Record("7,7 6,6 8,7 7,5 7,8 5,7 8,4 6,9 8,8 6,8");
  const int threat = MAKEPOS(6, 7), missed = MAKEPOS(7, 9);
  Play(record, threat);
  DefTable def{};
  g.SetVc4Limit(MAX_VC4_NODE);
  ASSERT_TRUE(IsProvenWin(g.QVC4(Black, &def)));
  ASSERT_FALSE(def[White][missed]);
  ASSERT_TRUE(g.XlPutStone(missed, White));
  g.SetVc4Limit(MAX_VC4_NODE);
  ASSERT_FALSE(IsProvenWin(g.QVC4(Black, nullptr)));

  Prepare(false, 300, 3000);
  EXPECT_TRUE(PosInBoard(Move(record)));
  ASSERT_FALSE(reports.empty());
  EXPECT_GE(search.CompletedDepth(), 6);
  for (const IterationReport& r : reports) EXPECT_FALSE(PvsSearch::IsWin(r.value)) << r.depth;
  // White, held to the marked defences and its fours, would see a loss;
  // with the one the table missed it holds.
  Prepare(false, 300, 3000);
  EXPECT_TRUE(PosInBoard(Move(Record("7,7 6,6 8,7 7,5 7,8 5,7 8,4 6,9 8,8 6,8 6,7"))));
  ASSERT_FALSE(reports.empty());
  EXPECT_FALSE(PvsSearch::IsLoss(reports.back().value));
}

TEST_F(PvsSearchTest, BlackDefendsOnTheFivePointOfWhitesFourToo) {
  // White to move, and whatever it plays Black wins: 4,7 3,8 then 8,5, a
  // double three White cannot answer with a four. After White's 8,3 Black
  // would lose by fours if it passed (the chain starts with White's four at
  // 8,4, whose point of five is 8,5), and Black's winning 8,5 stops that
  // four before it is made. The level searches' table marks only 8,4 of
  // that four; the tournament search's marks 8,5 as well, so its Black
  // nodes find the double three and White sees the loss at once (with the
  // level table it played 8,3 as +177 at depth 8).
  const char* moves = "7,7 8,7 9,5 8,6 8,8 6,6 9,7 7,6 9,6 9,8 6,5 10,6 5,6 9,3 7,4";
  const int four = MAKEPOS(8, 4), fivePoint = MAKEPOS(8, 5);
  Play(Record(moves), MAKEPOS(8, 3));
  for (const bool tournament : {false, true}) {
    test::EngineAccess::MarkFourBlocks(g) = tournament;
    DefTable def{};
    g.SetVc4Limit(MAX_VC4_NODE);
    ASSERT_TRUE(IsProvenWin(g.QVC4(White, &def)));
    EXPECT_TRUE(def[Black][four]);
    EXPECT_EQ(def[Black][fivePoint] != 0, tournament);
  }
  test::EngineAccess::MarkFourBlocks(g) = false;

  Prepare(false, 300, 3000);
  EXPECT_TRUE(PosInBoard(Move(Record(moves))));
  ASSERT_FALSE(reports.empty());
  EXPECT_TRUE(PvsSearch::IsLoss(reports.back().value));
  EXPECT_FALSE(test::EngineAccess::MarkFourBlocks(g))
      << "the levels' tables changed after the search";
}

TEST_F(PvsSearchTest, PastTheDepthEveryDefenceIsTriedBeforeALossCounts) {
  // Black to move; it has no win here, and after 2,5 White holds. Past the
  // nominal depth a threatened side searches only its best few defences; in
  // the depth-2 iteration White's best few after 2,5 all lose, and the
  // search "proved" a win for Black when the others went untried.
  const char* moves =
      "7,7 7,8 7,5 8,8 6,8 8,6 8,5 8,7 6,5 9,5 9,6 6,7 8,9 7,4 7,9 6,9 5,10 7,10 5,7 4,6 5,8 5,6 "
      "6,6 4,8 4,5 5,5 6,4 5,9 3,7 6,2 3,6 5,4 5,3 3,8 3,3 4,3 4,2 3,1";
  for (const bool played : {false, true}) {
    PrepareToDepth(2);
    search.ClearTable();
    POSFORMAT record = Record(moves);
    if (played) record.pos[record.num++] = static_cast<uint8_t>(MAKEPOS(2, 5));
    EXPECT_TRUE(PosInBoard(Move(record)));
    ASSERT_EQ(reports.size(), 2u);
    for (const IterationReport& r : reports) {
      EXPECT_FALSE(PvsSearch::IsWin(r.value)) << "depth " << r.depth << ", after 2,5: " << played;
      EXPECT_FALSE(PvsSearch::IsLoss(r.value)) << "depth " << r.depth << ", after 2,5: " << played;
    }
  }
}

TEST_F(PvsSearchTest, BlackKeepsOffForbiddenPointsUnderTheRule) {
  // Black's open twos cross at 7,7: a double three. Without the rule it
  // wins there (White has no four); with the rule Black may not play it.
  const char* moves = "5,7 0,0 6,7 14,0 7,5 0,14 7,6 14,14";
  const int crossing = MAKEPOS(7, 7);
  Prepare(false, 100, 400);
  EXPECT_EQ(Move(Record(moves)), crossing);
  Prepare(true, 100, 400);
  const int p = Move(Record(moves));
  ASSERT_TRUE(PosInBoard(p));
  EXPECT_NE(p, crossing);
  ASSERT_TRUE(g.XlLoadPosFormat(Record(moves)));
  EXPECT_FALSE(g.XlIsF(p));
}

TEST_F(PvsSearchTest, TheClockEndsTheSearchWithACompletedIterationsMove) {
  const POSFORMAT record = Record(kT4);
  Prepare(false, 1'000'000, 60);
  const int p = Move(record);
  ASSERT_TRUE(PosInBoard(p));
  EXPECT_EQ(g.Cell(p), EmptyPoint);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(search.CompletedDepth(), reports.back().depth);
  EXPECT_EQ(g.CompletedBest(), reports.back().pv[0]);
  // Iterations deepen one at a time, each reporting its line from the root.
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].depth, static_cast<int>(i) + 1);
    EXPECT_FALSE(reports[i].pv.empty());
    EXPECT_GE(reports[i].reach, reports[i].depth);
  }
  // The soft deadline: no iteration starts after it.
  reports.clear();
  Prepare(false, 0, 1'000'000);
  EXPECT_TRUE(PosInBoard(Move(record)));
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(PvsSearchTest, TheDepthCapIsTheLastIteration) {
  PrepareToDepth(3);
  EXPECT_TRUE(PosInBoard(Move(Record(kT4))));
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(search.CompletedDepth(), 3);
}

TEST_F(PvsSearchTest, OpensInTheCentreAndAnswersAFirstStoneNextToIt) {
  Prepare(false, 50, 200);
  EXPECT_EQ(Move(POSFORMAT{}), MAKEPOS(7, 7));
  for (const char* first : {"7,7", "3,4", "10,9"}) {
    SCOPED_TRACE(first);
    Prepare(false, 50, 200);
    const POSFORMAT record = Record(first);
    const int p = Move(record);
    ASSERT_TRUE(PosInBoard(p));
    EXPECT_LE(
        std::max(std::abs(POSX(p) - POSX(record.pos[0])), std::abs(POSY(p) - POSY(record.pos[0]))),
        1);
  }
}

TEST_F(PvsSearchTest, AStopBeforeTheStartGivesNoMove) {
  Prepare(false, 100, 400);
  g.RequestStop();
  EXPECT_EQ(search.Search(Record(kT4)), PASS);
  g.ClearStopRequest();
}

TEST_F(PvsSearchTest, TheRootIsHeldToTheNamedMoves) {
  const int a = MAKEPOS(0, 14), b = MAKEPOS(14, 0);
  Prepare(false, 50, 200, {static_cast<uint8_t>(a), static_cast<uint8_t>(b)});
  const int p = Move(Record(kT4));
  EXPECT_TRUE(p == a || p == b) << p;
}

TEST_F(PvsSearchTest, BadRecordsGiveNoMove) {
  Prepare(false, 50, 200);
  POSFORMAT repeated = Record("7,7 8,8 7,7");
  EXPECT_EQ(search.Search(repeated), PASS);
  POSFORMAT offBoard = Record("7,7 8,8");
  offBoard.pos[1] = 15;  // x = 15 is off the board
  EXPECT_EQ(search.Search(offBoard), PASS);
}

}  // namespace
}  // namespace gomoku
