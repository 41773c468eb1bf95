#include "tests/engine/vcf_reference.h"

#include <algorithm>

namespace gomoku::ref {

namespace {

int Other(int colour) { return colour == kBlack ? kWhite : kBlack; }

// The run of colour along dir through (x, y), counting (x, y) as its stone.
int Run(const Board& b, int x, int y, int colour, int dir) {
  const auto [dx, dy] = kDirections[dir];
  int n = 1;
  for (const int sign : {-1, 1})
    for (int k = 1; b.OnBoard(x + sign * k * dx, y + sign * k * dy) &&
                    b.Get(x + sign * k * dx, y + sign * k * dy) == colour;
         ++k)
      ++n;
  return n;
}

// The stones of colour in the five cells from (x, y) along d; -1 when the
// cells leave the board or hold a stone of the other colour.
int WindowStones(const Board& b, int x, int y, Direction d, int colour) {
  if (!Board::OnBoard(x, y) || !Board::OnBoard(x + 4 * d.dx, y + 4 * d.dy)) return -1;
  int own = 0;
  for (int k = 0; k < 5; ++k) {
    const int c = b.Get(x + k * d.dx, y + k * d.dy);
    if (c == colour) {
      ++own;
    } else if (c != kEmpty) {
      return -1;
    }
  }
  return own;
}

// A stone of colour on the empty point m can make a five or a four only when
// some five cells in a row through m hold three of its stones and no other.
bool MayMakeFour(const Board& b, Point m, int colour) {
  for (const Direction d : kDirections)
    for (int k = 0; k < 5; ++k)
      if (WindowStones(b, m.first - k * d.dx, m.second - k * d.dy, d, colour) >= 3) return true;
  return false;
}

// A stone of colour at the empty point (x, y) wins: five in a row, exactly
// five for Black under the forbidden rule, five or more otherwise.
bool Completes(const Board& b, int x, int y, int colour, bool rule) {
  if (colour == kBlack && rule) return MakesFive(b, x, y, colour);
  for (int dir = 0; dir < 4; ++dir)
    if (Run(b, x, y, colour, dir) >= 5) return true;
  return false;
}

// The attacker's five points made by a stone at m (m empty; all fives through m).
std::vector<Point> FivesThrough(Board& b, Point m, int colour, bool rule) {
  std::vector<Point> out;
  b.Set(m.first, m.second, colour);
  for (int dir = 0; dir < 4; ++dir) {
    const auto [dx, dy] = kDirections[dir];
    for (int k = -4; k <= 4; ++k) {
      const int x = m.first + k * dx, y = m.second + k * dy;
      if (k == 0 || !b.IsEmpty(x, y) || !Completes(b, x, y, colour, rule)) continue;
      if (std::find(out.begin(), out.end(), Point{x, y}) == out.end()) out.emplace_back(x, y);
    }
  }
  b.Set(m.first, m.second, kEmpty);
  return out;
}

// The empty cells of the five-cell windows that hold least or more stones of
// colour and none of the other, by row then column.
std::vector<Point> WindowCells(const Board& b, int colour, int least) {
  bool in[kBoardSize][kBoardSize] = {};
  for (const Direction d : kDirections)
    for (int y = 0; y + 4 * d.dy < kBoardSize; ++y)
      for (int x = 0; x < kBoardSize; ++x) {
        const int ex = x + 4 * d.dx;
        if (ex < 0 || ex >= kBoardSize) continue;
        int own = 0;
        bool other = false;
        for (int k = 0; k < 5 && !other; ++k) {
          const int c = b.cell[y + k * d.dy][x + k * d.dx];
          own += c == colour;
          other = c != colour && c != kEmpty;
        }
        if (other || own < least) continue;
        for (int k = 0; k < 5; ++k) in[y + k * d.dy][x + k * d.dx] = true;
      }
  std::vector<Point> out;
  for (int y = 0; y < kBoardSize; ++y)
    for (int x = 0; x < kBoardSize; ++x)
      if (in[y][x] && b.cell[y][x] == kEmpty) out.emplace_back(x, y);
  return out;
}

// A five needs four stones in five cells, so only those windows' cells are asked.
std::vector<Point> AllFives(const Board& board, int colour, bool rule) {
  std::vector<Point> out;
  for (const Point& m : WindowCells(board, colour, 4))
    if (Completes(board, m.first, m.second, colour, rule)) out.push_back(m);
  return out;
}

// Without the forbidden rule, colour's stone on m: one more stone of colour
// on line dir, within four of m, gives two five points on that line.
bool OpenThreeThrough(Board& b, Point m, int colour, int dir) {
  const auto [dx, dy] = kDirections[dir];
  int near = 0;
  for (int k = -4; k <= 4; ++k)
    near += k != 0 && b.Get(m.first + k * dx, m.second + k * dy) == colour;
  if (near < 2) return false;
  // Only five points within four of s are counted: the ones s makes.
  for (int k = -4; k <= 4; ++k) {
    const int sx = m.first + k * dx, sy = m.second + k * dy;
    if (!b.IsEmpty(sx, sy)) continue;
    b.Set(sx, sy, colour);
    int fives = 0;
    for (int j = k - 4; j <= k + 4 && fives < 2; ++j) {
      const int tx = m.first + j * dx, ty = m.second + j * dy;
      if (b.IsEmpty(tx, ty) && Run(b, tx, ty, colour, dir) >= 5) ++fives;
    }
    b.Set(sx, sy, kEmpty);
    if (fives >= 2) return true;
  }
  return false;
}

// Without the forbidden rule, the attacker plays the empty point m: two open
// threes through it, and the defender has no five and no four to make after it.
bool WinsByDoubleThree(Board& b, int colour, Point m) {
  b.Set(m.first, m.second, colour);
  int threes = 0;
  for (int dir = 0; dir < 4 && threes < 2; ++dir) threes += OpenThreeThrough(b, m, colour, dir);
  // Without the rule, three stones of the defender in five cells free of the
  // attacker's are a four (or a five) it can make.
  const bool win = threes >= 2 && WindowCells(b, Other(colour), 3).empty();
  b.Set(m.first, m.second, kEmpty);
  return win;
}

// The attacker, who has no five point, plays m, which must be a four; returns
// whether the chain wins.
bool TryFour(Board& b, int colour, bool rule, bool threes, Point m, int fours) {
  const int opp = Other(colour);
  if (!MayMakeFour(b, m, colour)) return false;
  if (rule && colour == kBlack && IsForbidden(b, m.first, m.second)) return false;
  if (Completes(b, m.first, m.second, colour, rule)) return true;
  const std::vector<Point> fives = FivesThrough(b, m, colour, rule);
  if (fives.empty()) return false;
  b.Set(m.first, m.second, colour);
  bool win = false;
  if (fives.size() >= 2) {
    win = true;  // the defender had no five to make, or m took its only one
  } else {
    const Point q = fives[0];
    if (rule && opp == kBlack && IsForbidden(b, q.first, q.second)) {
      win = true;
    } else if (!Completes(b, q.first, q.second, opp, rule) && fours > 1) {
      b.Set(q.first, q.second, opp);
      win = VcfWins({b, colour, rule, threes}, fours - 1);
      b.Set(q.first, q.second, kEmpty);
    }
  }
  b.Set(m.first, m.second, kEmpty);
  return win;
}

// The attacker's move m: a four that starts a winning chain, or (when asked
// for) a winning double three.
bool TryMove(VcfQuestion& q, Point m, int fours) {
  if (TryFour(q.board, q.colour, q.forbidRule, q.threesWin, m, fours)) return true;
  return q.threesWin && !q.forbidRule && q.board.IsEmpty(m.first, m.second) &&
         WinsByDoubleThree(q.board, q.colour, m);
}

}  // namespace

bool VcfWins(VcfQuestion q, int maxFours) {
  if (maxFours <= 0) return false;
  if (!AllFives(q.board, q.colour, q.forbidRule).empty()) return true;
  const std::vector<Point> threats = AllFives(q.board, Other(q.colour), q.forbidRule);
  if (threats.size() >= 2) return false;
  // A four needs three stones in five cells, an open three two.
  const std::vector<Point> candidates =
      !threats.empty() ? threats
                       : WindowCells(q.board, q.colour, q.threesWin && !q.forbidRule ? 2 : 3);
  for (const Point& m : candidates)
    if (TryMove(q, m, maxFours)) return true;
  return false;
}

std::optional<int> VcfLength(const VcfQuestion& q, int maxFours) {
  for (int n = 1; n <= maxFours; ++n)
    if (VcfWins(q, n)) return n;
  return std::nullopt;
}

bool VcfWinsStartingAt(VcfQuestion q, Point m, int maxFours) {
  if (!q.board.IsEmpty(m.first, m.second)) return false;
  if (!AllFives(q.board, q.colour, q.forbidRule).empty())
    return Completes(q.board, m.first, m.second, q.colour, q.forbidRule);
  const std::vector<Point> threats = AllFives(q.board, Other(q.colour), q.forbidRule);
  if (threats.size() >= 2 || (threats.size() == 1 && threats[0] != m)) return false;
  return TryMove(q, m, maxFours);
}

}  // namespace gomoku::ref
