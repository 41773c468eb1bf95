// The four-threat search against a brute-force solver written from the plain
// rules, on chains of fours of every length, on random positions, and on the
// shapes the search treats specially; its defence points, budgets and stops.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_info.h"
#include "tests/engine/engine_access.h"
#include "tests/engine/position.h"
#include "tests/engine/vcf_reference.h"

namespace gomoku {
namespace {

// The engine with its tables built, shared by all cases (as the app shares one).
GameInfo& Engine() {
  static GameInfo g;
  g.XlInitialize();
  return g;
}

// Lays out "A3,7 D2,7 ...": A stones of the attacker, D of the defender.
void Lay(GameInfo& g, const std::string& stones, int attacker, bool rule) {
  std::string bad;
  ASSERT_TRUE(test::LayStones(g, stones, attacker, rule, &bad)) << bad;
}

ref::VcfQuestion Question(const GameInfo& g, int attacker) {
  ref::Board b{};
  for (int y = 0; y < BW; ++y)
    for (int x = 0; x < BW; ++x) {
      const int c = g.Cell(MAKEPOS(x, y));
      b.Set(x, y, c == Black ? ref::kBlack : c == White ? ref::kWhite : ref::kEmpty);
    }
  return {b, attacker == Black ? ref::kBlack : ref::kWhite, g.IsForbid()};
}

int Search(GameInfo& g, int side, DefTable* def = nullptr, uint32_t budget = MAX_VC4_NODE) {
  g.SetVc4Limit(budget);
  return g.QVC4(side, def);
}

ref::Point At(int p) { return {POSX(p), POSY(p)}; }

// --- Chains of fours of every length ------------------------------------------

struct FourChain {
  const char* name;
  bool rule;
  int attacker;
  const char* stones;
  int length;  // fewest fours that win, by the brute-force solver
};

class FourChains : public ::testing::TestWithParam<FourChain> {};

TEST_P(FourChains, WinAndStartAWinningChain) {
  const FourChain& c = GetParam();
  GameInfo& g = Engine();
  Lay(g, c.stones, c.attacker, c.rule);
  const uint32_t index = g.HashIndex(), check = g.HashCheck();
  DefTable def{};
  ASSERT_EQ(Search(g, c.attacker, &def), INF);
  const int first = g.Vc4Point();
  // The position is as it was, and the first move really starts a win.
  EXPECT_EQ(g.HashIndex(), index);
  EXPECT_EQ(g.HashCheck(), check);
  const ref::VcfQuestion q = Question(g, c.attacker);
  EXPECT_TRUE(ref::VcfWins(q, c.length));
  EXPECT_FALSE(ref::VcfWins(q, c.length - 1)) << "the chain is shorter than listed";
  EXPECT_TRUE(ref::VcfWinsStartingAt(q, At(first), 14)) << POSX(first) << "," << POSY(first);
  EXPECT_TRUE(def[OPP(c.attacker)][first]) << "the first four's point is a defence point";
  // Asked again, the stored win answers at once.
  const uint32_t nodes = g.Vc4Nodes();
  EXPECT_EQ(Search(g, c.attacker), INF);
  EXPECT_EQ(g.Vc4Nodes(), nodes);
  EXPECT_EQ(g.Vc4Point(), first);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ByLength, FourChains,
    ::testing::Values(
    FourChain{"rule_on_black_1", true, Black, "A6,10 D4,6 A4,5 D10,4 A4,3 D9,9 A7,8 D10,3 A3,7 D8,6 A11,9 D3,8 A7,7 D7,11 A9,11 A7,6 A6,5 A3,3 A7,3 A3,5", 1},
    FourChain{"rule_on_black_2", true, Black, "A5,5 D6,6 A7,6 D9,7 A11,10 D9,10 A7,4 D4,5 A8,6 D8,9 A10,5 D3,11 A4,8 D8,4 A7,8 D8,5 A6,10 D5,6 A7,9 D7,5 A9,8 D8,10 A9,6 A6,11", 2},
    FourChain{"rule_on_black_3", true, Black, "A3,9 D8,10 A8,4 D11,7 A5,8 D6,11 A9,3 D4,6 A6,9 D7,5 A10,6 D5,3 A9,4 D7,6 A10,5 A8,8 A4,3 A4,4 A3,7 A6,10", 3},
    FourChain{"rule_on_black_4", true, Black, "A4,6 D9,5 A8,8 D9,10 A9,11 D6,8 A4,10 D4,11 A11,4 D10,3 A6,9 D3,3 A10,9 D7,8 A3,5 D11,7 A7,9 D4,3 A3,11 A7,10", 4},
    FourChain{"rule_on_black_5", true, Black, "A10,7 D8,3 A10,4 D11,5 A3,5 D4,4 A8,5 D9,5 A4,9 D10,5 A11,10 D5,6 A9,9 D5,11 A3,10 D9,3 A9,6 D4,11 A8,9 D7,4 A3,6 A6,7", 5},
    FourChain{"rule_on_black_6", true, Black, "A7,11 D4,3 A3,4 D6,9 A4,6 D5,9 A8,7 D8,9 A7,4 D5,10 A4,11 D4,7 A8,11 D4,5 A6,4 D9,5 A6,6 D6,11 A8,3 A11,3 A3,10", 6},
    FourChain{"rule_on_black_7", true, Black, "A7,11 D11,7 A9,3 D7,5 A3,3 D10,9 A8,5 D7,4 A5,3 D4,7 A6,11 D5,11 A7,8 D10,11 A8,4 A11,8 A3,11 A6,6 A10,8 A6,7", 7},
    FourChain{"rule_on_black_8", true, Black, "A11,6 D7,4 A6,10 D11,7 A5,11 D8,7 A8,5 D3,4 A3,10 D10,11 A3,5 D6,4 A7,11 A10,4 A4,3 A5,6 A3,9 A5,5 A10,7 A9,7 A7,6", 8},
    FourChain{"rule_on_black_10", true, Black, "A10,7 D8,7 A7,9 D4,7 A6,3 D7,6 A11,11 D4,10 A3,5 D5,9 A10,11 D9,8 A7,7 D3,7 A6,9 D7,5 A3,11 A8,9 A11,5 A9,7 A8,4", 10},
    FourChain{"rule_on_white_1", true, White, "A10,9 D3,5 A9,7 D6,3 A3,11 D5,11 A3,3 D9,11 A6,4 D9,5 A11,8 D7,11 A11,10 D4,3 A4,7 A11,7 A7,4 A8,9", 1},
    FourChain{"rule_on_white_2", true, White, "A11,4 D5,4 A9,5 D7,9 A4,7 D8,10 A4,5 D3,9 A4,9 D10,5 A3,6 D4,11 A11,8 D7,10 A6,6 D8,7 A10,6 D11,11 A5,11 A9,6", 2},
    FourChain{"rule_on_white_3", true, White, "A7,6 D11,8 A8,8 D3,5 A11,11 D7,4 A7,7 D10,8 A4,10 D6,8 A6,3 D8,3 A4,5 D7,11 A6,4 D7,8 A10,4 D10,5 A3,9 D4,3 D3,8", 3},
    FourChain{"rule_on_white_4", true, White, "A7,3 D9,4 A8,6 D3,7 A3,8 D6,10 A3,5 D8,10 A8,5 D10,5 A10,4 D6,11 A8,9 D4,8 A4,5 D11,9 A7,9 D3,10 A11,8 D3,6 A11,7 D6,6", 4},
    FourChain{"rule_on_white_5", true, White, "A11,4 D7,6 A4,5 D10,8 A11,10 D8,11 A7,4 D9,5 A11,6 D9,10 A3,3 D7,9 A10,3 A5,8 A7,3 A5,9 A4,3 A8,9 A8,7 A8,10", 5},
    FourChain{"rule_on_white_6", true, White, "A10,4 D5,3 A3,3 D8,11 A8,10 D8,4 A7,11 D11,8 A3,4 D8,3 A10,6 D4,11 A6,11 D8,7 A11,7 D6,3 A6,7 A5,11 A6,5 A7,8", 6},
    FourChain{"rule_on_white_7", true, White, "A7,11 D5,11 A6,7 D8,5 A4,10 D11,10 A11,4 D3,4 A8,4 D9,5 A3,7 D4,8 A9,3 D11,6 A4,9 D11,5 A5,3 D6,5 A7,7 D8,3 A10,7 A5,10", 7},
    FourChain{"rule_on_white_8", true, White, "A8,7 D9,3 A4,11 D11,9 A5,10 D3,5 A3,7 D11,11 A8,3 D9,10 A6,3 D7,7 A11,6 D3,8 A9,5 D7,11 A8,11 D8,6 A4,7 A3,9 A3,11", 8},
    FourChain{"rule_on_white_9", true, White, "A10,6 D8,3 A7,11 D11,4 A6,9 D5,8 A9,11 D9,10 A7,8 D10,4 A7,6 D4,6 A10,9 D5,6 A7,4 A3,7", 9},
    FourChain{"rule_off_black_1", false, Black, "A10,5 D11,10 A4,11 D9,11 A9,7 D8,8 A10,9 D6,8 A6,9 D8,3 A11,5 D9,3 A7,10 D7,6 A7,9 D7,5 A11,6 D4,6 A11,4 D7,11", 1},
    FourChain{"rule_off_black_2", false, Black, "A9,4 D10,5 A4,7 D5,11 A3,11 D3,9 A11,9 D6,7 A5,4 D3,8 A3,7 D4,4 A10,7 D8,6 A8,5 D8,11 A11,5 D7,7 A6,3 D8,9 A11,6 D8,3", 2},
    FourChain{"rule_off_black_3", false, Black, "A6,7 D6,6 A4,3 D10,10 A8,4 D6,5 A5,10 D7,3 A10,6 D3,10 A6,11 D5,9 A6,10 D10,5 A10,11 D8,11 A9,10", 3},
    FourChain{"rule_off_black_4", false, Black, "A11,5 D9,6 A10,11 D5,10 A11,8 D4,9 A7,3 D9,11 A7,5 D9,3 A5,9 D9,9 A11,4 D11,7 A8,5 D3,10 A4,8 D3,6 A6,7 D5,3 A8,10 D3,11 A6,3 A4,3", 4},
    FourChain{"rule_off_black_5", false, Black, "A7,9 D4,5 A4,9 D4,7 A4,6 D10,5 A4,8 D5,4 A9,8 D7,8 A10,11 D3,5 A10,3 D8,7 A9,10 A11,5 A8,4 A5,10 A6,3 A5,7", 5},
    FourChain{"rule_off_black_6", false, Black, "A5,3 D4,10 A6,6 D5,8 A7,4 D11,3 A4,4 D5,6 A3,6 D3,5 A7,10 D6,8 A3,4 D4,3 A10,4 D9,3 A4,9 D6,10 A9,11 A8,8", 6},
    FourChain{"rule_off_black_7", false, Black, "A3,9 D4,9 A5,10 D3,6 A9,7 D11,7 A8,10 D10,10 A10,6 D8,9 A4,10 D7,6 A6,3 A11,6 A8,6 A11,4 A3,7", 7},
    FourChain{"rule_off_black_8", false, Black, "A11,7 D3,9 A6,3 D7,8 A10,5 D9,4 A4,8 D8,9 A10,6 D11,9 A4,6 D4,10 A9,3 D10,11 A6,5 D11,8 A10,9 A4,4", 8},
    FourChain{"rule_off_black_9", false, Black, "A8,3 D5,8 A4,9 D11,11 A7,7 D4,11 A6,9 D11,7 A8,9 D9,10 A4,7 D7,4 A7,5 D5,3 A6,5 D4,4", 9},
    FourChain{"rule_off_white_1", false, White, "A8,9 D6,10 A4,3 D4,5 A4,11 D5,7 A6,5 D7,7 A9,4 D7,10 A5,6 D11,7 A4,9 A5,4 A6,11 A11,6 A5,9", 1},
    FourChain{"rule_off_white_2", false, White, "A5,11 D7,10 A9,7 D9,8 A11,9 D8,8 A5,4 D6,7 A7,8 D9,9 A4,6 D3,10 A10,5 A8,3 A11,5 A8,10 A10,10 A6,8 A4,10 A11,7", 2},
    FourChain{"rule_off_white_3", false, White, "A4,9 D8,5 A5,4 D7,5 A8,8 D11,11 A7,3 D5,6 A6,9 D10,10 A10,8 D11,5 A9,10 D11,10 A4,4 D11,7 A10,3 D7,9 A10,4 A6,8 A6,3 A8,6 A8,10", 3},
    FourChain{"rule_off_white_4", false, White, "A6,11 D10,11 A6,4 D4,7 A10,5 D5,7 A5,5 D4,9 A9,10 D3,6 A7,5 D7,3 A11,8 D3,10 A11,5 D9,7 A9,3 D11,6 A5,6 D3,7 A8,8 A4,4", 4},
    FourChain{"rule_off_white_5", false, White, "A9,8 D8,8 A11,9 D11,4 A4,4 D10,8 A8,4 D4,7 A8,5 D5,8 A4,10 D5,9 A6,11 D11,7 A4,8 D7,8 A6,6 D3,8 A6,10", 5},
    FourChain{"rule_off_white_6", false, White, "A8,3 D10,9 A3,11 D3,6 A9,11 D11,11 A10,6 D7,5 A6,5 D4,9 A10,7 D8,5 A3,3 D6,4 A4,8 D6,3 A7,7 D8,4 A6,7 A9,8 A4,6", 6},
    FourChain{"rule_off_white_7", false, White, "A7,3 D5,11 A9,8 D8,3 A7,7 D6,3 A8,9 D9,7 A3,3 D10,3 A5,3 D5,8 A3,5 D5,5 A11,11 A5,9 A3,11 A8,11 A8,5", 7},
    FourChain{"rule_off_white_8", false, White, "A7,7 D10,9 A7,10 D8,6 A11,3 D4,7 A11,11 D8,3 A3,8 D4,5 A6,8 D4,4 A5,11 D4,11 A9,9 D7,11 A3,7 A7,3", 8},
    FourChain{"rule_off_white_9", false, White, "A11,10 D6,4 A8,4 D6,5 A6,11 D9,11 A3,4 D5,10 A7,11 D10,5 A10,11 D5,6 A3,6 D8,11 A7,10 A3,11 A3,8 A7,7 A8,6", 9}
    ),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// --- Random positions ---------------------------------------------------------------

// Seeded random games in the centre, stopped before anyone has a five point;
// with the forbidden rule on, the search's verdict is the solver's.
TEST(FourThreatCrossCheck, RandomPositionsWithTheRuleOn) {
  GameInfo& g = Engine();
  std::mt19937 rng(4);
  int positions = 0, wins = 0;
  for (int game = 0; game < 400 && positions < 150; ++game) {
    POSFORMAT record;
    if (!test::RandomPosition(rng, 14 + game % 24, true, &record)) continue;
    g.SetForbid(true);
    ASSERT_TRUE(g.XlLoadPosFormat(record));
    const int side = getSIDE(g.StoneCount());
    ++positions;
    const int verdict = Search(g, side);
    const ref::VcfQuestion q = Question(g, side);
    const bool solverWins = ref::VcfWins(q, 10);
    ASSERT_EQ(verdict == INF, solverWins) << "game " << game;
    if (verdict == INF) {
      ++wins;
      EXPECT_TRUE(ref::VcfWinsStartingAt(q, At(g.Vc4Point()), 14)) << "game " << game;
    }
  }
  EXPECT_EQ(positions, 150);
  EXPECT_GT(wins, 10);
}

TEST(FourThreatCrossCheck, RandomPositionsWithTheRuleOffClaimNoFalseWin) {
  GameInfo& g = Engine();
  std::mt19937 rng(5);
  int positions = 0, claims = 0;
  std::vector<std::string> falseClaims;
  for (int game = 0; game < 6000 && positions < 2000; ++game) {
    if (!test::PlayRandomGame(g, rng, 14 + game % 24, false)) continue;
    ++positions;
    for (const int side : {White, Black}) {
      // The chain's stones keep one side's codes only: both sides' are
      // whole again once it is over, defence points marked or not.
      if (positions % 25 == 0) {
        DefTable def{};
        Search(g, side, &def);
        ASSERT_EQ(test::CodesInconsistency(g), "") << "game " << game;
      }
      if (Search(g, side) != INF) continue;
      ++claims;
      ref::VcfQuestion q = Question(g, side);
      q.threesWin = true;
      const int first = g.Vc4Point();
      bool starts = false;
      for (int fours = 1; fours <= 14 && !starts; ++fours)
        starts = ref::VcfWinsStartingAt(q, At(first), fours);
      if (!starts)
        falseClaims.push_back("game " + std::to_string(game) +
                              (side == Black ? " Black " : " White ") +
                              std::to_string(POSX(first)) + "," + std::to_string(POSY(first)));
    }
  }
  EXPECT_EQ(positions, 2000);
  EXPECT_GT(claims, 2000);
  EXPECT_EQ(falseClaims, std::vector<std::string>{}) << "of " << claims << " claims";
}

// --- Games without the forbidden rule ------------------------------------------------

// Positions from play where a double three was taken for a win while the
// defender still had fours to answer with. Records are Black first; the side
// to move is the attacker.
struct FreestyleGame {
  const char* name;
  const char* moves;
  bool wins;
  int firstX, firstY;  // the win's first four, when it wins
  int trapX, trapY;    // the move the faulty search played
};

class FreestyleGames : public ::testing::TestWithParam<FreestyleGame> {};

TEST_P(FreestyleGames, DoubleThreesWinOnlyAgainstNoFour) {
  const FreestyleGame& c = GetParam();
  GameInfo& g = Engine();
  g.SetForbid(false);
  ASSERT_TRUE(g.XlLoadPosFormat(test::RecordOf(test::ParsePoints(c.moves))));
  const int side = getSIDE(g.StoneCount());
  ref::VcfQuestion q = Question(g, side);
  q.threesWin = true;
  ASSERT_FALSE(ref::VcfWinsStartingAt(q, {c.trapX, c.trapY}, 14)) << "the trap is no win";
  EXPECT_EQ(Search(g, side) == INF, c.wins);
  if (c.wins) {
    EXPECT_TRUE(ref::VcfWinsStartingAt(q, {c.firstX, c.firstY}, 14)) << "the listed win";
    const int first = g.Vc4Point();
    EXPECT_TRUE(ref::VcfWinsStartingAt(q, At(first), 14)) << POSX(first) << "," << POSY(first);
  } else {
    EXPECT_FALSE(ref::VcfWins(q, 10)) << "the solver finds a win";
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Played, FreestyleGames,
    ::testing::Values(
        // White wins by fours, from (10,2) for one; the faulty search played
        // (9,1), counting on a double three that Black answers with a four.
        FreestyleGame{"white_wins_by_fours",
                      "7,7 9,5 5,5 9,7 9,8 7,5 8,8 6,6 5,7 10,8 8,6 8,5 10,5 5,8 11,6 9,4 9,6 "
                      "7,6 6,7 8,7 5,6 9,3 4,7 3,7 5,4 5,3 10,6 12,6 4,5",
                      true, 10, 2, 9, 1},
        // No win for Black: after (5,6) White blocks with a four, Black's forced
        // reply makes a double three, and White wins with a double four at (12,10).
        FreestyleGame{"black_has_no_win",
                      "7,7 7,9 8,8 9,9 6,8 8,6 6,7 6,9 8,9 7,8 9,6 7,10 5,7 4,7 8,11 7,11 7,12 "
                      "8,10 8,7 9,7 10,8 9,10 6,10 9,11 9,8 10,12 11,13 10,10 11,10 10,9 6,6 "
                      "9,13 9,12 10,11 10,13 5,8 3,6 11,11 6,5 6,4 5,4 7,6 5,5 4,4",
                      false, 0, 0, 5, 6}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// --- Shapes the search treats specially -------------------------------------------

// White's closed four at (6,7) forces Black to (7,7), where Black's block
// makes a double four: forbidden with the rule on (White wins), a winning
// double four for Black with it off.
constexpr const char* kBlockIsDoubleFour = "A3,7 A4,7 A5,7 D2,7 D7,4 D7,5 D7,6 D4,4 D5,5 D6,6";
// The same, where the block makes a double three.
constexpr const char* kBlockIsDoubleThree = "A3,7 A4,7 A5,7 D2,7 D7,5 D7,6 D5,5 D6,6";

struct SpecialCase {
  const char* name;
  const char* stones;
  int attacker;
  bool rule;
  bool wins;
};

class SpecialShapes : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialShapes, VerdictAgreesWithTheSolver) {
  const SpecialCase& c = GetParam();
  GameInfo& g = Engine();
  Lay(g, c.stones, c.attacker, c.rule);
  EXPECT_EQ(Search(g, c.attacker) == INF, c.wins);
  EXPECT_EQ(ref::VcfWins(Question(g, c.attacker), 8), c.wins) << "the solver disagrees";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Blocks, SpecialShapes,
    ::testing::Values(
        // Black's block falls on a forbidden double four: White wins.
        SpecialCase{"black_block_double_four_rule_on", kBlockIsDoubleFour, White, true, true},
        // Rule off, the block is Black's winning double four.
        SpecialCase{"black_block_double_four_rule_off", kBlockIsDoubleFour, White, false, false},
        // White's block that makes a double four always wins for White.
        SpecialCase{"white_block_double_four_rule_on", kBlockIsDoubleFour, Black, true, false},
        SpecialCase{"white_block_double_four_rule_off", kBlockIsDoubleFour, Black, false, false},
        // Black's block on a forbidden double three loses; rule off it is a
        // block like any other, and White has no further fours.
        SpecialCase{"black_block_double_three_rule_on", kBlockIsDoubleThree, White, true, true},
        SpecialCase{"black_block_double_three_rule_off", kBlockIsDoubleThree, White, false,
                    false},
        SpecialCase{"white_block_double_three_rule_on", kBlockIsDoubleThree, Black, true, false},
        SpecialCase{"white_block_double_three_rule_off", kBlockIsDoubleThree, Black, false,
                    false},
        // Black's only threat is a double four at (7,7): forbidden, and the
        // scan does not count it.
        SpecialCase{"black_double_four_ignored", "A4,7 A5,7 A6,7 A7,4 A7,5 A7,6 D3,7 D7,3",
                    Black, true, false},
        // Rule off: White's four at (10,4) forces Black to (10,5), where the
        // block makes a five point (9,5) and an overline point (11,6). White's
        // open four at (9,5) stops one; Black wins on the other.
        SpecialCase{"black_block_makes_two_five_points",
                    "A10,1 A10,2 A10,3 A7,7 A8,6 A6,1 D10,0 D6,5 D7,5 D8,5 D7,2 D8,3 D9,4 "
                    "D12,7 D13,8",
                    White, false, false},
        // The defender's open four has two five points; the attacker's open
        // fours on them stop one.
        SpecialCase{"defender_has_two_five_points",
                    "D3,3 D4,3 D5,3 D6,3 A2,4 A2,5 A2,6 A7,4 A7,5 A7,6", White, false, false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The chain takes a block that leaves the attacker no four-class point but
// the blocked five as a dead end without placing it: that holds only if a
// defender's stone never raises a cell of the attacker's segment to a four or
// more. Every segment of 5 to 15 cells, every cut on an empty cell.
TEST(FourThreat, ABlockNeverRaisesTheAttackersLinesToAFour) {
  GameInfo& g = Engine();
  for (int side = 0; side < 2; ++side)
    for (int n = 5; n <= 15; ++n) {
      const uint8_t* table = test::EngineAccess::SegmentTables(g)[side][n];
      ASSERT_NE(table, nullptr);
      for (uint32_t mask = 0; mask < (1u << n); ++mask) {
        const uint8_t* before = table + mask * n;
        for (int c = 0; c < n; ++c) {
          if ((mask >> c) & 1u) continue;
          auto after = [&](int i) -> int {
            const int len = i < c ? c : n - c - 1;
            if (len < 5) return FSP_DEAD;
            const uint32_t part = i < c ? mask & ((1u << c) - 1) : mask >> (c + 1);
            return test::EngineAccess::SegmentTables(
                g)[side][len][part * len + (i < c ? i : i - c - 1)];
          };
          for (int i = 0; i < n; ++i) {
            if (i == c || after(i) < FSP_d4 || before[i] >= FSP_d4) continue;
            FAIL() << "side " << side << " n " << n << " mask " << mask << " cut " << c << " cell "
                   << i << ": " << int{before[i]} << " -> " << after(i);
          }
        }
      }
    }
}

// The chain reads the defender's codes from the stones, and skips the
// reading where no line holds three of its stones near the point: on crowded
// random boards (fours, fives and overlines of both sides, both rules) the
// codes read so agree with the kept ones at every empty point.
TEST(FourThreat, CodesReadFromTheStonesAgreeWithTheKeptOnes) {
  GameInfo& g = Engine();
  std::mt19937 rng(29);
  int fourClass = 0;
  for (int board = 0; board < 60; ++board) {
    const bool rule = board % 2 == 1;
    Lay(g, "", White, rule);
    const int stones = 20 + board % 40;
    for (int placed = 0; placed < stones;) {
      const int p = MAKEPOS(static_cast<int>(rng() % BW), static_cast<int>(rng() % BW));
      if (g.Cell(p) == EmptyPoint && g.XlPutStone(p, static_cast<int>(rng() % 2))) ++placed;
    }
    for (int side = 0; side < 2; ++side)
      for (int p = 0; p < kPackedPoints; ++p) {
        if (!PosInBoard(p) || g.Cell(p) != EmptyPoint) continue;
        const uint8_t now = g.PointCodeNow(side, p), kept = g.PointCode(side, p);
        SCOPED_TRACE(testing::Message() << "board " << board << " side " << side << " point "
                                        << POSX(p) << "," << POSY(p));
        auto isFourClass = [](int code) { return code >= FMP_d4 && code <= FMP_L; };
        // Points no placement reached keep the reset code, which is no four.
        if (isFourClass(now) || isFourClass(kept)) {
          ASSERT_EQ(int{now}, int{kept});
        }
        fourClass += isFourClass(now);
        ASSERT_EQ(int{g.FourClassCodeNow(side, p)}, isFourClass(now) ? int{now} : int{FMP_DEAD});
      }
  }
  EXPECT_GT(fourClass, 300);  // the boards hold enough fours to test the shortcut
}

TEST(CounterFour, OpponentsDoubleFourBlockWinsOnlyWhenForbidden) {
  GameInfo& g = Engine();
  for (const bool rule : {true, false}) {
    Lay(g, kBlockIsDoubleFour, White, rule);
    DefTable def{};
    const int r = g.XlBlockC4_p(MAKEPOS(6, 7), White, -5, 10, 2, &def);
    EXPECT_EQ(r, rule ? INF : -5) << "rule " << rule;
    EXPECT_EQ(g.StoneCount(), 10);
  }
  // A point that makes nothing gives alpha; an open four point wins.
  Lay(g, "A4,7 A5,7 A6,7", White, true);
  EXPECT_EQ(g.XlBlockC4_p(MAKEPOS(10, 10), White, -3, 10, 2, nullptr), -3);
  EXPECT_EQ(g.XlBlockC4_p(MAKEPOS(3, 7), White, -3, 10, 2, nullptr), INF);
  EXPECT_EQ(g.XlBlockC4(White, -3, 10, 2, nullptr), 10);
}

TEST(FourThreat, RuleChangeNeverReadsTheOtherRulesResult) {
  GameInfo& g = Engine();
  Lay(g, kBlockIsDoubleFour, White, true);
  ASSERT_EQ(Search(g, White), INF);  // stored under the rule on
  g.SetForbid(false);
  EXPECT_NE(Search(g, White), INF);
  g.SetForbid(true);
  EXPECT_EQ(Search(g, White), INF);
}

// --- Defence points -----------------------------------------------------------------

TEST(DefencePoints, OpenThreeAndFour) {
  GameInfo& g = Engine();
  // White's open three: the open four can only be stopped next to it.
  Lay(g, "A4,7 A5,7 A6,7", White, true);
  DefTable def{};
  ASSERT_EQ(Search(g, White, &def), INF);
  EXPECT_EQ(g.Vc4Point(), MAKEPOS(3, 7));
  std::vector<int> marked;
  for (int p = 0; p < 256; ++p)
    if (def[Black][p]) marked.push_back(p);
  EXPECT_EQ(marked, (std::vector<int>{MAKEPOS(3, 7), MAKEPOS(7, 7)}));
  // A four: the five point is the defence.
  Lay(g, "A3,7 A4,7 A5,7 A6,7 D2,7", White, true);
  DefTable four{};
  ASSERT_EQ(Search(g, White, &four), INF);
  EXPECT_EQ(g.Vc4Point(), MAKEPOS(7, 7));
  EXPECT_TRUE(four[Black][MAKEPOS(7, 7)]);
}

TEST(DefencePoints, DoubleFourOfWhiteMarksBothFivePoints) {
  GameInfo& g = Engine();
  Lay(g, "A4,7 A5,7 A6,7 A7,4 A7,5 A7,6 D3,7 D7,3", White, true);
  DefTable def{};
  ASSERT_EQ(Search(g, White, &def), INF);
  EXPECT_EQ(g.Vc4Point(), MAKEPOS(7, 7));
  EXPECT_TRUE(def[Black][MAKEPOS(7, 7)]);
  EXPECT_TRUE(def[Black][MAKEPOS(8, 7)]);
  EXPECT_TRUE(def[Black][MAKEPOS(7, 8)]);
}

// --- Values, budgets, stops and stale data --------------------------------------------

TEST(FourThreat, WithoutFoursTheResultIsTheStaticValue) {
  GameInfo& g = Engine();
  Lay(g, "A7,7 D8,8 A6,8", White, true);
  const int value = Search(g, White);
  EXPECT_EQ(value, g.XlSimpleEveluate(White));
  EXPECT_NE(value, -INF);
  // Many threes: the static count reaches its top, yet without a four it is
  // no proven win.
  Lay(g, "A3,3 A4,3 A3,6 A4,6 A3,9 A4,9 A3,12 A4,12 A9,3 A10,3 A9,6 A10,6 A9,9 A10,9 A9,12 A10,12",
      White, true);
  ASSERT_EQ(g.XlSimpleEveluate(White), INF);
  EXPECT_EQ(Search(g, White), INF - 1);
}

TEST(FourThreat, SpentBudgetGivesNoValue) {
  GameInfo& g = Engine();
  const FourChain deep = {"", true, Black,
                          "A10,7 D8,7 A7,9 D4,7 A6,3 D7,6 A11,11 D4,10 A3,5 D5,9 A10,11 D9,8 "
                          "A7,7 D3,7 A6,9 D7,5 A3,11 A8,9 A11,5 A9,7 A8,4",
                          10};
  Lay(g, deep.stones, deep.attacker, deep.rule);
  EXPECT_EQ(Search(g, Black, nullptr, 3), UNV);
  EXPECT_EQ(g.Vc4Limit(), 0u);
}

TEST(FourThreat, StopFlagsEndTheSearchAndKeepThePosition) {
  GameInfo& g = Engine();
  Lay(g, "A4,7 A5,7 A6,7", White, true);
  g.SignalTimeOut();
  EXPECT_EQ(Search(g, White), -INF);
  EXPECT_EQ(g.QVC4_p(MAKEPOS(3, 7), White, nullptr), UNV);
  EXPECT_EQ(g.XlBlockC4(White, -2, 10, 2, nullptr), -2);
  g.ClearTimeOutUnlessStopped();
  std::atomic<bool> exiting{true};
  g.SetExitFlag(&exiting);
  EXPECT_EQ(Search(g, White), 0);
  g.SetExitFlag(nullptr);
}

// A stop that arrives from another thread in the middle of a search: the
// search unwinds and every stone it placed is taken back.
TEST(FourThreat, StopFromAnotherThreadLeavesThePositionIntact) {
  GameInfo& g = Engine();
  for (int round = 0; round < 20; ++round) {
    Lay(g,
        "A10,7 D8,7 A7,9 D4,7 A6,3 D7,6 A11,11 D4,10 A3,5 D5,9 A10,11 D9,8 A7,7 D3,7 A6,9 D7,5 "
        "A3,11 A8,9 A11,5 A9,7 A8,4",
        Black, false);
    // Another rule and fresh keys each round, so nothing is answered from the table.
    g.XlPutStone(MAKEPOS(round % 15, 0), White);
    const std::vector<uint8_t> before = test::CellsOf(g);
    const int num = g.StoneCount();
    const uint32_t check = g.HashCheck();
    std::atomic<bool> go{false};
    std::thread stopper([&] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < round * 50; ++i) std::this_thread::yield();
      g.SignalTimeOut();
    });
    go = true;
    Search(g, Black);
    stopper.join();
    g.ClearTimeOutUnlessStopped();
    EXPECT_EQ(g.StoneCount(), num);
    EXPECT_EQ(g.HashCheck(), check);
    EXPECT_EQ(test::CellsOf(g), before);
    EXPECT_EQ(test::CodesInconsistency(g), "") << "round " << round;
  }
}

TEST(FourThreat, StaleTableEntriesAndFivePointsAreNotTrusted) {
  GameInfo& g = Engine();
  Lay(g, "A4,7 A5,7 A6,7 D10,10", White, true);
  const int honest = Search(g, White);
  ASSERT_EQ(honest, INF);
  // An entry for this position that names an occupied point: a miss.
  VC4TTITEM& e = test::EngineAccess::Vc4Table(g, White, g.TableIndexKey());
  e.p = MAKEPOS(10, 10);
  EXPECT_EQ(Search(g, White), INF);
  EXPECT_EQ(g.Vc4Point(), MAKEPOS(3, 7));
  // A stale _p5 is not taken for the five point.
  Lay(g, "A3,7 A4,7 A5,7 D2,7", White, true);
  g.XlPutStone(MAKEPOS(6, 7), White);
  test::EngineAccess::FivePoints(g)[White] = MAKEPOS(0, 0);
  EXPECT_EQ(g.FivePoint(White), MAKEPOS(7, 7));
  test::EngineAccess::FivePoints(g)[White] = MAKEPOS(5, 7);  // occupied
  EXPECT_EQ(g.FivePoint(White), MAKEPOS(7, 7));
}

}  // namespace
}  // namespace gomoku
