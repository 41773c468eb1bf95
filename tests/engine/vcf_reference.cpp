#include "tests/engine/vcf_reference.h"

#include <algorithm>

namespace gomoku::ref {

namespace {

int Other(int colour) { return colour == kBlack ? kWhite : kBlack; }

// A stone of colour at the empty point (x, y) wins: five in a row, exactly
// five for Black under the forbidden rule, five or more otherwise.
bool Completes(const Board& b, int x, int y, int colour, bool rule) {
  if (colour == kBlack && rule) return MakesFive(b, x, y, colour);
  for (int dir = 0; dir < 4; ++dir)
    if (LineRun(b, x, y, colour, dir) >= 5) return true;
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

std::vector<Point> AllFives(const Board& board, int colour, bool rule) {
  std::vector<Point> out;
  for (int y = 0; y < kBoardSize; ++y)
    for (int x = 0; x < kBoardSize; ++x)
      if (board.IsEmpty(x, y) && Completes(board, x, y, colour, rule)) out.emplace_back(x, y);
  return out;
}

// The attacker plays m, which must be a four; returns whether the chain wins.
bool TryFour(Board& b, int colour, bool rule, Point m, int fours) {
  const int opp = Other(colour);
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
      win = VcfWins({b, colour, rule}, fours - 1);
      b.Set(q.first, q.second, kEmpty);
    }
  }
  b.Set(m.first, m.second, kEmpty);
  return win;
}

}  // namespace

bool VcfWins(VcfQuestion q, int maxFours) {
  if (maxFours <= 0) return false;
  if (!AllFives(q.board, q.colour, q.forbidRule).empty()) return true;
  const std::vector<Point> threats = AllFives(q.board, Other(q.colour), q.forbidRule);
  if (threats.size() >= 2) return false;
  std::vector<Point> candidates = threats;
  if (candidates.empty())
    for (int y = 0; y < kBoardSize; ++y)
      for (int x = 0; x < kBoardSize; ++x)
        if (q.board.IsEmpty(x, y)) candidates.emplace_back(x, y);
  for (const Point& m : candidates)
    if (TryFour(q.board, q.colour, q.forbidRule, m, maxFours)) return true;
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
  return TryFour(q.board, q.colour, q.forbidRule, m, maxFours);
}

}  // namespace gomoku::ref
