/*
 * Judges Black's forbidden points and the fives, fours and threes behind them by trial: it puts a
 * stone on a board, measures the runs through it and takes the stone off again. The exported
 * queries work on a copy of the caller's board and most hand over to helpers that expect the move
 * to be already placed. Fives define fours, fours define threes, and a three counts as true only
 * if Black may play a point that extends it, which leads back into the forbidden test one level
 * deeper. The last functions read recorded positions from text and replay their moves, throwing on
 * malformed input.
 */
#include "tests/engine/reference_judge.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace gomoku::ref {
namespace {

// A run along one line, as offsets from the point it was measured through.
struct Span {
  // Both ends are inclusive and offset 0 is the point itself, so lo <= 0 <= hi. For example lo =
  // -2 and hi = 1 is a run of four.
  int lo;
  int hi;
  int Length() const { return hi - lo + 1; }
  bool Contains(int offset) const { return offset >= lo && offset <= hi; }
};

// Takes for granted that (x,y) holds `color`: the span starts at length 1 without looking at that
// cell.
Span RunSpan(const Board& board, int x, int y, int color, int dir) {
  const Direction d = kDirections[dir];
  Span span{0, 0};
  while (Board::OnBoard(x + (span.hi + 1) * d.dx, y + (span.hi + 1) * d.dy) &&
         board.Get(x + (span.hi + 1) * d.dx, y + (span.hi + 1) * d.dy) == color) {
    ++span.hi;
  }
  while (Board::OnBoard(x + (span.lo - 1) * d.dx, y + (span.lo - 1) * d.dy) &&
         board.Get(x + (span.lo - 1) * d.dx, y + (span.lo - 1) * d.dy) == color) {
    --span.lo;
  }
  return span;
}

// Black needs exactly five, since six or more is an overline; for White a longer run wins too.
bool IsFiveLength(int length, int color) { return color == kBlack ? length == 5 : length >= 5; }

// Does no bounds check, so the result may lie off the board.
Point Along(int x, int y, int dir, int offset) {
  return {x + offset * kDirections[dir].dx, y + offset * kDirections[dir].dy};
}

// The helpers below take a board that already holds the move at (x,y). They
// try stones on it and take them off again before returning.

std::vector<Point> FivePointsPlaced(Board& board, int x, int y, int color, int dir) {
  // Collects the empty points that complete a five through (x,y). Two stones of one five are at
  // most four apart, hence the range -4 to 4. With Black on x = 3 to 6 of a row, 2 and 7 qualify;
  // a further black stone on 1 rules out 2, because filling it makes six.
  std::vector<Point> points;
  for (int offset = -4; offset <= 4; ++offset) {
    const auto [qx, qy] = Along(x, y, dir, offset);
    if (offset == 0 || !board.IsEmpty(qx, qy)) continue;
    board.Set(qx, qy, color);
    const Span span = RunSpan(board, x, y, color, dir);
    // The run must include the tried stone, or a five that already stands would make unrelated
    // empty points count.
    if (span.Contains(offset) && IsFiveLength(span.Length(), color)) points.push_back({qx, qy});
    board.Set(qx, qy, kEmpty);
  }
  return points;
}

// A solid four whose two neighbouring cells both complete a five. For Black an end that would give
// six does not count, so such a four is not open.
bool IsOpenFourPlaced(Board& board, int x, int y, int color, int dir) {
  const Span span = RunSpan(board, x, y, color, dir);
  if (span.Length() != 4) return false;
  const std::vector<Point> fives = FivePointsPlaced(board, x, y, color, dir);
  const auto has = [&](Point p) { return std::find(fives.begin(), fives.end(), p) != fives.end(); };
  return has(Along(x, y, dir, span.lo - 1)) && has(Along(x, y, dir, span.hi + 1));
}

// An open four has two completing points but is one four, hence the minus one. One line can still
// hold two fours: in X.XXX.X, played in the middle, either gap makes a five and the solid run is
// only three, so the result is 2.
int FoursOnLinePlaced(Board& board, int x, int y, int color, int dir) {
  const int fives = static_cast<int>(FivePointsPlaced(board, x, y, color, dir).size());
  return IsOpenFourPlaced(board, x, y, color, dir) ? fives - 1 : fives;
}

// Finds the empty points where one more black stone gives an open four containing (x,y); a four
// spans at most three steps from the move, hence -3 to 3.
std::vector<Point> StraightFourPointsPlaced(Board& board, int x, int y, int dir) {
  std::vector<Point> points;
  for (int offset = -3; offset <= 3; ++offset) {
    const auto [qx, qy] = Along(x, y, dir, offset);
    if (offset == 0 || !board.IsEmpty(qx, qy)) continue;
    board.Set(qx, qy, kBlack);
    if (RunSpan(board, x, y, kBlack, dir).Contains(offset) &&
        IsOpenFourPlaced(board, x, y, kBlack, dir)) {
      points.push_back({qx, qy});
    }
    board.Set(qx, qy, kEmpty);
  }
  return points;
}

// Declared ahead because the test is recursive: ForbiddenAt, ForbiddenPlaced and TrueThreePlaced
// call each other in a ring.
bool ForbiddenPlaced(Board& board, int x, int y, int depth);

// Black at the empty point (x,y) is forbidden; `depth` counts the nesting.
bool ForbiddenAt(Board& board, int x, int y, int depth) {
  if (!board.IsEmpty(x, y)) return false;
  board.Set(x, y, kBlack);
  const bool forbidden = ForbiddenPlaced(board, x, y, depth);
  board.Set(x, y, kEmpty);
  return forbidden;
}

// One playable extension is enough. The move under test stays on the board while its extensions
// are judged, so they are seen in the position after it. Beyond kMaxNesting an extension is taken
// as playable, which bounds the recursion.
bool TrueThreePlaced(Board& board, const std::vector<Point>& straight_four_points, int depth) {
  for (const auto& [qx, qy] : straight_four_points) {
    if (depth + 1 > kMaxNesting || !ForbiddenAt(board, qx, qy, depth + 1)) return true;
  }
  return false;
}

bool ForbiddenPlaced(Board& board, int x, int y, int depth) {
  std::array<int, 4> runs{};
  for (int dir = 0; dir < 4; ++dir) {
    runs[dir] = RunSpan(board, x, y, kBlack, dir).Length();
    // A five on any line overrides every prohibition, so overlines are judged only after all four
    // lines have been measured.
    if (runs[dir] == 5) return false;
  }
  for (int run : runs) {
    if (run >= 6) return true;
  }

  std::array<int, 4> fours{};
  int total_fours = 0;
  for (int dir = 0; dir < 4; ++dir) {
    fours[dir] = FoursOnLinePlaced(board, x, y, kBlack, dir);
    total_fours += fours[dir];
  }
  if (total_fours >= 2) return true;

  std::array<std::vector<Point>, 4> three_points;
  int threes = 0;
  for (int dir = 0; dir < 4; ++dir) {
    // A line that already makes a four is not counted as a three as well; one four with one three
    // is therefore allowed.
    if (fours[dir] > 0) continue;
    three_points[dir] = StraightFourPointsPlaced(board, x, y, dir);
    if (!three_points[dir].empty()) ++threes;
  }
  // Counts candidates first, as the recursive check below is needed only when two lines could be
  // threes.
  if (threes < 2) return false;

  int true_threes = 0;
  for (int dir = 0; dir < 4; ++dir) {
    if (three_points[dir].empty()) continue;
    if (TrueThreePlaced(board, three_points[dir], depth) && ++true_threes >= 2) return true;
  }
  return false;
}

// Copy of the board with `color` at (x,y), or nothing when (x,y) is taken.
bool PlaceOnCopy(const Board& board, int x, int y, int color, Board& out) {
  if (!board.IsEmpty(x, y)) return false;
  out = board;
  out.Set(x, y, color);
  return true;
}

[[noreturn]] void Malformed(const std::string& what, const std::string& text) {
  throw std::invalid_argument(what + ": \"" + text + "\"");
}

int ParseInt(const std::string& text, const std::string& token) {
  int value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // Parsing stops at the first character that is no digit, so the end check rejects "7a" and the
  // second half of "3,4,5". A number too large for int is reported through ec.
  if (text.empty() || ec != std::errc() || ptr != end)
    Malformed("not an x,y pair of integers", token);
  return value;
}

std::vector<Point> ParsePoints(const std::string& text) {
  std::vector<Point> points;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    const auto comma = token.find(',');
    if (comma == std::string::npos) Malformed("not an x,y pair of integers", token);
    const int x = ParseInt(token.substr(0, comma), token);
    const int y = ParseInt(token.substr(comma + 1), token);
    if (!Board::OnBoard(x, y)) Malformed("point off the 15x15 board", token);
    points.push_back({x, y});
  }
  return points;
}

