#include "engine/pvs_search.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "engine/sort_by_key.h"

namespace gomoku {

namespace {

// --- Weights ------------------------------------------------------------------
// By point code (FMP_*): what a stone of the side on an empty point would
// make. The side to move plays its threats first, so they weigh more than
// the opponent's; most of all a point where it makes a three that joins
// another line (3p) or a double three (33): with the move, that is one stone
// from a four-three or a win by threes (the fit of played games weighs them
// higher still). Between these and the old 26 and 70, 45 and 150 traded
// one opening set for the other against Wine: +1.8 +- 1.5 points over 1,000
// games from near openings, -2.3 +- 2.2 over 350 from random ones; 90 and
// 300 lost 10 points. Black's forbidden shapes weigh nothing under the rule.
// The balance of the two tables is a sharp optimum: with the search playing
// White, Black's shapes weighing 150 %, 70 % or 40 % of these cost White
// 16, 19 and 24 points of its score against Wine (50 to 70 games each,
// +- 7).
// clang-format off
//                               -  1  2 d3  pp   3  3p   33  d4 d4p  -   43  433   44    4    5  L  F
constexpr int kOwnValue[18]   = {0, 1, 4, 5, 12, 18, 60, 200, 20, 30, 0, 150, 160, 160, 200, 600, 0, 0};
constexpr int kTheirValue[18] = {0, 1, 2, 3,  6,  9, 13,  35, 10, 15, 0,  75,  80,  80, 100, 300, 0, 0};
// Move scores: what a stone makes for the side, and what it takes from the
// opponent (the opponent's code on the same point).
constexpr int kMakes[18]      = {0, 1, 4, 5, 10, 16, 22,  80, 18, 26, 0, 400, 420, 420, 500, 20000, 0, 0};
constexpr int kStops[18]      = {0, 1, 3, 4,  8, 12, 17,  60, 14, 20, 0, 300, 320, 320, 380, 10000, 0, 0};
// clang-format on

// Black's shapes that the rule may forbid.
constexpr bool MayBeForbidden(int code) {
  return code == FMP_33 || code == FMP_433 || code == FMP_44 || code == FMP_L || code == FMP_F;
}

int CodeValue(const int* table, int code, bool forbiddenShape) {
  return forbiddenShape && MayBeForbidden(code) ? 0 : table[code];
}

// Moves scoring below this make or stop nothing beyond a two: late ones at
// the root are searched a ply shallower first.
constexpr int kQuietScore = 16;

// The table keys' change below a pass (any two fixed odd constants).
constexpr uint32_t kPassIndexKey = 0x9E3779B9u, kPassCheckKey = 0x85EBCA6Bu;

int ToTable(int v, int ply) {
  if (PvsSearch::IsWin(v)) return v + ply;
  if (PvsSearch::IsLoss(v)) return v - ply;
  return v;
}

int FromTable(int v, int ply) {
  if (PvsSearch::IsWin(v)) return v - ply;
  if (PvsSearch::IsLoss(v)) return v + ply;
  return v;
}

}  // namespace

PvsSearch::PvsSearch(GameInfo& g) : g_(g), table_(new Entry[kTableEntries]()) {
  std::memset(killers_, 0xFF, sizeof killers_);
}

void PvsSearch::ClearTable() {
  std::fill_n(table_.get(), kTableEntries, Entry{});
  std::memset(history_, 0, sizeof history_);
  std::memset(killers_, 0xFF, sizeof killers_);
}

// ---------------------------------------------------------------------------
// Search

int PvsSearch::Search(const POSFORMAT& record) {
  // 1. Set-up and the record. An empty board: the centre.
  stopped_ = false;
  nodes_ = 0;
  seldepth_ = 0;
  completedDepth_ = completedValue_ = 0;
  g_.m_bBudgetSpent = false;
  if (g_.Exiting()) return PASS;
  struct MarkFourBlocks {
    GameInfo& g;
    explicit MarkFourBlocks(GameInfo& engine) : g(engine) { g.m_bMarkFourBlocks = true; }
    ~MarkFourBlocks() { g.m_bMarkFourBlocks = false; }
  } markFourBlocks(g_);
  if (!g_.Initialized()) g_.XlInitialize();
  if (!g_.Initialized()) return PASS;
  if (record.num == 0) return MAKEPOS(7, 7);
  if (record.num >= kBoardPoints || !g_.XlLoadPosFormat(record)) return PASS;
  const int side = getSIDE(record.num), opp = OPP(side);
  rootSide_ = side;
  ++generation_;
  std::memset(killers_, 0xFF, sizeof killers_);
  for (auto& h : history_)
    for (uint32_t& v : h) v >>= 2;

  // 2. Fives: make one's own, else block the opponent's.
  if (g_.HasWinningPoint(side)) return g_.FivePoint(side);
  if (g_.HasWinningPoint(opp)) {
    const int q = g_.FivePoint(opp);
    if (Legal(side, q)) return q;
  }

  // 3. A win by fours: its first move.
  g_.SetVc4Limit(kRootVc4Nodes);
  g_._vc4_p = PASS;
  if (IsProvenWin(g_.QVC4(side, nullptr)) && PosInBoard(g_.Vc4Point()) &&
      g_.Cell(g_.Vc4Point()) == EmptyPoint)
    return g_.Vc4Point();
  if (Halted()) return PASS;

  // 4. The root moves: the defences when the opponent would win by fours,
  // else every candidate; the caller may name the only ones to search.
  DefTable def;
  std::memset(def, 0, sizeof def);
  g_.SetVc4Limit(kRootVc4Nodes);
  const bool threatened = IsProvenWin(g_.QVC4(opp, &def));
  rootThreatened_ = threatened;
  if (Halted()) return PASS;
  rootCount_ = Candidates(side, threatened ? &def : nullptr, root_);
  if (threatened) {
    // The marked defences and those the table missed; none at all: every
    // candidate, the game being lost against best play.
    ScoredMove missed[kBoardPoints];
    const int k = MissedDefences(side, root_, rootCount_, missed);
    if (Halted()) return PASS;
    for (int i = 0; i < k; ++i) root_[rootCount_++] = missed[i];
    if (rootCount_ == 0) rootCount_ = Candidates(side, nullptr, root_);
  }
  if (!g_.m_rootMoves.empty()) {
    uint8_t named[kBoardPoints];
    int n = 0;
    for (int i = 0; i < rootCount_; ++i) named[n++] = root_[i].p;
    n = g_.KeepRootMoves(named, n);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
      if (!Legal(side, named[i])) continue;
      int score = 0;
      for (int j = 0; j < rootCount_; ++j)
        if (root_[j].p == named[i]) score = root_[j].score;
      root_[kept++] = ScoredMove{named[i], score};
    }
    if (kept > 0) rootCount_ = kept;
  }
  if (record.num == 1) {
    // A first stone is answered next to it: a reply farther off leaves
    // Black a free move, which the static value, weighed on positions of
    // several stones, does not see on a board of one.
    const int x = POSX(record.pos[0]), y = POSY(record.pos[0]);
    int kept = 0;
    for (int i = 0; i < rootCount_; ++i) {
      const int p = root_[i].p;
      if (std::abs(POSX(p) - x) <= 1 && std::abs(POSY(p) - y) <= 1) root_[kept++] = root_[i];
    }
    if (kept > 0) rootCount_ = kept;
  }
  if (rootCount_ == 0) return PASS;
  std::stable_sort(root_, root_ + rootCount_,
                   [](const ScoredMove& a, const ScoredMove& b) { return a.score > b.score; });
  g_.m_best_ary.store(root_[0].p, std::memory_order_relaxed);
  if (rootCount_ == 1) return root_[0].p;

