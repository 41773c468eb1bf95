// The alpha-beta search: the opening reply, the immediate fives and blocks,
// the four-threat win at the root, the node budget, an abandoned first
// iteration, the forbidden points, the range of values, and a stop from
// another thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "engine/engine_log.h"
#include "engine/game_info.h"
#include "tests/engine/position.h"
#include "tests/engine/vcf_reference.h"

namespace gomoku {
namespace {

using test::RecordOf;

class Search : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetEngineLogSink([](const std::string&) {});
    engine().XlInitialize();
  }
  static void TearDownTestSuite() { SetEngineLogSink(nullptr); }
  // One engine with its tables for all cases, as the app keeps one.
  static GameInfo& engine() {
    static GameInfo g;
    return g;
  }
  void SetUp() override { Limit(0); }
  // Level 4 without the rule, at the standard node budget unless nodes says
  // otherwise, to depthCap (0: the level's).
  static void Limit(int depthCap, uint32_t nodes = MAX_SEARCH_NODE) {
    SearchLimits limits;
    limits.nodes = nodes;
    limits.depthCap = depthCap;
    engine().PrepareSearch(limits);
  }
};

// A random position where neither side wins by fours: the search has to
// search it.
POSFORMAT QuietPosition(uint32_t seed, int moves) {
  std::mt19937 rng(seed);
  POSFORMAT record;
  for (;;) {
    if (!test::RandomPosition(rng, moves, false, &record)) continue;
    GameInfo probe;
    probe.XlLoadPosFormat(record);
    probe.SetVc4Limit(MAX_VC4_NODE);
    const bool win0 = probe.QVC4(0, nullptr) >= INF;
    probe.SetVc4Limit(MAX_VC4_NODE);
    if (!win0 && probe.QVC4(1, nullptr) < INF) return record;
  }
}

ref::VcfQuestion QuestionOf(const POSFORMAT& record, bool rule) {
  ref::Board b{};
  for (int i = 0; i < record.num; ++i)
    b.Set(POSX(record.pos[i]), POSY(record.pos[i]),
          getSIDE(i) == Black ? ref::kBlack : ref::kWhite);
  return {b, getSIDE(record.num) == Black ? ref::kBlack : ref::kWhite, rule};
}

// --- The first moves -----------------------------------------------------------

TEST_F(Search, EmptyBoardAndFirstStoneNearTheEdgeGetTheCentre) {
  EXPECT_EQ(engine().XlSearch(POSFORMAT{}), MAKEPOS(7, 7));
  for (const char* first : {"2,7", "7,2", "12,7", "7,12", "0,0", "14,14"})
    EXPECT_EQ(engine().XlSearch(RecordOf(test::ParsePoints(first))), MAKEPOS(7, 7)) << first;
}

TEST_F(Search, ReplyToAFirstStoneComesFromItsNeighbours) {
  struct Case {
    const char* first;
    std::set<std::pair<int, int>> replies;
  };
  const Case cases[] = {
      // The centre: the eight neighbours at distance 1 and at distance 2.
      {"7,7",
       {{6, 6},
        {6, 7},
        {8, 6},
        {8, 7},
        {7, 6},
        {6, 8},
        {8, 8},
        {7, 8},
        {5, 5},
        {5, 7},
        {9, 5},
        {9, 7},
        {7, 5},
        {5, 9},
        {9, 9},
        {7, 9}}},
      // Near a corner of the inner square only the inward diagonal remains.
      {"3,3", {{4, 4}, {5, 5}}},
      // On the inner square's left edge: towards the centre and up and down.
      {"3,7", {{4, 6}, {4, 7}, {4, 8}, {5, 5}, {5, 7}, {5, 9}}},
  };
  for (const Case& c : cases) {
    std::set<std::pair<int, int>> seen;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
      engine().SeedOpening(seed);
      const int p = engine().XlSearch(RecordOf(test::ParsePoints(c.first)));
      ASSERT_TRUE(c.replies.count({POSX(p), POSY(p)}))
          << c.first << " got " << POSX(p) << "," << POSY(p);
      seen.insert({POSX(p), POSY(p)});
    }
    EXPECT_EQ(seen, c.replies) << c.first << ": every candidate is played sometimes";
  }
}

TEST_F(Search, FullBoardGivesNoMove) {
  POSFORMAT full;
  for (int y = 0; y < BW; ++y)
    for (int x = 0; x < BW; ++x) full.pos[full.num++] = static_cast<uint8_t>(MAKEPOS(x, y));
  EXPECT_EQ(engine().XlSearch(full), PASS);
}

TEST_F(Search, BadRecordGivesNoMove) {
  EXPECT_EQ(engine().XlSearch(RecordOf(test::ParsePoints("7,7 8,8 7,7"))), PASS);
}

