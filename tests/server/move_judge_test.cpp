// The room's verdict on a move: five, overline, the forbidden points for Black
// under the rule and without it, White's freedom from them, the full board, and
// the refusals (off the board, on a stone).
#include "server/move_judge.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/position.h"

namespace gomoku::server {
namespace {

using test::Pt;

// Checks JudgeMove in three ways: hand-set positions, points outside the board, and a whole game
// played to the last point. Each table row gives the stones, the point and the expected verdict;
// the parameterised test turns them into a record that stops just before the move. The full-board
// test instead grows one record move by move, asking for a verdict before it stores each point.
struct JudgeCase {
  const char* name;
  std::vector<Pt> black, white;  // the stones before the move
  Pt move;
  int side;  // who plays it
  bool noHands;
  MoveVerdict verdict;
};

class Judge : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(Judge, GivesTheRulesVerdict) {
  const JudgeCase& c = GetParam();
  POSFORMAT record = test::MakeRecord(c.black, c.white, c.move, c.side);
  // MakeRecord was given the move as well, so lowering num hides it again; with the move still
  // counted, its own point would be judged as taken.
  --record.num;  // the move itself is the question
  // The side is not passed on, so the record has to tell whose turn it is: Black's rows hold equal
  // numbers of stones, White's rows one black stone more.
  EXPECT_EQ(JudgeMove(record, MAKEPOS(c.move.first, c.move.second), c.noHands), c.verdict)
      << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Judge, ::testing::Values(
    JudgeCase{"black five", {{3, 7}, {4, 7}, {5, 7}, {6, 7}}, {{3, 8}, {4, 8}, {5, 8}, {6, 9}},
              {7, 7}, Black, false, MoveVerdict::kFive},
    JudgeCase{"white five on a diagonal", {{1, 1}, {9, 9}, {12, 3}, {2, 12}, {13, 13}},
              {{3, 3}, {4, 4}, {5, 5}, {6, 6}}, {7, 7}, White, true, MoveVerdict::kFive},
    JudgeCase{"a four is no five", {{3, 7}, {4, 7}, {5, 7}}, {{3, 8}, {4, 8}, {6, 9}},
              {6, 7}, Black, false, MoveVerdict::kPlayed},
    JudgeCase{"black overline, free game", {{2, 7}, {3, 7}, {4, 7}, {6, 7}, {7, 7}},
              {{2, 8}, {3, 8}, {4, 8}, {6, 9}, {12, 12}}, {5, 7}, Black, false, MoveVerdict::kFive},
    JudgeCase{"black overline, forbidden", {{2, 7}, {3, 7}, {4, 7}, {6, 7}, {7, 7}},
              {{2, 8}, {3, 8}, {4, 8}, {6, 9}, {12, 12}}, {5, 7}, Black, true,
              MoveVerdict::kForbidden},
    JudgeCase{"black double three, forbidden", {{5, 7}, {6, 7}, {7, 5}, {7, 6}},
              {{1, 1}, {13, 1}, {1, 13}, {13, 13}}, {7, 7}, Black, true, MoveVerdict::kForbidden},
    JudgeCase{"black double three, free game", {{5, 7}, {6, 7}, {7, 5}, {7, 6}},
              {{1, 1}, {13, 1}, {1, 13}, {13, 13}}, {7, 7}, Black, false, MoveVerdict::kPlayed},
    JudgeCase{"white double three is free", {{1, 1}, {13, 1}, {1, 13}, {13, 13}, {11, 11}},
              {{5, 7}, {6, 7}, {7, 5}, {7, 6}}, {7, 7}, White, true, MoveVerdict::kPlayed},
    JudgeCase{"black double four, forbidden", {{4, 7}, {5, 7}, {6, 7}, {7, 4}, {7, 5}, {7, 6}},
              {{1, 1}, {13, 1}, {1, 13}, {13, 13}, {11, 3}, {3, 11}}, {7, 7}, Black, true,
              MoveVerdict::kForbidden},
    JudgeCase{"black five with a double three wins",
              {{3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 5}, {7, 6}, {8, 8}, {9, 9}},
              {{3, 8}, {4, 8}, {5, 8}, {1, 1}, {13, 1}, {1, 13}, {11, 3}, {12, 12}}, {7, 7},
              Black, true, MoveVerdict::kFive},
    JudgeCase{"on a stone", {{3, 7}, {4, 7}}, {{3, 8}, {4, 8}}, {4, 8}, Black, false,
              MoveVerdict::kTaken}));
// clang-format on

TEST(Judge, RefusesPointsOffTheBoard) {
  const POSFORMAT empty;
  // 15 and 31 are column 15 of rows 0 and 1, and 240 is row 15, each just past the edge. 256 and
  // 1000 cut to a byte would be 0 and 232, both real points, so the range check must come before
  // any narrowing.
  for (int p : {-1, 15, 31, 240, 255, 256, 1000})
    EXPECT_EQ(JudgeMove(empty, p, false), MoveVerdict::kOffBoard) << p;
  EXPECT_EQ(JudgeMove(empty, MAKEPOS(7, 7), false), MoveVerdict::kPlayed);
}

// A board filled with pairs that never line up three: ((x / 2) + y) % 2 gives
// each point its colour; Black has the one point more.
std::vector<int> FullBoardRecord() {
  std::vector<int> black, white;
  for (int y = 0; y < BW; ++y)
    for (int x = 0; x < BW; ++x) (((x / 2) + y) % 2 ? white : black).push_back(MAKEPOS(x, y));
  // Black moves first and last, so its list must be the longer. On 15 by 15 the even rows give
  // Black 8 and White 7, the odd rows the reverse: 113 to 112.
  if (black.size() < white.size()) std::swap(black, white);
  std::vector<int> moves;
  for (size_t i = 0; i < black.size(); ++i) {
    moves.push_back(black[i]);
    if (i < white.size()) moves.push_back(white[i]);
  }
  return moves;
}

TEST(Judge, TheLastPointDrawsAndNoMoveBeforeItEndsTheGame) {
  const std::vector<int> moves = FullBoardRecord();
  ASSERT_EQ(moves.size(), static_cast<size_t>(kBoardPoints));
  POSFORMAT record;
  // Stops one short, so the move that fills the board is judged separately below.
  for (size_t i = 0; i + 1 < moves.size(); ++i) {
    ASSERT_EQ(JudgeMove(record, moves[i], true), MoveVerdict::kPlayed) << i;
    record.pos[record.num++] = static_cast<uint8_t>(moves[i]);
  }
  EXPECT_EQ(JudgeMove(record, moves.back(), true), MoveVerdict::kFullBoard);
  record.pos[record.num++] = static_cast<uint8_t>(moves.back());
  // Once stored, the same point is taken, even though the board is full.
  EXPECT_EQ(JudgeMove(record, moves.back(), true), MoveVerdict::kTaken);
}

}  // namespace
}  // namespace gomoku::server