  // 5. Iterative deepening on the clock: no iteration starts after the soft
  // deadline; the hard one stops the running iteration.
  const auto started = g_.Now();
  int best = root_[0].p;
  const int lastDepth = g_.m_nDepthCap > 0 ? std::min(g_.m_nDepthCap, kMaxDepth) : kMaxDepth;
  for (int depth = 1; depth <= lastDepth; ++depth) {
    if (depth > 1 && g_.Now() >= g_.m_softDeadline) break;
    const int v = Root(depth);
    if (Halted()) {
      // The running iteration searches the last best move first: a move
      // that beat it was searched in full, so it is the better one (playing
      // the completed iteration's move instead lost 5.2 +- 2.1 points over
      // 300 paired games against Wine at a second a move).
      if (root_[0].p != best && PosInBoard(root_[0].p)) best = root_[0].p;
      break;
    }
    best = root_[0].p;
    completedDepth_ = depth;
    completedValue_ = v;
    g_.m_nCompletedBest.store(static_cast<uint8_t>(best), std::memory_order_relaxed);
    if (g_.m_fnOnIteration) {
      IterationReport report;
      report.depth = depth;
      report.reach = seldepth_;
      report.value = v;
      report.nodes = nodes_;
      report.vc4Nodes = g_.Vc4Nodes();
      report.seconds = std::chrono::duration<double>(g_.Now() - started).count();
      report.pv.assign(pv_[0], pv_[0] + pvLength_[0]);
      if (report.pv.empty() || report.pv[0] != best) report.pv.assign(1, best);
      g_.m_fnOnIteration(report);
    }
    if (IsWin(v) || IsLoss(v)) break;
  }

