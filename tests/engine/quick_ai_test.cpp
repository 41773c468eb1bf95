// The quick AI: each pattern test on line patterns laid along every line and
// sense, point scores worked out by hand, and the choice of move: the opening,
// blocking and winning, random choice among equals, the runner-up mistakes,
// forbidden points, filtering, the full board and the stop flag.
#include "engine/quick_ai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "engine/game_info.h"
#include "tests/engine/engine_access.h"

namespace gomoku {
namespace {

using Pt = std::pair<int, int>;  // x, y

// Stones on the board edge, far enough from the middle that no pattern test of
// a point near (7, 7) reaches them; they only make up the move counts.
const std::vector<Pt> kFillers = {{0, 0},  {0, 14},  {14, 0}, {14, 14}, {0, 3},  {0, 11},
                                  {14, 3}, {14, 11}, {3, 0},  {11, 0},  {3, 14}, {11, 14}};

// An engine whose record, quick board and screen board are kept in step, as the
// match keeps them.
class QuickAiBoard : public ::testing::Test {
 protected:
  void Play(int x, int y) { EXPECT_TRUE(g.AppendMove(MAKEPOS(x, y))) << x << "," << y; }

  // Plays black and white interleaved (Black first), padding with fillers so
  // that the side to move afterwards is Black when blackToMove, else White.
  void Setup(std::vector<Pt> black, std::vector<Pt> white, bool blackToMove) {
    size_t next = 0;
    auto pad = [&](std::vector<Pt>& v) {
      while (next < kFillers.size()) {
        const Pt f = kFillers[next++];
        if (std::find(black.begin(), black.end(), f) == black.end() &&
            std::find(white.begin(), white.end(), f) == white.end()) {
          v.push_back(f);
          return;
        }
      }
      FAIL() << "out of fillers";
    };
    const size_t extra = blackToMove ? 0 : 1;  // Black's stones beyond White's
    while (black.size() < white.size() + extra) pad(black);
    while (white.size() + extra < black.size()) pad(white);
    for (size_t i = 0; i < black.size(); ++i) {
      Play(black[i].first, black[i].second);
      if (i < white.size()) Play(white[i].first, white[i].second);
    }
  }

  // n moves at random in the central 9 x 9.
  void RandomPlay(int n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coord(3, 11);
    while (g.Record().num < n) {
      const int x = coord(rng), y = coord(rng);
      if (g.QuickCell(x, y) == NO_CHESSMAN) Play(x, y);
    }
  }

  // One move by the AI, taken back from the quick board again so the next
  // draw sees the same position.
  Pt Draw(QuickAi& ai) {
    const int p = ai.lowLevelAI();
    EXPECT_NE(p, PASS);
    if (p == PASS) return {-1, -1};
    test::EngineAccess::QuickBoard(g)[POSX(p)][POSY(p)] = NO_CHESSMAN;
    return {POSX(p), POSY(p)};
  }

  static QuickAiSettings Settings(int level, bool playerIsBlack) {
    QuickAiSettings s;
    s.level = level;
    s.playerIsBlack = playerIsBlack;
    return s;
  }