void CheckDistinct(const std::vector<Point>& points, const char* what) {
  std::set<Point> seen;
  for (const Point& p : points) {
    if (!seen.insert(p).second) {
      Malformed(what, std::to_string(p.first) + "," + std::to_string(p.second));
    }
  }
}

}  // namespace

// Sets the stone without checking that the point is empty; MakesFive and MakesOverline check that
// first.
int LineRun(const Board& board, int x, int y, int color, int dir) {
  Board copy = board;
  copy.Set(x, y, color);
  return RunSpan(copy, x, y, color, dir).Length();
}

bool MakesFive(const Board& board, int x, int y, int color) {
  if (!board.IsEmpty(x, y)) return false;
  for (int dir = 0; dir < 4; ++dir) {
    if (IsFiveLength(LineRun(board, x, y, color, dir), color)) return true;
  }
  return false;
}

bool MakesOverline(const Board& board, int x, int y) {
  if (!board.IsEmpty(x, y)) return false;
  for (int dir = 0; dir < 4; ++dir) {
    if (LineRun(board, x, y, kBlack, dir) >= 6) return true;
  }
  return false;
}

std::vector<Point> FivePoints(const Board& board, int x, int y, int color, int dir) {
  Board copy;
  if (!PlaceOnCopy(board, x, y, color, copy)) return {};
  return FivePointsPlaced(copy, x, y, color, dir);
}