  // 6. The move.
  return best;
}

// ---------------------------------------------------------------------------
// Root

int PvsSearch::Root(int depth) {
  const int side = rootSide_, opp = OPP(side);
  int alpha = -kWin - 1;
  const int beta = kWin + 1;
  seldepth_ = 0;
  pvLength_[0] = 0;
  for (int i = 0; i < rootCount_; ++i) {
    const int m = root_[i].p;
    g_.XlPutStone(m, side);
    int v;
    if (i == 0) {
      v = -Node(opp, depth - 1, -beta, -alpha, 1, rootThreatened_);
    } else {
      const bool quiet = root_[i].score < kQuietScore && i >= 4 && depth >= 3;
      v = -Node(opp, depth - 1 - (quiet ? 1 : 0), -alpha - 1, -alpha, 1, rootThreatened_);
      if (!Halted() && v > alpha && quiet)
        v = -Node(opp, depth - 1, -alpha - 1, -alpha, 1, rootThreatened_);
      if (!Halted() && v > alpha) v = -Node(opp, depth - 1, -beta, -alpha, 1, rootThreatened_);
    }
    g_.XlRemoveStone();
    if (Halted()) break;
    if (v > alpha) {
      alpha = v;
      NotePv(0, m);
      // The new best goes first at once (a stop keeps it, and the next
      // iteration searches it first); the others keep their order.
      const ScoredMove moved = root_[i];
      for (int j = i; j > 0; --j) root_[j] = root_[j - 1];
      root_[0] = moved;
      g_.m_best_ary.store(static_cast<uint8_t>(m), std::memory_order_relaxed);
    }
  }
  return alpha;
}

// ---------------------------------------------------------------------------
// Node

