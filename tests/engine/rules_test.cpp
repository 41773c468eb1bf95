// The rule position and the judge: segment codes, verdicts on hand-made
// positions, the upkeep of codes and counters under placing and removing, and
// refusals of bad records.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/game_info.h"
#include "tests/engine/position.h"

namespace gomoku {
namespace {

using test::MakeRecord;
using test::ParsePoints;
using test::RecordOf;

// --- Segment codes on one line -----------------------------------------------

struct LineCase {
  const char* name;
  int side;
  const char* row;       // 15 cells of row 7: X own, O other, . empty
  const char* expected;  // expected codes: digits, 'a' = 10; '-' = don't care
};

class LineCodes : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineCodes, MatchExpected) {
  const LineCase& c = GetParam();
  GameInfo g;
  for (int x = 0; x < BW; ++x) {
    if (c.row[x] == 'X') {
      ASSERT_TRUE(g.XlPutStone(MAKEPOS(x, 7), c.side));
    } else if (c.row[x] == 'O') {
      ASSERT_TRUE(g.XlPutStone(MAKEPOS(x, 7), OPP(c.side)));
    }
  }
  for (int x = 0; x < BW; ++x) {
    if (c.expected[x] == '-') continue;
    const int want = c.expected[x] == 'a' ? FSP_44 : c.expected[x] - '0';
    EXPECT_EQ(g.LineCode(c.side, 0, MAKEPOS(x, 7)), want) << c.name << " cell " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, LineCodes,
    ::testing::Values(
        // Beside a two: threes, then closed threes.
        LineCase{"black two", Black, "......XX.......", "---34400443----"},
        // Both gaps of X.XXX.X make five.
        LineCase{"black split five", Black, "....X.XXX.X....", "-----8---8-----"},
        // XXXX.X: the gap makes six.
        LineCase{"black overline gap", Black, "....XXXX.X.....", "--------9------"},
        // X..XXX..X: Black's extensions would give six beyond, so closed fours;
        // White's are open fours.
        LineCase{"black three between", Black, "...X..XXX..X...", "-----5---5-----"},
        LineCase{"white three between", White, "...X..XXX..X...", "-----7---7-----"},
        // Straight open four completions.
        LineCase{"black open three", Black, ".....XXX.......", "----7---7------"},
        // OXXX.: the mirrored pass merges a closed three and a closed four on
        // the gap into d4p.
        LineCase{"white closed four", White, "....OXXX.......", "--------6------"},
        LineCase{"black closed four", Black, "....OXXX.......", "--------5------"},
        LineCase{"white five", White, "....XXXX.......", "---8----8------"},
        // Two fours on one line from one stone.
        LineCase{"black double four line", Black, "....X.X.X.X....", "-------a-------"},
        // Too short a segment: nothing possible.
        LineCase{"blocked", Black, "O..X.O.........", "000000---------"},
        LineCase{"white overline counts", White, "...XX.XXX......", "-----8---------"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// --- The judge ---------------------------------------------------------------

struct JudgeCase {
  const char* name;
  const char* black;  // Black's stones before the last move
  const char* white;
  const char* last;
  int lastSide;
  int ruleOn;   // verdict with the forbidden rule on
  int ruleOff;  // and off
};

class Judge : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(Judge, Verdict) {
  const JudgeCase& c = GetParam();
  const POSFORMAT r =
      MakeRecord(ParsePoints(c.black), ParsePoints(c.white), ParsePoints(c.last)[0], c.lastSide);
  GameInfo g;
  g.SetForbid(true);
  EXPECT_EQ(g.XlCheckLastMove(r), c.ruleOn) << "rule on";
  g.SetForbid(false);
  EXPECT_EQ(g.XlCheckLastMove(r), c.ruleOff) << "rule off";
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Judge,
    ::testing::Values(
        JudgeCase{"five_with_double_four_wins", "3,7 4,7 5,7 6,7 7,8 7,9 7,10 8,8 9,9 10,10", "",
                  "7,7", Black, 2, 2},
        JudgeCase{"black_overline", "2,7 3,7 4,7 6,7 7,7", "", "5,7", Black, 1, 2},
        JudgeCase{"white_overline_wins", "", "2,7 3,7 4,7 6,7 7,7", "5,7", White, 2, 2},
        JudgeCase{"overline_gap_is_not_five", "3,7 4,7 5,7 6,7 8,7", "", "7,7", Black, 1, 2},
        JudgeCase{"split_five_wins", "4,7 6,7 7,7 8,7 10,7", "", "5,7", Black, 2, 2},
        JudgeCase{"four_three_allowed", "3,7 4,7 5,7 7,8 7,9", "", "7,7", Black, 0, 0},
        JudgeCase{"double_three", "5,7 6,7 7,5 7,6", "", "7,7", Black, 1, 0},
        JudgeCase{"white_double_three", "", "5,7 6,7 7,5 7,6", "7,7", White, 0, 0},
        JudgeCase{"double_four_two_lines", "4,7 5,7 6,7 7,4 7,5 7,6", "", "7,7", Black, 1, 0},
        JudgeCase{"double_four_one_line", "4,7 6,7 8,7 10,7", "", "7,7", Black, 1, 0},
        JudgeCase{"white_double_four", "", "4,7 5,7 6,7 7,4 7,5 7,6", "7,7", White, 0, 0},
        // The horizontal three's only open-four point (5,7) is itself a double
        // four, so that three is not true and the double three stands.
        JudgeCase{"fake_three_allows_double_three", "4,7 6,7 5,4 5,5 5,6 8,6 9,5", "", "7,7", Black,
                  0, 0},
        JudgeCase{"true_double_three_split", "4,7 6,7 8,6 9,5", "", "7,7", Black, 1, 0},
        // A four with two threes: forbidden only when both threes are true.
        JudgeCase{"four_three_three_fake", "4,7 6,7 5,4 5,5 5,6 8,6 9,5 7,8 7,9 7,10", "", "7,7",
                  Black, 0, 0},
        JudgeCase{"four_three_three_true", "4,7 6,7 8,6 9,5 7,8 7,9 7,10", "", "7,7", Black, 1, 0},
        // A three blocked at one end is no three.
        JudgeCase{"blocked_three_not_double", "5,7 6,7 7,5 7,6", "4,7 7,4", "7,7", Black, 0, 0},
        JudgeCase{"nothing", "5,5 9,9", "6,6", "3,3", Black, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JudgeRecords, ShortRecordsAreNeverJudged) {
  GameInfo g;
  g.SetForbid(true);
  for (int n = 0; n <= 5; ++n) {
    POSFORMAT r = RecordOf(ParsePoints("7,7 0,0 8,7 0,2 9,7 0,4"));
    r.num = static_cast<uint8_t>(n);
    EXPECT_EQ(g.XlCheckLastMove(r), 0) << n;
    EXPECT_EQ(g.getNowPosGrade(r), 0) << n;
  }
}

TEST(JudgeRecords, RepeatedAndBrokenRecords) {
  GameInfo g;
  g.SetForbid(true);
  // The last move repeats a point: verdict 3, grade -1.
  const POSFORMAT repeat = RecordOf(ParsePoints("7,7 0,0 8,7 0,2 9,7 0,4 7,7"));
  EXPECT_EQ(g.XlCheckLastMove(repeat), kJudgeRepeated);
  EXPECT_EQ(g.getNowPosGrade(repeat), -1);
  // A repeat before the last move: the record cannot be loaded.
  const POSFORMAT early = RecordOf(ParsePoints("7,7 0,0 7,7 0,2 9,7 0,4 10,7"));
  EXPECT_EQ(g.XlLoadPosFormat(early), 0);
  EXPECT_EQ(g.XlCheckLastMove(early), 0);
  // An off-board point (x = 15 or a row of 15) fails the load.
  for (uint8_t bad : {uint8_t{15}, uint8_t{240}, uint8_t{255}}) {
    POSFORMAT r = RecordOf(ParsePoints("7,7 0,0 8,7 0,2 9,7 0,4 10,7"));
    r.pos[3] = bad;
    EXPECT_EQ(g.XlLoadPosFormat(r), 0) << int(bad);
    EXPECT_EQ(g.XlCheckLastMove(r), 0) << int(bad);
    r.pos[3] = 34;
    r.pos[6] = bad;  // the last move itself off the board
    EXPECT_EQ(g.XlCheckLastMove(r), 0) << int(bad);
    EXPECT_EQ(g.getNowPosGrade(r), 0) << int(bad);
  }
  // Longer than the board.
  POSFORMAT tooLong;
  tooLong.num = 226;
  EXPECT_EQ(g.XlLoadPosFormat(tooLong), 0);
}

TEST(JudgeRecords, GradeIsTheMoversPointCode) {
  GameInfo g;
  const POSFORMAT r = MakeRecord(ParsePoints("5,7 6,7 7,5 7,6"), {}, {7, 7}, Black);
  EXPECT_EQ(g.getNowPosGrade(r), FMP_33);
  // The judge leaves the position without the last move.
  EXPECT_EQ(g.XlCheckLastMove(r), 0);
  EXPECT_EQ(g.StoneCount(), r.num - 1);
  EXPECT_EQ(g.Cell(MAKEPOS(7, 7)), EmptyPoint);
}

// --- Placing and removing -----------------------------------------------------

TEST(RulePosition, PlacingAndRemovingKeepCodesExact) {
  std::mt19937 rng(20261230);
  for (int game = 0; game < 12; ++game) {
    GameInfo g;
    std::vector<int> empty;
    for (int p = 0; p < 256; ++p)
      if (PosInBoard(p)) empty.push_back(p);
    std::shuffle(empty.begin(), empty.end(), rng);
    const int moves = 20 + game * 17;  // up to 207 stones
    for (int i = 0; i < moves; ++i) {
      ASSERT_TRUE(g.XlPutStone(empty[i], getSIDE(i)));
      if (i % 7 == 0) {
        ASSERT_EQ(test::CodesInconsistency(g), "") << "put " << i;
      }
    }
    for (int i = moves; i > 0; --i) {
      g.XlRemoveStone();
      ASSERT_EQ(g.Cell(empty[i - 1]), EmptyPoint);
      if (i % 5 == 0) {
        ASSERT_EQ(test::CodesInconsistency(g), "") << "remove " << i;
      }
    }
    EXPECT_EQ(g.StoneCount(), 0);
  }
}

TEST(RulePosition, PlacingRefusesBadPoints) {
  GameInfo g;
  EXPECT_TRUE(g.XlPutStone(MAKEPOS(7, 7), Black));
  EXPECT_FALSE(g.XlPutStone(MAKEPOS(7, 7), White));  // occupied
  EXPECT_FALSE(g.XlPutStone(15, White));             // x = 15
  EXPECT_FALSE(g.XlPutStone(240, White));            // y = 15
  EXPECT_FALSE(g.XlPutStone(-1, White));
  EXPECT_FALSE(g.XlPutStone(MAKEPOS(1, 1), 2));  // not a side
  EXPECT_EQ(g.StoneCount(), 1);
  // A refused stone changes nothing: cells, codes, keys.
  EXPECT_EQ(g.Cell(MAKEPOS(7, 7)), Black);
  EXPECT_EQ(g.Cell(MAKEPOS(1, 1)), EmptyPoint);
  EXPECT_EQ(test::CodesInconsistency(g), "");
  EXPECT_EQ(g.HashIndex(), _Z_Index[Black][MAKEPOS(7, 7)]);
  EXPECT_EQ(g.HashCheck(), _Z_Check[Black][MAKEPOS(7, 7)]);
  g.XlRemoveStone();
  g.XlRemoveStone();  // nothing left: no effect
  EXPECT_EQ(g.StoneCount(), 0);
  EXPECT_EQ(g.Cell(MAKEPOS(7, 7)), EmptyPoint);
}

TEST(RulePosition, FullBoardFillsAndEmpties) {
  GameInfo g;
  int i = 0;
  for (int p = 0; p < 256; ++p) {
    if (PosInBoard(p)) {
      ASSERT_TRUE(g.XlPutStone(p, getSIDE(i++)));
    }
  }
  EXPECT_EQ(g.StoneCount(), kBoardPoints);
  for (int side = 0; side < 2; ++side) {
    for (int p = 0; p < 256; ++p) {
      if (PosInBoard(p)) {
        EXPECT_EQ(g.PointCode(side, p), FMP_DEAD);
      }
    }
  }
  while (g.StoneCount() > 0) g.XlRemoveStone();
}

TEST(RulePosition, BeginAndEndReachTheLineEnds) {
  GameInfo g;
  for (int p = 0; p < 256; ++p) {
    if (!PosInBoard(p)) continue;
    for (int line = 0; line < 4; ++line) {
      const int first = p - g.LineBegin(line, p);
      const int last = p + g.LineEnd(line, p);
      ASSERT_TRUE(PosInBoard(first)) << p << " line " << line;
      ASSERT_TRUE(PosInBoard(last)) << p << " line " << line;
      // One step further leaves the board (or wraps to another row).
      const int dx[4] = {1, 0, -1, 1}, dy[4] = {0, 1, 1, 1};
      const int bx = POSX(first) - dx[line], by = POSY(first) - dy[line];
      EXPECT_TRUE(bx < 0 || bx > 14 || by < 0 || by > 14) << p << " line " << line;
      const int ex = POSX(last) + dx[line], ey = POSY(last) + dy[line];
      EXPECT_TRUE(ex < 0 || ex > 14 || ey < 0 || ey > 14) << p << " line " << line;
    }
  }
  EXPECT_EQ(g.LineEnd(1, 0), 224);  // (0,0) down to (0,14): wider than a signed byte
}

TEST(RulePosition, ExitFlagMakesEveryOperationNeutral) {
  std::atomic<bool> exiting{false};
  GameInfo g;
  g.SetExitFlag(&exiting);
  g.SetForbid(true);
  const POSFORMAT five = MakeRecord(ParsePoints("3,7 4,7 5,7 6,7"), {}, {7, 7}, Black);
  const POSFORMAT doubleThree = MakeRecord(ParsePoints("5,7 6,7 7,5 7,6"), {}, {7, 7}, Black);
  ASSERT_EQ(g.XlCheckLastMove(five), kJudgeFive);
  ASSERT_EQ(g.XlLoadPosFormat(doubleThree), 1);
  exiting = true;
  EXPECT_FALSE(g.XlIsF(MAKEPOS(7, 7)));
  EXPECT_FALSE(g.XlIs33F(MAKEPOS(7, 7)));
  EXPECT_FALSE(g.XlIsTrue3(MAKEPOS(7, 7), 0));
  EXPECT_EQ(g.XlCheckLastMove(five), 0);
  EXPECT_EQ(g.getNowPosGrade(five), 0);
  EXPECT_EQ(g.XlLoadPosFormat(five), 0);
  // Placing and removing stay paired while stopping, so a routine that is
  // unwinding leaves a consistent position behind.
  const int before = g.StoneCount();
  EXPECT_TRUE(g.XlPutStone(MAKEPOS(1, 1), Black));
  g.XlRemoveStone();
  EXPECT_EQ(g.StoneCount(), before);
  exiting = false;
  EXPECT_EQ(g.XlCheckLastMove(five), kJudgeFive);
}

// --- The match record and the quick board -------------------------------------

TEST(MatchRecord, ChessDownWritesTheMoversColour) {
  GameInfo g;
  g.initGameInfo(true);
  EXPECT_TRUE(g.IsForbid());
  g.chess_down(7, 7);
  EXPECT_EQ(g.QuickCell(7, 7), BLACK_CHESSMAN);
  ASSERT_TRUE(g.AppendMove(MAKEPOS(7, 7)));
  g.chess_down(8, 7);
  EXPECT_EQ(g.QuickCell(8, 7), WHITE_CHESSMAN);
  g.chess_down(15, 0);  // off the board: ignored
  g.chess_down(-1, 3);
  g.initGameInfo(false);
  EXPECT_EQ(g.Record().num, 0);
  EXPECT_EQ(g.QuickCell(7, 7), NO_CHESSMAN);
  EXPECT_EQ(g.MapCell(MAKEPOS(7, 7)), EmptyPoint);
}

// The record, the screen board and the quick board agree: every record
// move's stone of its mover on both boards, every other point empty on both.
// Empty when they do, else the first disagreement.
std::string MatchBoardsDisagree(const GameInfo& g) {
  int mover[kPackedPoints];
  std::fill(std::begin(mover), std::end(mover), -1);
  const POSFORMAT& r = g.Record();
  for (int i = 0; i < r.num; ++i) {
    if (!PosInBoard(r.pos[i]) || mover[r.pos[i]] >= 0) return "record move " + std::to_string(i);
    mover[r.pos[i]] = getSIDE(i);
  }
  for (int p = 0; p < kPackedPoints; ++p) {
    if (!PosInBoard(p)) continue;
    const int side = mover[p];
    const int screen = side < 0 ? EmptyPoint : side;
    const int quick = side < 0 ? NO_CHESSMAN : side == Black ? BLACK_CHESSMAN : WHITE_CHESSMAN;
    if (g.MapCell(p) != screen) return "screen board at " + std::to_string(p);
    if (g.QuickCell(POSX(p), POSY(p)) != quick) return "quick board at " + std::to_string(p);
  }
  return "";
}

// Everything a match keeps of g's record and boards.
struct MatchState {
  POSFORMAT record;
  std::vector<int> screen, quick;
  bool operator==(const MatchState& o) const {
    return record.num == o.record.num && record.pos == o.record.pos && screen == o.screen &&
           quick == o.quick;
  }
};
MatchState StateOf(const GameInfo& g) {
  MatchState s{g.Record(), {}, {}};
  for (int p = 0; p < kPackedPoints; ++p) s.screen.push_back(g.MapCell(p));
  for (int x = 0; x < BW; ++x)
    for (int y = 0; y < BW; ++y) s.quick.push_back(g.QuickCell(x, y));
  return s;
}

TEST(MatchRecord, MovesAndTakeBacksKeepTheRecordAndBothBoardsInStep) {
  GameInfo g;
  const std::vector<test::Pt> moves = ParsePoints("h8 i9 g7 j10 f6 k11 e5");
  for (const test::Pt& m : moves) {
    ASSERT_TRUE(g.AppendMove(MAKEPOS(m.first, m.second)));
    ASSERT_EQ(MatchBoardsDisagree(g), "");
  }
  EXPECT_EQ(g.MapCell(MAKEPOS(7, 7)), Black);
  EXPECT_EQ(g.QuickCell(8, 8), WHITE_CHESSMAN);
  // Taken back newest first, down to the empty record and past it.
  for (size_t i = moves.size(); i > 0; --i) {
    EXPECT_EQ(g.TakeBackMove(), MAKEPOS(moves[i - 1].first, moves[i - 1].second));
    ASSERT_EQ(MatchBoardsDisagree(g), "");
    EXPECT_EQ(g.Record().pos[g.Record().num], 0) << "the taken-back entry is cleared";
  }
  EXPECT_EQ(g.TakeBackMove(), PASS);
  EXPECT_EQ(g.Record().num, 0);
}

TEST(MatchRecord, BadMovesAndRecordsAreRefusedAndChangeNothing) {
  GameInfo g;
  ASSERT_TRUE(g.LoadMatchRecord(RecordOf(ParsePoints("h8 i9 g7"))));
  ASSERT_EQ(MatchBoardsDisagree(g), "");
  const MatchState before = StateOf(g);
  for (const int p : {MAKEPOS(7, 7), MAKEPOS(8, 8), 15, 240, 255, -1, 1000})
    EXPECT_FALSE(g.AppendMove(p)) << "point " << p;
  EXPECT_TRUE(StateOf(g) == before);

  POSFORMAT tooLong = RecordOf(ParsePoints("a1 b1"));
  tooLong.num = kBoardPoints + 1;
  struct Case {
    const char* name;
    POSFORMAT record;
  };
  for (const Case& c : {Case{"off the board", RecordOf({{1, 1}, {15, 3}})},
                        Case{"y beyond the board", RecordOf({{1, 1}, {2, 15}})},
                        Case{"a repeated point", RecordOf(ParsePoints("a1 b2 a1"))},
                        Case{"longer than the board", tooLong}}) {
    EXPECT_FALSE(g.LoadMatchRecord(c.record)) << c.name;
    EXPECT_TRUE(StateOf(g) == before) << c.name;
  }

  // A full record takes no further move.
  POSFORMAT full;
  for (int p = 0; p < kPackedPoints; ++p)
    if (PosInBoard(p)) full.pos[full.num++] = static_cast<uint8_t>(p);
  ASSERT_TRUE(g.LoadMatchRecord(full));
  EXPECT_EQ(MatchBoardsDisagree(g), "");
  EXPECT_FALSE(g.AppendMove(MAKEPOS(7, 7)));
  EXPECT_EQ(g.Record().num, kBoardPoints);
}

TEST(MatchRecord, LoadingReplacesTheRecordAndTheJudgeReadsIt) {
  GameInfo g;
  g.SetForbid(true);
  ASSERT_TRUE(g.AppendMove(MAKEPOS(14, 7)));  // not a move of the record below
  const POSFORMAT five = MakeRecord(ParsePoints("3,7 4,7 5,7 6,7"), {}, {7, 7}, Black);
  ASSERT_TRUE(g.LoadMatchRecord(five));
  EXPECT_EQ(MatchBoardsDisagree(g), "");
  EXPECT_EQ(g.Record().num, five.num);
  EXPECT_EQ(g.MapCell(MAKEPOS(14, 7)), EmptyPoint);
  EXPECT_EQ(g.QuickCell(14, 7), NO_CHESSMAN);
  EXPECT_EQ(g.XlCheckLastMove(g.Record()), kJudgeFive);
  // The judge left the record without its last move on the rule position;
  // the record itself is untouched.
  EXPECT_EQ(g.StoneCount(), five.num - 1);
  EXPECT_EQ(g.Record().num, five.num);
  EXPECT_EQ(MatchBoardsDisagree(g), "");
}

}  // namespace
}  // namespace gomoku
