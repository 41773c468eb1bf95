// A slow, plain judge of Gomoku and renju positions, written straight from
// the rules by scanning lines stone by stone. Tests use it as an independent
// oracle for the engine's pattern codes and forbidden points.
//
// Coordinates: x is the column, y the row, both 0..14. Colours: 0 empty,
// 1 Black, 2 White. Lines are numbered by direction index 0..3:
//   0: (1,0)   1: (0,1)   2: (-1,1)   3: (1,1)
//
// Every "after placing" question is asked about an empty point (x,y) and is
// answered on a copy of the board with the stone put there; the caller's
// board is never changed.
//
// Renju terms, for Black (White has no restrictions, and for White five or
// more in a row counts as a five):
//   five          exactly five Black stones in a row;
//   overline      six or more Black stones in a row;
//   five point    an empty point q on the move's line such that Black at q
//                 makes a five that contains the move;
//   four          a line on which the move has a five point;
//   straight four four stones in a row, the move among them, with both ends
//                 being five points;
//   three         a line on which one more Black stone (its "straight-four
//                 point") makes a straight four that contains the move;
//   true three    a three with at least one straight-four point that is not
//                 itself forbidden, judged with the move on the board;
//   forbidden     the point does not make a five, and it makes an overline,
//                 or two or more fours, or two or more true threes.
//
// Counting fours on one line: each five point of the line is one four, except
// that the two ends of a straight four are one four. So ".XXX*." is one four,
// while "XXX.*.XXX", "XX.X*.XX" and "X.X*X.X" (the move at '*') are two fours
// on one line, which is a double four. A line never holds more than two five
// points, since a five through the move cannot skip an empty point.
// Threes are counted once per line, and a line that holds a four is not also
// a three (the two cannot occur together on one line).
//
// A move that makes a five is never forbidden, even when it makes an
// overline, double four or double three on other lines at the same time.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace gomoku::ref {

inline constexpr int kBoardSize = 15;
inline constexpr int kEmpty = 0;
inline constexpr int kBlack = 1;
inline constexpr int kWhite = 2;

struct Direction {
  int dx;
  int dy;
};

inline constexpr std::array<Direction, 4> kDirections{{{1, 0}, {0, 1}, {-1, 1}, {1, 1}}};

// (x, y)
using Point = std::pair<int, int>;

struct Board {
  // Row-major: cell[y][x].
  int cell[kBoardSize][kBoardSize] = {};

  static bool OnBoard(int x, int y) { return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize; }
  // Off-board points read as empty; use OnBoard where that matters.
  int Get(int x, int y) const { return OnBoard(x, y) ? cell[y][x] : kEmpty; }
  void Set(int x, int y, int color) { cell[y][x] = color; }
  bool IsEmpty(int x, int y) const { return OnBoard(x, y) && cell[y][x] == kEmpty; }
};

// Length of the run of `color` along direction `dir` through (x,y), counting
// (x,y) itself as a stone of `color` whatever it holds now.
int LineRun(const Board& board, int x, int y, int color, int dir);

// Placing `color` at the empty point (x,y) makes a five on some line
// (exactly five for Black, five or more for White).
bool MakesFive(const Board& board, int x, int y, int color);

// Placing Black at the empty point (x,y) makes six or more in a row.
bool MakesOverline(const Board& board, int x, int y);

// After placing `color` at the empty point (x,y): the five points of line
// `dir`, nearest the lower end first (at most two).
std::vector<Point> FivePoints(const Board& board, int x, int y, int color, int dir);

// Number of five points on line `dir` (0, 1 or 2).
int FourCount(const Board& board, int x, int y, int color, int dir);
bool IsFourOnLine(const Board& board, int x, int y, int color, int dir);
bool IsOpenFourOnLine(const Board& board, int x, int y, int color, int dir);

// Fours the move makes on line `dir` (0, 1 or 2): the five points, with the
// two ends of a straight four counted as one.
int FoursOnLine(const Board& board, int x, int y, int color, int dir);
// Fours the move makes over all four lines.
int FoursMade(const Board& board, int x, int y, int color);

// After placing Black at the empty point (x,y): the straight-four points of
// line `dir`.
std::vector<Point> StraightFourPoints(const Board& board, int x, int y, int dir);
// Black at (x,y) makes a three on line `dir`.
bool IsThreeOnLine(const Board& board, int x, int y, int dir);
// Black at (x,y) makes a true three on line `dir`.
bool IsTrueThree(const Board& board, int x, int y, int dir);

// Nested forbidden-point questions (is the straight-four point of a three
// forbidden, and the points of that point's threes, ...) go at most this deep;
// below it a straight-four point is taken as playable. Each level adds a
// stone, so the nesting also ends by itself; the limit only bounds the cost.
inline constexpr int kMaxNesting = 8;

// The empty point (x,y) is forbidden for Black. Occupied points are not.
bool IsForbidden(const Board& board, int x, int y);

// Every forbidden point of the board, by row then column.
std::vector<Point> ForbiddenPoints(const Board& board);

// One line of a reference position file:
//   "11,10 5,12 4,9 | 9,5 3,1"
// the stones in playing order (Black first) as x,y pairs, then " | ", then
// the points forbidden for Black (the list may be empty).
struct PositionRecord {
  std::vector<Point> moves;
  std::vector<Point> forbidden;
};

// Throws std::invalid_argument naming the fault and the offending text for a
// malformed line: no '|' or more than one, a pair that is not two integers,
// a point off the board, or a stone played twice.
PositionRecord ParsePositionLine(const std::string& line);

// Reads a whole position file, skipping blank lines. Throws
// std::runtime_error when the file cannot be read and std::invalid_argument,
// with the line number, for the first malformed line.
std::vector<PositionRecord> ReadPositionFile(const std::string& path);

// The board after the moves, alternating Black, White, ... Throws
// std::invalid_argument for a point off the board or played twice.
Board BoardFromMoves(const std::vector<Point>& moves);

}  // namespace gomoku::ref