int PvsSearch::Node(int side, int depth, int alpha, int beta, int ply, bool mayWinByFours) {
  const int opp = OPP(side);
  // 1. Stopping and counting.
  if (Halted()) return 0;
  if ((++nodes_ & (GameInfo::kClockCheckNodes - 1)) == 0) PollClock();
  if (ply > seldepth_) seldepth_ = ply;
  pvLength_[ply] = 0;

  // 2. Fives: the side makes one; or it must block the opponent's, which
  // costs no depth.
  if (g_.HasWinningPoint(side)) return kWin - (ply + 1);
  if (g_.HasWinningPoint(opp)) {
    const int q = g_.FivePoint(opp);
    if (!Legal(side, q)) return -(kWin - (ply + 2));
    if (ply >= kMaxPly) return Evaluate(side);
    g_.XlPutStone(q, side);
    const int v = -Node(opp, depth, -beta, -alpha, ply + 1, true);
    g_.XlRemoveStone();
    if (!Halted() && v > alpha) NotePv(ply, q);
    return v;
  }
  if (ply >= kMaxPly) return Evaluate(side);

  // 3. A stored value.
  int stored = 0;
  uint8_t tableMove = PASS;
  if (Probe(depth, ply, alpha, beta, &stored, &tableMove)) return stored;

  // 4. The side wins by fours. Only when it could before the opponent's
  // last move: a stone of the opponent takes points away and may give it
  // fours to answer with, but never makes the side a win by fours.
  g_.SetVc4Limit(kNodeVc4Nodes);
  if (mayWinByFours && IsProvenWin(g_.QVC4(side, nullptr))) {
    const int v = kWin - (ply + 20);
    if (!Halted()) Store(depth, ply, v, kExact, g_.Vc4Point());
    return v;
  }
  if (Halted()) return 0;

  // 5. The opponent would win by fours if the side passed: only defences.
  // (Asking the threat-space search here as well, at the first plies with a
  // few hundred nodes a question, cost a ply and found almost no win: the
  // root asks it once a move.)
  DefTable def;
  std::memset(def, 0, sizeof def);
  g_.SetVc4Limit(kNodeVc4Nodes);
  const bool threatened = IsProvenWin(g_.QVC4(opp, &def));
  if (Halted()) return 0;

  // 6. Leaves: the static value, unless the side must still defend.
  if (depth <= 0 && (!threatened || depth <= -kDefencePlies)) return Evaluate(side);

  // 7. A pass, on a null window, when the side is not threatened and its
  // static value already beats beta: if the opponent's reply, searched
  // shallower, still leaves it at beta or above, the node is cut. Not below
  // another pass, and not near proven values (a win after a pass is one,
  // but not at the distance it would report).
  if (!threatened && beta - alpha == 1 && depth >= kNullDepth && !belowPass_ && !IsWin(beta) &&
      !IsLoss(beta) && Evaluate(side) >= beta) {
    belowPass_ = true;
    const int v = -Node(opp, depth - 1 - kNullReduction, -beta, -beta + 1, ply + 1, false);
    belowPass_ = false;
    if (Halted()) return 0;
    if (v >= beta) return IsWin(v) ? beta : v;
  }

  // 8. The moves, best first; a quiet node searches only the best few, and
  // so does a threatened one past the nominal depth (step 10 searches the
  // rest when those few lose).
  ScoredMove moves[kBoardPoints];
  int n = Candidates(side, threatened ? &def : nullptr, moves);
  Order(moves, n, side, ply, tableMove);
  if (!threatened)
    n = std::min(n, Width(depth));
  else if (depth <= 0)
    n = std::min(n, kDefenceWidth);

  // 9. The loop: the first move with the full window, the rest with a null
  // window and again when they beat alpha. (Reducing late quiet moves a ply
  // lost strength: the best few are searched in full.) True on a cut-off.
  const int alphaIn = alpha;
  int best = -kWin - 1;
  int bestMove = PASS;  // the first move searched beats best at once
  int searched = 0;
  auto loop = [&](const ScoredMove* list, int count) {
    for (int i = 0; i < count; ++i) {
      const int m = list[i].p;
      g_.XlPutStone(m, side);
      int v;
      if (searched++ == 0) {
        v = -Node(opp, depth - 1, -beta, -alpha, ply + 1, threatened);
      } else {
        v = -Node(opp, depth - 1, -alpha - 1, -alpha, ply + 1, threatened);
        if (!Halted() && v > alpha && v < beta)
          v = -Node(opp, depth - 1, -beta, -alpha, ply + 1, threatened);
      }
      g_.XlRemoveStone();
      if (Halted()) return true;
      if (v <= best) continue;
      best = v;
      bestMove = m;
      if (v <= alpha) continue;
      alpha = v;
      NotePv(ply, m);
      if (v < beta) continue;
      if (killers_[ply][0] != m) {
        killers_[ply][1] = killers_[ply][0];
        killers_[ply][0] = static_cast<uint8_t>(m);
      }
      history_[side][m] += static_cast<uint32_t>(std::max(depth, 1) * std::max(depth, 1));
      return true;
    }
    return false;
  };
  if (loop(moves, n) && Halted()) return 0;

  // 10. A threatened side that lost with every defence it searched tries the
  // others that stop the win (past the width, or missed by the table) before
  // the loss counts as proven.
  if (threatened && best < beta && (searched == 0 || IsLoss(best))) {
    ScoredMove missed[kBoardPoints];
    const int k = MissedDefences(side, moves, n, missed);
    if (Halted()) return 0;
    Order(missed, k, side, ply, tableMove);
    if (loop(missed, k) && Halted()) return 0;
  }
  if (searched == 0) return threatened ? -(kWin - (ply + 20)) : Evaluate(side);
  const int flag = best >= beta ? kLower : best > alphaIn ? kExact : kUpper;
  Store(depth, ply, best, flag, bestMove);
  return best;
}