// --- Fives and blocks ----------------------------------------------------------

struct FiveCase {
  const char* name;
  const char* moves;  // playing order, Black first
  bool rule;
  std::set<std::pair<int, int>> answers;
};

class SearchFives : public Search, public ::testing::WithParamInterface<FiveCase> {};

TEST_P(SearchFives, PlaysTheWinOrTheBlock) {
  const FiveCase& c = GetParam();
  engine().SetForbid(c.rule);
  const int p = engine().XlSearch(RecordOf(test::ParsePoints(c.moves)));
  EXPECT_TRUE(c.answers.count({POSX(p), POSY(p)})) << "got " << POSX(p) << "," << POSY(p);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchFives,
    ::testing::Values(
        // Both have four in a row; Black, to move, completes its own.
        FiveCase{
            "own_five_before_block", "3,3 3,9 4,3 4,9 5,3 5,9 6,3 6,9", false, {{2, 3}, {7, 3}}},
        // White to move against Black's closed four (White stone at 2,5).
        FiveCase{"block_closed_four", "3,5 2,5 4,5 9,9 5,5 10,11 6,5", false, {{7, 5}}},
        // With the rule off Black's overline wins: Black plays it...
        FiveCase{"black_overline_wins_rule_off",
                 "3,6 10,10 4,6 10,12 5,6 12,10 7,6 12,12 8,6 1,1",
                 false,
                 {{6, 6}}},
        // ...and White, to move, blocks it.
        FiveCase{"white_blocks_black_overline",
                 "3,6 10,10 4,6 10,12 5,6 12,10 7,6 12,12 8,6",
                 false,
                 {{6, 6}}},
        // An open four of Black's: White blocks at one of its ends.
        FiveCase{"open_four_is_blocked", "5,7 1,1 6,7 1,13 7,7 13,1 8,7", false, {{4, 7}, {9, 7}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Four-threat wins at the root ------------------------------------------------

TEST_F(Search, PlaysAFourThreatWinThatTheSolverConfirms) {
  std::mt19937 rng(11);
  int checked = 0;
  for (int game = 0; game < 600 && checked < 12; ++game) {
    const bool rule = game % 2 == 0;
    POSFORMAT record;
    if (!test::RandomPosition(rng, 16 + game % 18, rule, &record)) continue;
    // Only positions the four-threat search wins outright.
    GameInfo probe;
    probe.SetForbid(rule);
    probe.XlLoadPosFormat(record);
    probe.SetVc4Limit(MAX_VC4_NODE);
    if (probe.QVC4(getSIDE(record.num), nullptr) < INF) continue;
    ++checked;
    engine().SetForbid(rule);
    const int p = engine().XlSearch(record);
    ASSERT_TRUE(PosInBoard(p));
    EXPECT_TRUE(ref::VcfWinsStartingAt(QuestionOf(record, rule), {POSX(p), POSY(p)}, 14))
        << "game " << game;
  }
  EXPECT_EQ(checked, 12);
}

// --- The search proper -----------------------------------------------------------

TEST_F(Search, NodeBudgetEndsTheDeepening) {
  const POSFORMAT record = QuietPosition(5, 14);
  GameInfo& g = engine();
  // With a depth cap of 8 exactly one iteration runs.
  Limit(8);
  ASSERT_TRUE(PosInBoard(g.XlSearch(record)));
  EXPECT_EQ(g.CompletedDepth(), 8);
  // With the full budget the search deepens, and no iteration runs far past
  // the budget.
  Limit(0);
  ASSERT_TRUE(PosInBoard(g.XlSearch(record)));
  EXPECT_GE(g.CompletedDepth(), 8);
  EXPECT_LE(g.SearchNodes(), MAX_SEARCH_NODE + kHardOverrunNodes + 1);
}

// A first iteration abandoned at its hard limits, which follow the budget: a
// shallow iteration answers when it completes on its own hard limits, the
// unfinished iteration's best root move when it does not. Each case on an
// engine whose tables know nothing of the position yet.
struct AbandonCase {
  const char* name;
  uint32_t budget;
  int completedDepth;  // 0: no iteration completed
};

class SearchAbandoned : public Search, public ::testing::WithParamInterface<AbandonCase> {};

TEST_P(SearchAbandoned, AnswersFromTheDeepestCompletedIteration) {
  const AbandonCase& c = GetParam();
  const POSFORMAT record = QuietPosition(5, 14);
  GameInfo fresh;
  SearchLimits limits = SearchLimits::ForLevel(3, false);
  limits.nodes = c.budget;
  limits.depthCap = 8;
  fresh.PrepareSearch(limits);
  const int p = fresh.XlSearch(record);

  ASSERT_TRUE(PosInBoard(p));
  for (int i = 0; i < record.num; ++i) EXPECT_NE(record.pos[i], p) << "an occupied point";
  EXPECT_EQ(fresh.CompletedDepth(), c.completedDepth);
  if (c.completedDepth > 0) {
    EXPECT_EQ(p, fresh.CompletedBest()) << "the completed iteration's move";
    EXPECT_GE(fresh.CompletedValue(), -INF);
    EXPECT_LE(fresh.CompletedValue(), INF);
  } else {
    EXPECT_EQ(fresh.CompletedBest(), PASS);
  }
  // The first iteration spends at most its widened hard limit, the shallow
  // one at most the later iterations' limit past that.
  const uint64_t hard = c.budget + std::min<uint64_t>(2ull * c.budget, kHardOverrunNodes);
  EXPECT_LE(fresh.SearchNodes(), (kFirstIterationOverrun + 1) * hard + 2);
  EXPECT_FALSE(fresh.TimedOut()) << "an abandoned iteration leaves no stop behind";
}

INSTANTIATE_TEST_SUITE_P(Budgets, SearchAbandoned,
                         ::testing::Values(
                             // The depth-8 iteration ends within the budget.
                             AbandonCase{"first_iteration_completes", MAX_SEARCH_NODE, 8},
                             // It is abandoned after 900 nodes; the shallow one needs some 60.
                             AbandonCase{"shallow_iteration_completes", 100, 2 * kShallowStdDepth},
                             // Both are abandoned within a few nodes.
                             AbandonCase{"both_abandoned", 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Search, TheFirstIterationEndsBeforeItsHardLimitsOnADeepTactic) {
  // Black to move wins with 10,6, which the depth-8 iteration finds after
  // some 290,000 four-threat nodes on fresh tables (more after other
  // searches). At a budget of 5,000 nodes the later iterations' hard limits
  // (150,000 four-threat nodes) would abandon it and play 10,8 from the
  // unfinished iteration.
  const POSFORMAT record = RecordOf(test::ParsePoints(
      "5,7 5,4 7,5 6,6 7,7 6,7 7,6 7,4 7,9 7,8 6,8 4,6 9,11 8,10 8,6 5,9 10,4 9,5 6,4 9,7 4,2 "
      "5,3 5,5 9,6 9,8 8,7 10,5 8,5 10,7"));
  GameInfo fresh;
  SearchLimits limits = SearchLimits::ForLevel(3, false);
  limits.nodes = 5000;
  limits.depthCap = 8;
  fresh.PrepareSearch(limits);
  EXPECT_EQ(fresh.XlSearch(record), MAKEPOS(10, 6));
  EXPECT_EQ(fresh.CompletedDepth(), 8);
}

TEST_F(Search, ValuesStayInRangeAndBlackAvoidsForbiddenPoints) {
  std::mt19937 rng(21);
  GameInfo& g = engine();
  Limit(8);  // one iteration each keeps the sanitizer run short
  int black = 0;
  for (int game = 0; game < 200 && black < 6; ++game) {
    POSFORMAT record;
    if (!test::RandomPosition(rng, 2 * (7 + game % 8), true, &record)) continue;
    // Positions where Black has a forbidden point to avoid.
    GameInfo probe;
    probe.SetForbid(true);
    probe.XlLoadPosFormat(record);
    bool anyForbidden = false;
    for (int p = 0; p < 240 && !anyForbidden; ++p) anyForbidden = PosInBoard(p) && probe.XlIsF(p);
    if (!anyForbidden) continue;
    ++black;
    g.SetForbid(true);
    const int p = g.XlSearch(record);
    ASSERT_TRUE(PosInBoard(p)) << "game " << game;
    probe.XlLoadPosFormat(record);
    EXPECT_FALSE(probe.XlIsF(p)) << "game " << game << " played " << POSX(p) << "," << POSY(p);
    EXPECT_GE(g.CompletedValue(), -INF);
    EXPECT_LE(g.CompletedValue(), INF);
  }
  EXPECT_EQ(black, 6);
}

TEST_F(Search, StopFromAnotherThreadEndsTheSearchAndKeepsThePosition) {
  // A quiet position: no four-threat win for either side ends it early.
  const POSFORMAT record = QuietPosition(8, 20);
  GameInfo& g = engine();
  Limit(0, 1u << 30);  // it would run for a long time
  std::atomic<int> result{-1};
  std::thread worker([&] { result = g.XlSearch(record); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  g.RequestStop();
  worker.join();
  EXPECT_EQ(result, PASS);
  EXPECT_EQ(g.StoneCount(), record.num) << "every stone placed by the search was taken back";
  EXPECT_EQ(test::CodesInconsistency(g), "");
  // The engine searches normally afterwards.
  Limit(8);
  EXPECT_TRUE(PosInBoard(g.XlSearch(record)));
}

}  // namespace
}  // namespace gomoku
