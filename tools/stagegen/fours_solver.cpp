/*
 * Searches chains of fours depth first on one board that is changed in place. Wins looks at the
 * five points of both sides and picks the moves to try; TryFour plays one of them with White's
 * forced reply and calls Wins again with one four fewer. LineFrom walks the same kind of tree but
 * records the moves. Every stone put down is taken up again before a method returns, so the
 * questions can follow each other on one solver, while the node count runs on until ResetNodes.
 */
#include "tools/stagegen/fours_solver.h"

#include <algorithm>

namespace gomoku::stagegen {

int Plain::Count(int colour) const {
  int n = 0;
  for (const auto& row : cell)
    for (uint8_t c : row) n += c == colour;
  return n;
}

bool Completes(const Plain& b, Pt p, int colour) {
  for (const Pt s : kSteps) {
    // The run starts at 1 for p itself, whose cell is not read. At gives -1 off the board, so the
    // walk also stops at the edge.
    int run = 1;
    for (int sign : {1, -1})
      for (Pt q{p.x + sign * s.x, p.y + sign * s.y}; b.At(q) == colour;
           q = {q.x + sign * s.x, q.y + sign * s.y})
        ++run;
    if (run >= 5) return true;
  }
  return false;
}

std::vector<Pt> FivePoints(const Plain& b, int colour) {
  std::vector<Pt> out;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (b.Empty({x, y}) && Completes(b, {x, y}, colour)) out.push_back({x, y});
  return out;
}

bool FoursSolver::MayBeFour(Pt m) const {
  for (const Pt s : kSteps) {
    // The five starts give the five windows that contain m. m is still empty here, so three Black
    // stones in a window become four once it is played.
    for (int start = -4; start <= 0; ++start) {
      int black = 0;
      bool open = true;
      for (int i = start; i < start + 5 && open; ++i) {
        const int c = b_.At({m.x + i * s.x, m.y + i * s.y});
        if (c == kWhite || c < 0) open = false;
        black += c == kBlack;
      }
      if (open && black >= 3) return true;
    }
  }
  return false;
}

// m must be empty, as it is set back to empty at the end. Four steps each way are enough, because
// a five that uses m lies within them.
std::vector<Pt> FoursSolver::FivesThrough(Pt m) {
  std::vector<Pt> out;
  b_.Set(m, kBlack);
  for (const Pt s : kSteps)
    for (int k = -4; k <= 4; ++k) {
      const Pt q{m.x + k * s.x, m.y + k * s.y};
      if (k == 0 || !b_.Empty(q) || !Completes(b_, q, kBlack)) continue;
      if (std::find(out.begin(), out.end(), q) == out.end()) out.push_back(q);
    }
  b_.Set(m, kEmpty);
  return out;
}

bool FoursSolver::TryFour(Pt m, int fours) {
  if (Completes(b_, m, kBlack)) return true;
  // A cheap test on the board as it stands, which spares most points the costlier search for five
  // points.
  if (!MayBeFour(m)) return false;
  const std::vector<Pt> fives = FivesThrough(m);
  if (fives.empty()) return false;
  b_.Set(m, kBlack);
  bool win = false;
  // White can stop only one of two five points. It has no five of its own to play instead, since
  // Wins and StartsWin let a move through only if it leaves White no five point.
  if (fives.size() >= 2) {
    win = true;
  } else if (!Completes(b_, fives[0], kWhite) && fours > 1) {
    // White's stop is forced, and it must not make five itself. With fours = 3 the reply is put
    // down and Wins(2) decides.
    b_.Set(fives[0], kWhite);
    win = Wins(fours - 1);
    b_.Set(fives[0], kEmpty);
  }
  b_.Set(m, kEmpty);
  return win;
}

bool FoursSolver::Wins(int maxFours) {
  // Counted before the budget test, so with a budget of 100 the 101st node is the one that gives
  // up.
  ++nodes_;
  if (Exhausted() || maxFours <= 0) return false;
  // Black is to move, so its own five comes before any threat of White's.
  if (!FivePoints(b_, kBlack).empty()) return true;
  const std::vector<Pt> threats = FivePoints(b_, kWhite);
  if (threats.size() >= 2) return false;
  // Black has to block here, so the chain goes on only if the block is itself a five or a four.
  if (threats.size() == 1) return TryFour(threats[0], maxFours);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (Exhausted()) return false;
      if (b_.Empty({x, y}) && TryFour({x, y}, maxFours)) return true;
    }
  return false;
}

std::optional<int> FoursSolver::Shortest(int maxFours) {
  // Limits are tried from 1 upwards, so the first that wins is the fewest. A failure after the
  // budget ran out proves nothing, hence the stop.
  for (int n = 1; n <= maxFours; ++n) {
    if (Wins(n)) return n;
    if (Exhausted()) return std::nullopt;
  }
  return std::nullopt;
}

std::vector<Pt> FoursSolver::RootFours() {
  std::vector<Pt> out;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (b_.Empty({x, y}) && MayBeFour({x, y}) && !FivesThrough({x, y}).empty())
        out.push_back({x, y});
  return out;
}

bool FoursSolver::StartsWin(Pt m, int maxFours) {
  // With a five point already on the board Black has won, and no other move counts as the start of
  // the chain.
  if (!b_.Empty(m) || !FivePoints(b_, kBlack).empty()) return false;
  const std::vector<Pt> threats = FivePoints(b_, kWhite);
  if (threats.size() >= 2 || (threats.size() == 1 && !(threats[0] == m))) return false;
  return TryFour(m, maxFours);
}

// line works as a stack: on failure it is back at its length on entry, on success it keeps the
// whole line. A win in two fours holds four points: four, reply, four, five point.
bool FoursSolver::LineFrom(int fours, std::vector<Pt>& line,
                           const std::function<bool(const std::vector<Pt>&)>& accept) {
  if (fours <= 0 || Exhausted()) return false;
  ++nodes_;
  // The line only goes through positions without a five point for either side.
  if (!FivePoints(b_, kBlack).empty() || !FivePoints(b_, kWhite).empty()) return false;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Pt m{x, y};
      if (!b_.Empty(m) || !MayBeFour(m)) continue;
      const std::vector<Pt> fives = FivesThrough(m);
      if (fives.empty()) continue;
      line.push_back(m);
      b_.Set(m, kBlack);
      bool found = false;
      if (fives.size() >= 2) {
        // Each five point is offered as a separate ending; a refused one is popped before the next
        // is tried.
        for (const Pt f : fives) {
          line.push_back(f);
          found = accept(line);
          if (found) break;
          line.pop_back();
        }
      } else if (fours > 1 && !Completes(b_, fives[0], kWhite)) {
        line.push_back(fives[0]);
        b_.Set(fives[0], kWhite);
        found = LineFrom(fours - 1, line, accept);
        b_.Set(fives[0], kEmpty);
        if (!found) line.pop_back();
      }
      // The stone comes off before the return below, so the board is restored on success too.
      b_.Set(m, kEmpty);
      if (found) return true;
      line.pop_back();
    }
  return false;
}

bool FoursSolver::FindLine(int maxFours, const std::function<bool(const std::vector<Pt>&)>& accept,
                           std::vector<Pt>* line) {
  // The search fills a list of its own, so the caller's line is untouched when nothing is found.
  std::vector<Pt> work;
  if (!LineFrom(maxFours, work, accept)) return false;
  if (line) *line = std::move(work);
  return true;
}

}  // namespace gomoku::stagegen