// ---------------------------------------------------------------------------
// Values and moves

int PvsSearch::Evaluate(int side) const {
  const int opp = OPP(side);
  const bool rule = g_.IsForbid();
  int s = 0;
  for (int code = FMP_1; code <= FMP_F; ++code) {
    s += g_.CodeCount(side, code) * CodeValue(kOwnValue, code, rule && side == Black);
    s -= g_.CodeCount(opp, code) * CodeValue(kTheirValue, code, rule && opp == Black);
  }
  return std::clamp(s, -kWinBound + 1, kWinBound - 1);
}

int PvsSearch::Candidates(int side, const DefTable* def, ScoredMove* out) {
  const int opp = OPP(side);
  const bool rule = g_.IsForbid();
  int n = 0;
  int weak = 0;  // points where neither side makes more than a one
  for (int p = 0; p < 240; ++p) {
    if (!PosInBoard(p) || g_.Cell(p) != EmptyPoint) continue;
    const int c = g_.PointCode(side, p), o = g_.PointCode(opp, p);
    if (def) {
      if (!(*def)[side][p] && c < FMP_d4) continue;
    } else if (c < FMP_1 && o < FMP_1) {
      continue;
    }
    if (side == Black && rule && g_.XlIsF(p)) continue;
    const int score =
        CodeValue(kMakes, c, rule && side == Black) + CodeValue(kStops, o, rule && opp == Black);
    out[n++] = ScoredMove{static_cast<uint8_t>(p), score};
    if (c < FMP_2 && o < FMP_2) ++weak;
  }
  // Points that make or stop no two are kept only when nothing else is.
  if (!def && weak < n) {
    int kept = 0;
    for (int i = 0; i < n; ++i) {
      const int c = g_.PointCode(side, out[i].p), o = g_.PointCode(opp, out[i].p);
      if (c >= FMP_2 || o >= FMP_2) out[kept++] = out[i];
    }
    n = kept;
  }
  return n;
}

int PvsSearch::MissedDefences(int side, const ScoredMove* searched, int n, ScoredMove* out) {
  const int opp = OPP(side);
  ScoredMove all[kBoardPoints];
  const int count = Candidates(side, nullptr, all);
  int k = 0;
  for (int i = 0; i < count && !Halted(); ++i) {
    const int p = all[i].p;
    bool seen = false;
    for (int j = 0; j < n && !seen; ++j) seen = searched[j].p == p;
    if (seen) continue;
    g_.XlPutStone(p, side);
    g_.SetVc4Limit(kNodeVc4Nodes);
    const bool stops = g_.HasWinningPoint(side) || !IsProvenWin(g_.QVC4(opp, nullptr));
    g_.XlRemoveStone();
    if (stops) out[k++] = all[i];
  }
  return k;
}