// Counts completing points, so an open four gives 2 here but 1 in FoursOnLine.
int FourCount(const Board& board, int x, int y, int color, int dir) {
  return static_cast<int>(FivePoints(board, x, y, color, dir).size());
}

bool IsFourOnLine(const Board& board, int x, int y, int color, int dir) {
  return FourCount(board, x, y, color, dir) > 0;
}

bool IsOpenFourOnLine(const Board& board, int x, int y, int color, int dir) {
  Board copy;
  if (!PlaceOnCopy(board, x, y, color, copy)) return false;
  return IsOpenFourPlaced(copy, x, y, color, dir);
}

int FoursOnLine(const Board& board, int x, int y, int color, int dir) {
  Board copy;
  if (!PlaceOnCopy(board, x, y, color, copy)) return 0;
  return FoursOnLinePlaced(copy, x, y, color, dir);
}

int FoursMade(const Board& board, int x, int y, int color) {
  int fours = 0;
  for (int dir = 0; dir < 4; ++dir) fours += FoursOnLine(board, x, y, color, dir);
  return fours;
}

std::vector<Point> StraightFourPoints(const Board& board, int x, int y, int dir) {
  Board copy;
  if (!PlaceOnCopy(board, x, y, kBlack, copy)) return {};
  // Same rule as in ForbiddenPlaced: a line with a four has no three.
  if (FoursOnLinePlaced(copy, x, y, kBlack, dir) > 0) return {};
  return StraightFourPointsPlaced(copy, x, y, dir);
}

bool IsThreeOnLine(const Board& board, int x, int y, int dir) {
  return !StraightFourPoints(board, x, y, dir).empty();
}

bool IsTrueThree(const Board& board, int x, int y, int dir) {
  const std::vector<Point> points = StraightFourPoints(board, x, y, dir);
  // A non-empty list also proves that (x,y) was empty, so the stone can be set below without
  // another check.
  if (points.empty()) return false;
  Board copy = board;
  copy.Set(x, y, kBlack);
  return TrueThreePlaced(copy, points, 0);
}

bool IsForbidden(const Board& board, int x, int y) {
  Board copy = board;
  return ForbiddenAt(copy, x, y, 0);
}

std::vector<Point> ForbiddenPoints(const Board& board) {
  std::vector<Point> points;
  // One copy serves the whole scan because ForbiddenAt restores the board after each point.
  // Results come row by row, x rising within each y.
  Board copy = board;
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      if (ForbiddenAt(copy, x, y, 0)) points.push_back({x, y});
    }
  }
  return points;
}

// Expects a form such as "7,7 8,8 | 9,9", with exactly one bar; either side may be empty.
PositionRecord ParsePositionLine(const std::string& line) {
  const auto bar = line.find('|');
  if (bar == std::string::npos)
    Malformed("no '|' between the moves and the forbidden points", line);
  if (line.find('|', bar + 1) != std::string::npos) Malformed("more than one '|'", line);
  PositionRecord record;
  record.moves = ParsePoints(line.substr(0, bar));
  record.forbidden = ParsePoints(line.substr(bar + 1));
  CheckDistinct(record.moves, "stone played twice");
  CheckDistinct(record.forbidden, "forbidden point listed twice");
  return record;
}

std::vector<PositionRecord> ReadPositionFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open position file " + path);
  std::vector<PositionRecord> records;
  std::string line;
  // Blank lines are skipped but still counted, so the number in an error message matches the file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    try {
      records.push_back(ParsePositionLine(line));
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument(path + " line " + std::to_string(number) + ": " + e.what());
    }
  }
  // The loop ends on a read error as well as at the end of the file; this tells them apart, so a
  // partial list is not returned as complete.
  if (in.bad()) throw std::runtime_error("cannot read position file " + path);
  return records;
}

// Colours alternate from Black, so the first, third and fifth moves are black. The checks are
// repeated here because the moves need not come from ParsePositionLine.
Board BoardFromMoves(const std::vector<Point>& moves) {
  Board board;
  int color = kBlack;
  for (const auto& [x, y] : moves) {
    const std::string text = std::to_string(x) + "," + std::to_string(y);
    if (!Board::OnBoard(x, y)) Malformed("point off the 15x15 board", text);
    if (board.Get(x, y) != kEmpty) Malformed("stone played twice", text);
    board.Set(x, y, color);
    color = color == kBlack ? kWhite : kBlack;
  }
  return board;
}

}  // namespace gomoku::ref
