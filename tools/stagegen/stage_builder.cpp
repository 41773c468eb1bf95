/*
 * Builds positions whose shortest win by fours has a chosen length, then grades them. Build lays a
 * random opening, plants a three, puts fours in front of the win until the length is reached,
 * tries to centre the result and passes it to Grade. The board and its line travel as a pair;
 * after the opening, a step works on copies and writes the pair back only once Accept passes it.
 * All random choices draw on the builder's one generator, so changing the order of draws changes
 * the stages a seed gives.
 */
#include "tools/stagegen/stage_builder.h"

#include <algorithm>
#include <cstdlib>

#include "tools/stagegen/stage_check.h"

namespace gomoku::stagegen {

namespace {

constexpr Pt kCorner{14, 0};  // a stage file cannot hold this cell

Pt Add(Pt p, Pt s, int k) { return {p.x + k * s.x, p.y + k * s.y}; }

bool Contains(const std::vector<Pt>& v, Pt p) {
  return std::find(v.begin(), v.end(), p) != v.end();
}

int Distance(Pt a, Pt b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Some five cells of a line hold three stones of colour and none of the other.
bool HasThree(const Plain& b, int colour) {
  const int other = colour == kBlack ? kWhite : kBlack;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      for (const Pt s : kSteps) {
        int own = 0;
        bool open = true;
        for (int i = 0; i < 5 && open; ++i) {
          const int c = b.At(Add({x, y}, s, i));
          // A negative value is a cell off the board, so a window that runs over the edge counts
          // as blocked.
          if (c < 0 || c == other) open = false;
          own += c == colour;
        }
        if (open && own >= 3) return true;
      }
  return false;
}

int NearestStone(const Plain& b, Pt p) {
  int best = 99;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (b.At({x, y}) > 0) best = std::min(best, Distance(p, {x, y}));
  return best;
}

// The direction index of the line through a and b.
int DirectionOf(Pt a, Pt b) {
  const int dx = b.x - a.x, dy = b.y - a.y;
  for (int d = 0; d < 4; ++d) {
    const Pt s = kSteps[d];
    for (int k = -4; k <= 4; ++k)
      if (k != 0 && s.x * k == dx && s.y * k == dy) return d;
  }
  return -1;
}

// Every point the line uses, and the five points its last four leaves.
std::vector<Pt> Reserved(const Plain& board, const std::vector<Pt>& line) {
  std::vector<Pt> out = line;
  Plain b = board;
  for (size_t i = 0; i + 1 < line.size(); i += 2) {
    b.Set(line[i], kBlack);
    // The last pair's second point is Black's five, not a block. Leaving it empty lets FivePoints
    // find both ends of the open four.
    if (i + 2 < line.size()) b.Set(line[i + 1], kWhite);
  }
  for (Pt f : FivePoints(b, kBlack))
    if (!Contains(out, f)) out.push_back(f);
  return out;
}

}  // namespace

Stage Grade(const Plain& board, const std::vector<Pt>& line, int maxFours) {
  Stage s;
  s.board = board;
  s.line = line;
  FoursSolver solver(board, UINT64_MAX);
  s.length = solver.Shortest(maxFours).value_or(0);
  // What proving the length costs: no win in one four fewer, a win in length.
  FoursSolver proof(board, UINT64_MAX);
  // The second solver has its own count, free of what Shortest spent. At length 1 there is no
  // shorter win to rule out.
  if (s.length > 1) proof.Wins(s.length - 1);
  proof.Wins(s.length);
  s.proofNodes = proof.Nodes();
  // The limit is two fours above the shortest win, 6 for a length of 4, so a four that wins a
  // little more slowly is not counted as tempting.
  for (Pt m : solver.RootFours())
    if (!FoursSolver(board, UINT64_MAX).StartsWin(m, s.length + 2)) ++s.tempting;
  return s;
}

bool StageBuilder::Base(Plain* board) {
  *board = Plain{};
  // An even number, 6 to 14, gives both colours the same count and leaves Black to move.
  const int moves = 2 * Roll(3, 7);
  Pt first{7 + Roll(-1, 1), 7 + Roll(-1, 1)};
  board->Set(first, kBlack);
  for (int n = 1; n < moves; ++n) {
    const int colour = n % 2 == 0 ? kBlack : kWhite;
    bool placed = false;
    for (int attempt = 0; attempt < 200 && !placed; ++attempt) {
      const Pt p{Roll(3, 11), Roll(3, 11)};
      if (!board->Empty(p) || p == kCorner) continue;
      const int near = NearestStone(*board, p);
      // A cell touching a stone passes; one two cells away passes one time in three, which keeps
      // the stones close together.
      if (near > 2 || (near == 2 && Roll(0, 2) != 0)) continue;
      board->Set(p, colour);
      if (HasThree(*board, kBlack) || HasThree(*board, kWhite)) {
        board->Set(p, kEmpty);
        continue;
      }
      placed = true;
    }
    if (!placed) return false;
  }
  return true;
}

// Puts count White stones straight on the board, off the reserved points and without giving White
// three in five open cells. On failure the stones already placed stay, so callers pass a copy they
// can drop.
bool StageBuilder::AddFillers(Plain* board, const std::vector<Pt>& near,
                              const std::vector<Pt>& reserved, int count) {
  for (int n = 0; n < count; ++n) {
    std::vector<Pt> spots;
    for (Pt c : near)
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const Pt p{c.x + dx, c.y + dy};
          if (!board->Empty(p) || p == kCorner || Contains(reserved, p) || Contains(spots, p))
            continue;
          spots.push_back(p);
          // Cells beside the new stones, as a defender would play, count twice.
          if (Distance(p, c) == 1) spots.push_back(p);
        }
    std::shuffle(spots.begin(), spots.end(), rng_);
    bool placed = false;
    for (Pt p : spots) {
      board->Set(p, kWhite);
      if (!HasThree(*board, kWhite)) {
        placed = true;
        break;
      }
      board->Set(p, kEmpty);
    }
    if (!placed) return false;
  }
  return true;
}

bool StageBuilder::SeedOpenFour(Plain* board, std::vector<Pt>* line) {
  for (int attempt = 0; attempt < 300; ++attempt) {
    const int d = Roll(0, 3);
    const Pt s = kSteps[d];
    const Pt e0{Roll(1, 13), Roll(1, 13)};
    // e0, four cells, e5: all empty; the cells beyond them not Black.
    bool ok = true;
    for (int i = 0; i < 6 && ok; ++i) {
      const Pt p = Add(e0, s, i);
      ok = board->Empty(p) && !(p == kCorner);
    }
    if (!ok) continue;
    // A Black stone beyond an end would turn the five there into six in a row, which is no exact
    // five.
    if (board->At(Add(e0, s, -1)) == kBlack || board->At(Add(e0, s, 6)) == kBlack) continue;
    if (NearestStone(*board, Add(e0, s, 2)) > 2) continue;
    // The gap is the cell the open four fills: with 2, stones stand at 1, 3 and 4, and playing 2
    // leaves five points at e0 and e5.
    const int gap = Roll(1, 4);
    std::vector<Pt> stones;
    for (int i = 1; i <= 4; ++i)
      if (i != gap) stones.push_back(Add(e0, s, i));
    Plain b = *board;
    for (Pt p : stones) b.Set(p, kBlack);
    const std::vector<Pt> reserved = {e0, Add(e0, s, gap), Add(e0, s, 5)};
    if (!AddFillers(&b, stones, reserved, 3)) continue;
    std::vector<Pt> l = {Add(e0, s, gap), Roll(0, 1) ? e0 : Add(e0, s, 5)};
    if (!Accept(b, l, 1, 1000)) continue;
    *board = b;
    *line = l;
    return true;
  }
  return false;
}

// Passes a pair only when the rules hold, there is no win in length - 1 fours and there is one in
// length. One solver, with one budget, does both searches. A search that ran out proves nothing,
// so its "no win" is turned down too.
bool StageBuilder::Accept(const Plain& board, const std::vector<Pt>& line, int length,
                          uint64_t budget) {
  if (!CheckStage(engine_, board, line).empty()) return false;
  FoursSolver solver(board, budget);
  if (length > 1 && solver.Wins(length - 1)) return false;
  if (solver.Exhausted()) return false;
  if (!solver.Wins(length) || solver.Exhausted()) return false;
  return true;
}

bool StageBuilder::Lengthen(Plain* board, std::vector<Pt>* line, int length, uint64_t nodeBudget) {
  // With a single four in the line the second point is the five, otherwise White's block; either
  // way it lies on the first four's line.
  const Pt m1 = (*line)[0], five = (*line)[1];
  const int d1 = DirectionOf(m1, five);
  if (d1 < 0) return false;
  const std::vector<Pt> reserved = Reserved(*board, *line);
  // The Black stones the first four stands on.
  std::vector<Pt> needed;
  for (int k = -4; k <= 4; ++k) {
    const Pt p = Add(m1, kSteps[d1], k);
    if (board->At(p) == kBlack) needed.push_back(p);
  }
  // Every new four: the lifted stone s, a line through it, the window's
  // place and White's block. The ones nearer the centre are tried first.
  struct Candidate {
    Pt s, w;
    std::vector<Pt> cells;  // the window but s
    int order;
  };
  std::vector<Candidate> candidates;
  for (Pt s : needed)
    for (int d = 0; d < 4; ++d) {
      if (d == d1) continue;
      for (int start = -4; start <= 0; ++start) {
        std::vector<Pt> cells;
        bool ok = true;
        int spread = 0;
        for (int i = start; i < start + 5 && ok; ++i) {
          const Pt p = Add(s, kSteps[d], i);
          // A stone on a point the present win uses would break that win, so a window holding such
          // a point is left out.
          ok = board->At(p) >= 0 && board->At(p) != kWhite && !(p == kCorner) &&
               (p == s || !Contains(reserved, p));
          spread = std::max(spread, Distance(p, {7, 7}));
          if (!(p == s)) cells.push_back(p);
        }
        if (!ok) continue;
        // Each empty cell of the window can be White's block. The roll blurs the order: spread 4
        // scores 8 to 14 and spread 6 scores 12 to 18, so the farther one sometimes goes first.
        for (Pt w : cells)
          if (board->Empty(w)) candidates.push_back({s, w, cells, 2 * spread + Roll(0, 6)});
      }
    }
  std::shuffle(candidates.begin(), candidates.end(), rng_);
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
  if (candidates.size() > 60) candidates.resize(60);
  for (const Candidate& c : candidates) {
    Plain b = *board;
    b.Set(c.s, kEmpty);
    std::vector<Pt> supports;
    for (Pt p : c.cells)
      if (!(p == c.w) && b.Empty(p)) supports.push_back(p);
    // Black loses s and gains the supports, while White gains one fewer than the supports, so
    // counts stay equal: two supports mean one more stone each. With none, Black would end a stone
    // short.
    if (supports.empty()) continue;
    for (Pt p : supports) b.Set(p, kBlack);
    std::vector<Pt> keep = reserved;
    keep.push_back(c.s);
    keep.push_back(c.w);
    std::vector<Pt> near = supports;
    near.push_back(c.s);
    if (!AddFillers(&b, near, keep, static_cast<int>(supports.size()) - 1)) continue;
    // Playing s makes the new four, White answers at w, and s is back in place for the old first
    // four, so the old line follows unchanged.
    std::vector<Pt> l = {c.s, c.w};
    l.insert(l.end(), line->begin(), line->end());
    if (!Accept(b, l, length, nodeBudget)) continue;
    *board = b;
    *line = std::move(l);
    return true;
  }
  return false;
}

bool StageBuilder::Centre(Plain* board, std::vector<Pt>* line, int length, uint64_t budget) {
  int lo_x = kSize, hi_x = -1, lo_y = kSize, hi_y = -1;
  auto widen = [&](Pt p) {
    lo_x = std::min(lo_x, p.x), hi_x = std::max(hi_x, p.x);
    lo_y = std::min(lo_y, p.y), hi_y = std::max(hi_y, p.y);
  };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (board->At({x, y}) > 0) widen({x, y});
  for (Pt p : *line) widen(p);
  // Columns 2 to 8 give (14 - 8 - 2) / 2 = 2 and become 4 to 10. Division drops a half, so columns
  // 3 to 10 stay put.
  const int dx = (kSize - 1 - hi_x - lo_x) / 2, dy = (kSize - 1 - hi_y - lo_y) / 2;
  if (dx == 0 && dy == 0) return false;
  Plain b;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (board->At({x, y}) > 0) b.Set({x + dx, y + dy}, board->At({x, y}));
  std::vector<Pt> l = *line;
  for (Pt& p : l) p = {p.x + dx, p.y + dy};
  // The shift can open lines the edge had cut short, so the stage is proved again; on failure the
  // unshifted one stands.
  if (!Accept(b, l, length, budget)) return false;
  *board = b;
  *line = std::move(l);
  return true;
}

std::optional<Stage> StageBuilder::Build(int length, uint64_t nodeBudget) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    Plain board;
    std::vector<Pt> line;
    if (!Base(&board) || !SeedOpenFour(&board, &line)) continue;
    int reached = 1;
    while (reached < length && Lengthen(&board, &line, reached + 1, nodeBudget)) ++reached;
    // No step is undone: a position that cannot reach the length is dropped whole and a new one
    // started.
    if (reached < length) continue;
    // Away from the edges when the win survives the move.
    Centre(&board, &line, length, nodeBudget);
    return Grade(board, line, length + 1);
  }
  return std::nullopt;
}

}  // namespace gomoku::stagegen