  GameInfo g;
};

// --- Pattern tests -------------------------------------------------------------

using PatternFn = std::function<int(QuickAi&, int line, int sense, int x, int y, int color)>;

struct PatternCase {
  const char* name;
  PatternFn test;
  // Cells along the sense: P the point, X the tested colour, O the other one,
  // . empty, | off the board.
  const char* cells;
  int own;   // the value when the tested colour is the AI's
  int anti;  // and when it is the player's
};
void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

// Where to put P so that the pattern fits along (dx, dy): on the board for
// every cell, off the board exactly where the pattern says '|'.
bool FindOrigin(const std::string& cells, int dx, int dy, int& px, int& py) {
  const int at = static_cast<int>(cells.find('P'));
  for (int x = 0; x < BW; ++x)
    for (int y = 0; y < BW; ++y) {
      bool fits = true;
      for (int i = 0; i < static_cast<int>(cells.size()) && fits; ++i) {
        const int cx = x + (i - at) * dx, cy = y + (i - at) * dy;
        const bool on = cx >= 0 && cx < BW && cy >= 0 && cy < BW;
        fits = on == (cells[i] != '|');
      }
      // Prefer the middle when the pattern has no edge.
      if (fits && (cells.find('|') != std::string::npos || (x == 7 && y == 7))) {
        px = x;
        py = y;
        return true;
      }
    }
  return false;
}

class PatternTests : public QuickAiBoard, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(PatternTests, EveryLineSenseAndColour) {
  const PatternCase& c = GetParam();
  const std::string cells = c.cells;
  const int at = static_cast<int>(cells.find('P'));
  for (const int color : {BLACK_CHESSMAN, WHITE_CHESSMAN}) {
    const int other = color == BLACK_CHESSMAN ? WHITE_CHESSMAN : BLACK_CHESSMAN;
    for (const bool testedIsAi : {true, false}) {
      // The AI plays White exactly when the player has Black.
      const bool playerIsBlack = (color == WHITE_CHESSMAN) == testedIsAi;
      for (int line = 0; line < 4; ++line)
        for (int sense = 0; sense < 2; ++sense) {
          const int dx = QuickAi::diretion[line][sense][0], dy = QuickAi::diretion[line][sense][1];
          int px = 0, py = 0;
          ASSERT_TRUE(FindOrigin(cells, dx, dy, px, py)) << c.name;
          g.init_data();
          for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            if (cells[i] != 'X' && cells[i] != 'O') continue;
            test::EngineAccess::QuickBoard(g)[px + (i - at) * dx][py + (i - at) * dy] =
                cells[i] == 'X' ? color : other;
          }
          QuickAi ai(g, 1);
          ai.SetSettings(Settings(1, playerIsBlack));
          EXPECT_EQ(c.test(ai, line, sense, px, py, color), testedIsAi ? c.own : c.anti)
              << c.name << " colour " << color << (testedIsAi ? " (AI)" : " (player)") << " line "
              << line << " sense " << sense;
        }
    }
  }
}

const PatternFn kFive = [](QuickAi& ai, int line, int, int x, int y, int color) {
  return ai.func_chengwu(line, x, y, color);
};
const PatternFn kOpenFour = [](QuickAi& ai, int line, int sense, int x, int y, int color) {
  return ai.func_huosi(line, sense, x, y, color);
};
const PatternFn kClosedFour = [](QuickAi& ai, int line, int sense, int x, int y, int color) {
  return ai.func_chongsi(line, sense, x, y, color);
};
const PatternFn kThree = [](QuickAi& ai, int line, int sense, int x, int y, int color) {
  return ai.func_liansan(line, sense, x, y, color);
};
const PatternFn kSplitThree = [](QuickAi& ai, int line, int sense, int x, int y, int color) {
  return ai.func_tiaosan(line, sense, x, y, color);
};
const PatternFn kClosedThree = [](QuickAi& ai, int line, int sense, int x, int y, int color) {
  return ai.func_MIANSAN(line, sense, x, y, color);
};
PatternFn Two(bool closed) {
  return [closed](QuickAi& ai, int line, int sense, int x, int y, int color) {
    return ai.func_lianer(line, sense, x, y, color, closed);
  };
}
PatternFn SplitTwo(bool closed) {
  return [closed](QuickAi& ai, int line, int sense, int x, int y, int color) {
    return ai.func_tiaoer(line, sense, x, y, color, closed);
  };
}
PatternFn WideTwo(bool closed) {
  return [closed](QuickAi& ai, int line, int sense, int x, int y, int color) {
    return ai.func_datiaoer(line, sense, x, y, color, closed);
  };
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, PatternTests,
    ::testing::Values(
        // Five: four own stones touching the point, on either side or both.
        PatternCase{"five_split", kFive, "XXPXX", 130, 110},
        PatternCase{"five_behind", kFive, "XXXXP", 130, 110},
        PatternCase{"five_ahead_at_edge", kFive, "|PXXXX", 130, 110},
        PatternCase{"five_gap_does_not_touch", kFive, "XX.PXX", 0, 0},
        PatternCase{"five_only_three", kFive, "XPXXO", 0, 0},
        // Open four: three ahead, room at both ends (own stones count as room).
        PatternCase{"open_four", kOpenFour, ".PXXX.", 93, 87},
        PatternCase{"open_four_own_behind", kOpenFour, "XPXXX.", 93, 87},
        PatternCase{"open_four_blocked_behind", kOpenFour, "OPXXX.", 0, 0},
        PatternCase{"open_four_blocked_ahead", kOpenFour, ".PXXXO", 0, 0},
        PatternCase{"open_four_edge_behind", kOpenFour, "|PXXX.", 0, 0},
        PatternCase{"open_four_edge_ahead", kOpenFour, ".PXXX|", 0, 0},
        PatternCase{"open_four_gap", kOpenFour, ".PXX.X", 0, 0},
        // Closed four: P_XXX for both colours; PXX__X and PXX_X for the AI only.
        PatternCase{"closed_four_gap", kClosedFour, "P.XXX", 80, 74},
        PatternCase{"closed_four_gap_ends_ignored", kClosedFour, "OP.XXXO", 80, 74},
        PatternCase{"closed_four_gap_short", kClosedFour, "P.XXO", 0, 0},
        PatternCase{"closed_four_two_gaps", kClosedFour, "PXX..X.", 80, 0},
        PatternCase{"closed_four_two_gaps_blocked", kClosedFour, "PXX..XO", 0, 0},
        PatternCase{"closed_four_two_gaps_edge", kClosedFour, "PXX..X|", 0, 0},
        PatternCase{"closed_four_one_gap", kClosedFour, "PXX.X.", 80, 0},
        PatternCase{"closed_four_one_gap_blocked", kClosedFour, "PXX.XO", 0, 0},
        PatternCase{"closed_four_in_a_row_is_not_this", kClosedFour, "OPXXX.", 0, 0},
        // Three in a row.
        PatternCase{"three", kThree, ".PXX.", 70, 63},
        PatternCase{"three_own_ahead", kThree, ".PXXX", 70, 63},
        PatternCase{"three_blocked_behind", kThree, "OPXX.", 0, 0},
        PatternCase{"three_blocked_ahead", kThree, ".PXXO", 0, 0},
        PatternCase{"three_edge_behind", kThree, "|PXX.", 0, 0},
        PatternCase{"three_split_is_not_this", kThree, ".PX.X", 0, 0},
        // Split three: the cell behind the point is not looked at.
        PatternCase{"split_three", kSplitThree, "PX.X.", 70, 62},
        PatternCase{"split_three_blocked_behind", kSplitThree, "OPX.X.", 70, 62},
        PatternCase{"split_three_blocked_ahead", kSplitThree, "PX.XO", 0, 0},
        PatternCase{"split_three_edge_ahead", kSplitThree, "PX.X|", 0, 0},
        PatternCase{"split_three_no_gap", kSplitThree, "PXXX.", 0, 0},
        // Closed three: a wide split two seen from the neighbouring stone; only
        // the AI's colour scores.
        PatternCase{"closed_three_ahead", kClosedThree, "PX..X.", 60, 0},
        PatternCase{"closed_three_ahead_blocked", kClosedThree, "PX..XO", 0, 0},
        PatternCase{"closed_three_behind", kClosedThree, ".X.PX.", 60, 0},
        PatternCase{"closed_three_behind_blocked_far", kClosedThree, "OX.PX.", 0, 0},
        PatternCase{"closed_three_behind_blocked_near", kClosedThree, ".X.PXO", 0, 0},
        PatternCase{"closed_three_no_wide_two", kClosedThree, "PX.X..", 0, 0},
        // Twos, open; blocked ones are worth 40 only when asked for.
        PatternCase{"two", Two(false), ".PX.", 50, 43},
        PatternCase{"two_blocked_behind", Two(false), "OPX.", 0, 0},
        PatternCase{"two_blocked_ahead", Two(false), ".PXO", 0, 0},
        PatternCase{"two_edge_behind", Two(false), "|PX.", 0, 0},
        PatternCase{"two_not_adjacent", Two(false), ".P.X", 0, 0},
        PatternCase{"two_closed_flag_open", Two(true), ".PX.", 50, 43},
        PatternCase{"two_closed_flag_blocked", Two(true), "OPX.", 40, 40},
        PatternCase{"two_closed_flag_nothing", Two(true), ".P.X", 0, 0},
        PatternCase{"split_two", SplitTwo(false), ".P.X.", 50, 42},
        PatternCase{"split_two_blocked_behind", SplitTwo(false), "OP.X.", 0, 0},
        PatternCase{"split_two_blocked_ahead", SplitTwo(false), ".P.XO", 0, 0},
        PatternCase{"split_two_no_gap", SplitTwo(false), ".PXX.", 0, 0},
        PatternCase{"split_two_closed_flag", SplitTwo(true), "OP.X.", 40, 40},
        PatternCase{"wide_two", WideTwo(false), ".P..X.", 40, 32},
        PatternCase{"wide_two_blocked_ahead", WideTwo(false), ".P..XO", 0, 0},
        PatternCase{"wide_two_blocked_behind", WideTwo(false), "OP..X.", 0, 0},
        PatternCase{"wide_two_one_gap", WideTwo(false), ".P.X..", 0, 0},
        PatternCase{"wide_two_closed_flag", WideTwo(true), ".P..XO", 40, 40}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// func_siqi: White has no room for five when fewer than four points around P
// along the line are not Black.
struct DeadLineCase {
  const char* name;
  const char* cells;  // P the point, B Black, W White, . empty, | off the board
  bool dead;
};
void PrintTo(const DeadLineCase& c, std::ostream* os) { *os << c.name; }

class DeadLine : public QuickAiBoard, public ::testing::WithParamInterface<DeadLineCase> {};

TEST_P(DeadLine, EveryLine) {
  const DeadLineCase& c = GetParam();
  const std::string cells = c.cells;
  const int at = static_cast<int>(cells.find('P'));
  for (int line = 0; line < 4; ++line)
    for (int sense = 0; sense < 2; ++sense) {
      const int dx = QuickAi::diretion[line][sense][0], dy = QuickAi::diretion[line][sense][1];
      int px = 0, py = 0;
      ASSERT_TRUE(FindOrigin(cells, dx, dy, px, py)) << c.name;
      g.init_data();
      for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        if (cells[i] == 'B' || cells[i] == 'W')
          test::EngineAccess::QuickBoard(g)[px + (i - at) * dx][py + (i - at) * dy] =
              cells[i] == 'B' ? BLACK_CHESSMAN : WHITE_CHESSMAN;
      QuickAi ai(g, 1);
      EXPECT_EQ(ai.func_siqi(line, px, py), c.dead)
          << c.name << " line " << line << " sense " << sense;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, DeadLine,
    ::testing::Values(DeadLineCase{"three_of_room", "B...PB", true},
                      DeadLineCase{"four_of_room", "B....PB", false},
                      DeadLineCase{"room_both_sides", "B.P..B", true},
                      DeadLineCase{"room_both_sides_enough", "B..P..B", false},
                      DeadLineCase{"edge", "|..P.B", true},
                      DeadLineCase{"edge_enough", "|..P..B", false},
                      DeadLineCase{"white_stones_are_room", "BWWPWWB", false},
                      DeadLineCase{"white_and_empty", "BW.PB", true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// --- Scoring a point -------------------------------------------------------------

struct ScoreCase {
  const char* name;
  std::vector<Pt> black, white;
  bool blackToMove;  // by the record (fillers make up the counts)
  bool playerIsBlack;
  int level;
  bool forbid;
  int expected;  // solve_weights(7, 7)
};
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class PointScore : public QuickAiBoard, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(PointScore, WorkedByHand) {
  const ScoreCase& c = GetParam();
  Setup(c.black, c.white, c.blackToMove);
  ASSERT_EQ(g.QuickCell(7, 7), NO_CHESSMAN);
  QuickAi ai(g, 1);
  ai.SetSettings(Settings(c.level, c.playerIsBlack));
  EXPECT_EQ(ai.solve_weights(7, 7, c.forbid), c.expected);
}

// Sums below: the largest entry plus the truncated fifth of the second largest.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    HandPositions, PointScore,
    ::testing::Values(
        // XXX. : Black's open four (87) with a two on the same side (43): 87 + 8.
        ScoreCase{"player_open_four", {{4, 7}, {5, 7}, {6, 7}}, {}, false, true, 1, false, 95},
        // Two open threes crossing: the first three becomes the double-three
        // value, 74 with the AI to move and 80 with the player to move; + 63/5.
        ScoreCase{"player_double_three_ai_to_move", {{5, 7}, {6, 7}, {7, 5}, {7, 6}}, {}, false,
                  true, 1, false, 86},
        ScoreCase{"player_double_three_player_to_move", {{5, 7}, {6, 7}, {7, 5}, {7, 6}}, {}, true,
                  true, 1, false, 92},
        // X.X twice: each pair of twos is a three; two threes as above.
        ScoreCase{"player_two_twos_twice", {{6, 7}, {8, 7}, {7, 6}, {7, 8}}, {}, false, true, 1,
                  false, 86},
        // X.X once: a three (63) and the two (43): 63 + 8.
        ScoreCase{"player_two_twos", {{6, 7}, {8, 7}}, {}, false, true, 1, false, 71},
        // X.XX: three ahead plus two behind is an open four, 87 + 63/5.
        ScoreCase{"player_three_plus_two", {{6, 7}, {8, 7}, {9, 7}}, {}, false, true, 1, false,
                  99},
        // The same for the AI's own colour: open four 93 and closed four 80; the
        // two fours then set the first closed-four entry (the open four's) to 87.
        ScoreCase{"ai_three_plus_two", {{6, 7}, {8, 7}, {9, 7}}, {}, true, false, 1, false, 103},
        // An open four beside a point where Black makes a three on another
        // line: the three's entry takes the four's value, 87 + 87/5.
        ScoreCase{"open_four_next_to_three",
                  {{4, 7}, {5, 7}, {6, 7}, {8, 8}, {8, 9}},
                  {},
                  false,
                  true,
                  1,
                  false,
                  104},
        // P_XXX with a three on another line: 74 + 63/5 while a split two follows
        // the four; with that blocked, the three takes the four value: 87 + 74/5.
        ScoreCase{"four_three_with_split_two",
                  {{9, 7}, {10, 7}, {11, 7}, {7, 5}, {7, 6}},
                  {},
                  false,
                  true,
                  1,
                  false,
                  86},
        ScoreCase{"four_three_upgraded",
                  {{9, 7}, {10, 7}, {11, 7}, {7, 5}, {7, 6}},
                  {{6, 7}},
                  false,
                  true,
                  1,
                  false,
                  101},
        // Black's five (110) with the open four and two on that line: 110 + 87/5.
        ScoreCase{"player_five", {{3, 7}, {4, 7}, {5, 7}, {6, 7}}, {}, false, true, 1, false, 127},
        // On a point forbidden for Black, Black's five and patterns do not count.
        ScoreCase{"player_five_forbidden", {{3, 7}, {4, 7}, {5, 7}, {6, 7}}, {}, false, true, 1,
                  true, 0},
        // Level 0 with the player on Black: White's patterns are not looked at...
        ScoreCase{"level0_ai_open_four_ignored", {}, {{4, 7}, {5, 7}, {6, 7}}, false, true, 0,
                  false, 0},
        ScoreCase{"level1_ai_open_four", {}, {{4, 7}, {5, 7}, {6, 7}}, false, true, 1, false, 103},
        // ... except a White five, which ends the scan at once.
        ScoreCase{"level0_ai_five", {}, {{3, 7}, {4, 7}, {5, 7}, {6, 7}}, false, true, 0, false,
                  130},
        // Level 0 with the player on White: Black's patterns only as a five.
        ScoreCase{"level0_player_white_ai_open_four_ignored", {{4, 7}, {5, 7}, {6, 7}}, {}, true,
                  false, 0, false, 0},
        ScoreCase{"level0_player_white_ai_five", {{3, 7}, {4, 7}, {5, 7}, {6, 7}}, {}, true, false,
                  0, false, 130},
        ScoreCase{"level0_player_white_sees_white_open_four", {}, {{4, 7}, {5, 7}, {6, 7}}, true,
                  false, 0, false, 95}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// --- Choosing and playing a move -------------------------------------------------

TEST_F(QuickAiBoard, FirstMoveIsTheCentre) {
  for (uint32_t seed = 0; seed < 20; ++seed) {
    g.init_data();
    QuickAi ai(g, seed);
    EXPECT_EQ(ai.lowLevelAI(Settings(seed % 5, false)), MAKEPOS(7, 7));
    EXPECT_EQ(g.QuickCell(7, 7), BLACK_CHESSMAN);
  }
}

TEST_F(QuickAiBoard, NoMoveWithoutARecord) {
  QuickAi ai(g, 1);
  ai.SetSettings(Settings(2, true));
  EXPECT_TRUE(ai.search_depth(0, WHITE_CHESSMAN).empty());
}

TEST_F(QuickAiBoard, BlocksAnOpenFour) {
  Setup({{3, 7}, {4, 7}, {5, 7}, {6, 7}}, {}, false);
  for (const int level : {0, 1, 2, 3, 4}) {
    QuickAi ai(g, static_cast<uint32_t>(level));
    ai.SetSettings(Settings(level, true));
    const std::set<Pt> seen = {Draw(ai), Draw(ai), Draw(ai), Draw(ai), Draw(ai), Draw(ai)};
    for (const Pt& p : seen)
      EXPECT_TRUE(p == Pt(2, 7) || p == Pt(7, 7))
          << "level " << level << " played " << p.first << "," << p.second;
  }
}

TEST_F(QuickAiBoard, TakesItsOwnFiveBeforeBlocking) {
  // Black threatens five on row 7; White can make five on row 10.
  Setup({{3, 7}, {4, 7}, {5, 7}, {6, 7}}, {{3, 10}, {4, 10}, {5, 10}, {6, 10}}, false);
  for (const int level : {0, 1, 2, 3, 4}) {
    QuickAi ai(g, static_cast<uint32_t>(level));
    ai.SetSettings(Settings(level, true));
    for (int i = 0; i < 6; ++i) {
      const Pt p = Draw(ai);
      EXPECT_TRUE(p == Pt(2, 10) || p == Pt(7, 10)) << "level " << level;
    }
  }
}

TEST_F(QuickAiBoard, EqualBestPointsAreEquallyLikely) {
  // One black stone: its eight neighbours share the best score.
  Setup({{7, 7}}, {}, false);
  QuickAi ai(g, 2024);
  ai.SetSettings(Settings(2, true));
  const auto best = ai.search_depth(g.Record().num, WHITE_CHESSMAN);
  ASSERT_EQ(best.size(), 8u);
  std::map<Pt, int> counts;
  const int draws = 2400;
  for (int i = 0; i < draws; ++i) ++counts[Draw(ai)];
  ASSERT_EQ(counts.size(), 8u);
  const double expected = draws / 8.0;
  double chi2 = 0;
  for (const auto& [p, n] : counts) {
    EXPECT_LE(std::max(std::abs(p.first - 7), std::abs(p.second - 7)), 1);
    chi2 += (n - expected) * (n - expected) / expected;
  }
  // 7 degrees of freedom: 24.3 is exceeded by chance once in a thousand.
  EXPECT_LT(chi2, 24.3);
}

TEST_F(QuickAiBoard, RunnerUpIsTheLastBestReplaced) {
  // Scan order is by column: the split two at (5,5) (42) is the best until
  // the neighbour (6,6) (43) replaces it.
  Setup({{7, 7}}, {}, false);
  QuickAi ai(g, 1);
  ai.SetSettings(Settings(2, true));
  ai.search_depth(g.Record().num, WHITE_CHESSMAN);
  EXPECT_EQ(ai.m_poSaveSecondWeight.x, 5);
  EXPECT_EQ(ai.m_poSaveSecondWeight.y, 5);
  EXPECT_EQ(ai.m_poSaveSecondWeight.weights, 42);
  // Level 4 keeps no runner-up.
  ai.SetSettings(Settings(4, true));
  ai.search_depth(g.Record().num, WHITE_CHESSMAN);
  EXPECT_EQ(ai.m_poSaveSecondWeight.weights, QuickAi::kNoRunnerUp);
}

TEST_F(QuickAiBoard, LevelZeroPlaysTheRunnerUpAboutFifteenPercent) {
  Setup({{7, 7}}, {}, false);
  QuickAi ai(g, 99);
  ai.SetSettings(Settings(0, true));
  int runnerUp = 0;
  const int draws = 1000;
  for (int i = 0; i < draws; ++i)
    if (Draw(ai) == Pt(5, 5)) ++runnerUp;
  // 150 expected; the binomial spread is 11.
  EXPECT_GE(runnerUp, 110);
  EXPECT_LE(runnerUp, 190);
}

// How often search_depth hands back the runner-up alone.
struct MistakeCase {
  const char* name;
  int level;
  int moves;  // in the record
  int mistake0, mistake1;
  int percent;  // expected
};
void PrintTo(const MistakeCase& c, std::ostream* os) { *os << c.name; }

class Mistakes : public QuickAiBoard, public ::testing::WithParamInterface<MistakeCase> {};

TEST_P(Mistakes, RunnerUpRate) {
  const MistakeCase& c = GetParam();
  RandomPlay(c.moves, 7);
  QuickAi ai(g, 12345);
  QuickAiSettings s = Settings(c.level, true);
  s.mistake0 = c.mistake0;
  s.mistake1 = c.mistake1;
  ai.SetSettings(s);
  const int color = ai.AiColor();
  const int draws = c.percent == 0 ? 300 : 1000;
  int runnerUp = 0;
  for (int i = 0; i < draws; ++i) {
    const auto best = ai.search_depth(g.Record().num, color);
    ASSERT_FALSE(best.empty());
    // Levels 0..3 keep a runner-up, which this fixture has.
    if (c.level <= 3) {
      ASSERT_NE(ai.m_poSaveSecondWeight.weights, QuickAi::kNoRunnerUp);
    }
    // The runner-up scored below the best, so it is never among the best.
    const auto& r = ai.m_poSaveSecondWeight;
    if (best.size() == 1 && best[0].x == r.x && best[0].y == r.y) ++runnerUp;
  }
  if (c.percent == 0) {
    EXPECT_EQ(runnerUp, 0);
    return;
  }
  // Within four binomial standard deviations.
  const double p = c.percent / 100.0;
  EXPECT_NEAR(runnerUp, draws * p, 4 * std::sqrt(draws * p * (1 - p)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Levels, Mistakes,
    ::testing::Values(MistakeCase{"level0_default", 0, 20, 0, 0, 15},
                      MistakeCase{"level0_parameter", 0, 20, 40, 0, 40},
                      MistakeCase{"level1_before_move_36", 1, 35, 0, 0, 0},
                      MistakeCase{"level1_before_move_36_parameter", 1, 35, 0, 50, 0},
                      MistakeCase{"level1_from_move_36", 1, 36, 0, 0, 10},
                      MistakeCase{"level1_parameter", 1, 40, 0, 25, 25},
                      MistakeCase{"level2_never", 2, 40, 50, 50, 0},
                      MistakeCase{"level4_never", 4, 40, 50, 50, 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(QuickAiBoard, LevelOneAlwaysPlaysABestPointBeforeMove36) {
  RandomPlay(35, 11);
  QuickAi ai(g, 5);
  ai.SetSettings(Settings(1, true));
  std::set<Pt> bestPoints;
  for (const auto& c : ai.search_depth(g.Record().num, WHITE_CHESSMAN))
    bestPoints.insert({c.x, c.y});
  for (int i = 0; i < 300; ++i) EXPECT_TRUE(bestPoints.count(Draw(ai))) << "draw " << i;
}

TEST_F(QuickAiBoard, ForbiddenPointIsNeverPlayedByBlack) {
  // (7,7) is a double three for Black and also blocks White's open three on the
  // diagonal, so it is Black's best point when the rule is off.
  Setup({{5, 7}, {6, 7}, {7, 5}, {7, 6}}, {{8, 8}, {9, 9}, {10, 10}}, true);
  QuickAi ai(g, 3);
  ai.SetSettings(Settings(2, false));

  g.SetForbid(false);
  auto best = ai.search_depth(g.Record().num, BLACK_CHESSMAN);
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(Pt(best[0].x, best[0].y), Pt(7, 7));

  g.SetForbid(true);
  best = ai.search_depth(g.Record().num, BLACK_CHESSMAN);
  EXPECT_TRUE(ai.IsForbiddenCell(7, 7));
  ASSERT_FALSE(best.empty());
  for (const auto& c : best) EXPECT_NE(Pt(c.x, c.y), Pt(7, 7));
  // Blocking White's three alone would make it a best point again.
  EXPECT_EQ(ai.solve_weights(7, 7, true), best[0].weights);
  for (int level = 0; level < 5; ++level) {
    ai.SetSettings(Settings(level, false));
    for (int i = 0; i < 40; ++i) EXPECT_NE(Draw(ai), Pt(7, 7)) << "level " << level;
  }
}

TEST_F(QuickAiBoard, WhiteNeedNotBlockAForbiddenPoint) {
  Setup({{5, 7}, {6, 7}, {7, 5}, {7, 6}}, {}, false);
  QuickAi ai(g, 3);
  ai.SetSettings(Settings(2, true));
  g.SetForbid(false);
  auto best = ai.search_depth(g.Record().num, WHITE_CHESSMAN);
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(Pt(best[0].x, best[0].y), Pt(7, 7));
  // With the rule on Black cannot play there, so its threes at (7,7) count for
  // nothing; White may still play the point itself.
  g.SetForbid(true);
  best = ai.search_depth(g.Record().num, WHITE_CHESSMAN);
  EXPECT_TRUE(ai.IsForbiddenCell(7, 7));
  for (const auto& c : best) EXPECT_NE(Pt(c.x, c.y), Pt(7, 7));
  EXPECT_EQ(ai.solve_weights(7, 7, true), 0);
}

TEST_F(QuickAiBoard, ScreenBoardAndUnconfirmedStoneFilterTheBest) {
  // The best points are the two ends of Black's four.
  Setup({{3, 7}, {4, 7}, {5, 7}, {6, 7}}, {}, false);
  QuickAi ai(g, 8);
  QuickAiSettings s = Settings(2, true);
  s.pendingPoint = MAKEPOS(7, 7);
  ai.SetSettings(s);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Draw(ai), Pt(2, 7));
  // A point already taken on the screen but not yet on the quick board.
  s.pendingPoint = -1;
  ai.SetSettings(s);
  test::EngineAccess::ScreenBoard(g)[MAKEPOS(2, 7)] = Black;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Draw(ai), Pt(7, 7));
}

TEST_F(QuickAiBoard, NothingScoredFallsBackToAnEmptyScreenPoint) {
  RandomPlay(10, 3);
  // The quick board is full, the screen board has two empty points, one of
  // them the unconfirmed stone.
  for (auto& column : test::EngineAccess::QuickBoard(g))
    for (int& cell : column)
      if (cell == NO_CHESSMAN) cell = BLACK_CHESSMAN;
  auto& screen = test::EngineAccess::ScreenBoard(g);
  std::fill(std::begin(screen), std::end(screen), Black);
  screen[MAKEPOS(3, 3)] = EmptyPoint;
  screen[MAKEPOS(4, 4)] = EmptyPoint;
  QuickAi ai(g, 4);
  QuickAiSettings s = Settings(2, true);
  s.pendingPoint = MAKEPOS(3, 3);
  ai.SetSettings(s);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(ai.lowLevelAI(), MAKEPOS(4, 4));
    test::EngineAccess::QuickBoard(g)[4][4] = BLACK_CHESSMAN;
  }
}

TEST_F(QuickAiBoard, FullBoardPasses) {
  for (int y = 0; y < BW; ++y)
    for (int x = 0; x < BW; ++x) Play(x, y);
  QuickAi ai(g, 1);
  EXPECT_EQ(ai.lowLevelAI(Settings(2, true)), PASS);
}

TEST_F(QuickAiBoard, StopFlagMakesEveryOperationNeutral) {
  Setup({{3, 7}, {4, 7}, {5, 7}, {6, 7}}, {}, false);
  std::atomic<bool> stop{true};
  g.SetExitFlag(&stop);
  QuickAi ai(g, 1);
  ai.SetSettings(Settings(2, true));
  const auto before = g.Record().num;
  EXPECT_EQ(ai.lowLevelAI(), PASS);
  EXPECT_TRUE(ai.search_depth(g.Record().num, WHITE_CHESSMAN).empty());
  EXPECT_EQ(ai.solve_weights(7, 7, false), 0);
  EXPECT_EQ(ai.func_chengwu(0, 7, 7, BLACK_CHESSMAN), 0);
  EXPECT_EQ(ai.func_huosi(0, 1, 7, 7, BLACK_CHESSMAN), 0);
  EXPECT_EQ(g.QuickCell(7, 7), NO_CHESSMAN);
  EXPECT_EQ(g.QuickCell(2, 7), NO_CHESSMAN);
  EXPECT_EQ(g.Record().num, before);
  g.SetExitFlag(nullptr);
}

}  // namespace
}  // namespace gomoku