void PvsSearch::Order(ScoredMove* moves, int n, int side, int ply, uint8_t tableMove) const {
  auto key = [&](const ScoredMove& m) {
    int64_t k = int64_t{m.score} * 64;
    if (m.p == tableMove) k += int64_t{1} << 40;
    if (m.p == killers_[ply][0])
      k += 40;
    else if (m.p == killers_[ply][1])
      k += 24;
    k += std::min<uint32_t>(history_[side][m.p] >> 4, 16);
    return k;
  };
  int64_t keys[kBoardPoints];
  for (int i = 0; i < n; ++i) keys[i] = key(moves[i]);
  SortByKey(moves, keys, n);
}

// Wider lists than 20/14/10 did a little better at a second a move than the
// deeper search of narrower ones, up to a point. Against Wine from near
// openings: 20/14/10 74 % of 300 games, 24/18/12 to 36/28/18 78 % of 900,
// 48/36/24 73 % of 100; from random openings 36/28/18 was level (65.3 %
// of 300 against 67 %). The gain is within the noise of such runs. Not
// cutting the reply right after the root move to the width (up to 48 or 80)
// lost 7 points over 150 games (+- 3).
int PvsSearch::Width(int depth) { return depth >= 6 ? 36 : depth >= 3 ? 28 : 18; }

bool PvsSearch::Legal(int side, int p) {
  return PosInBoard(p) && g_.Cell(p) == EmptyPoint && !(side == Black && g_.XlIsF(p));
}

// ---------------------------------------------------------------------------
// Stopping and the principal variation

void PvsSearch::PollClock() {
  if (g_.Now() >= g_.Deadline()) stopped_ = true;
}

void PvsSearch::NotePv(int ply, int move) {
  uint8_t* line = pv_[ply];
  line[0] = static_cast<uint8_t>(move);
  int n = 1;
  for (int i = 0; i < pvLength_[ply + 1] && n < kMaxPly + 1; ++i) line[n++] = pv_[ply + 1][i];
  pvLength_[ply] = static_cast<uint8_t>(n);
}

// ---------------------------------------------------------------------------
// Table

uint32_t PvsSearch::IndexKey() const {
  return g_.TableIndexKey() ^ (belowPass_ ? kPassIndexKey : 0u);
}

uint32_t PvsSearch::CheckKey() const {
  return g_.TableCheckKey() ^ (belowPass_ ? kPassCheckKey : 0u);
}

bool PvsSearch::Probe(int depth, int ply, int alpha, int beta, int* value, uint8_t* move) const {
  const Entry& e = table_[IndexKey() & (kTableEntries - 1)];
  if (e.flag == kEmpty || e.check != CheckKey()) return false;
  *move = e.move;
  if (e.depth < depth) return false;
  const int v = FromTable(e.value, ply);
  if (e.flag == kExact || (e.flag == kLower && v >= beta) || (e.flag == kUpper && v <= alpha)) {
    *value = v;
    return true;
  }
  return false;
}

void PvsSearch::Store(int depth, int ply, int value, int flag, int move) {
  Entry& e = table_[IndexKey() & (kTableEntries - 1)];
  const uint32_t check = CheckKey();
  const int clamped = std::clamp(depth, -100, 100);
  if (e.flag != kEmpty && e.generation == generation_ && e.depth > clamped && e.check != check)
    return;
  e.check = check;
  e.value = static_cast<int16_t>(ToTable(value, ply));
  e.depth = static_cast<int8_t>(clamped);
  e.flag = static_cast<uint8_t>(flag);
  e.move = PosInBoard(move) ? static_cast<uint8_t>(move) : PASS;
  e.generation = generation_;
}

}  // namespace gomoku
