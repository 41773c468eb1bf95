// The alpha-beta search: the search AI's move for a record.
//
//   XlSearch ........ opening reply, immediate fives, four-threat win at the
//                     root, iterative deepening, a shallow iteration when the
//                     first one is abandoned
//   XlSearchRoot .... the root's move loop, publishing the best move so far
//   XlAlphaBeta ..... one node: table, fives, four-threat tests, extension
//                     limit, move loop
//   XlMoveGen ....... candidate moves in history order
//
// Values run from -INF (lost) to INF (won) for the side to move; only proven
// results reach either end. Every level returns at once when the time-out or
// stop flag is set, and nothing found after that is stored.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/engine_log.h"
#include "engine/game_info.h"

namespace gomoku {

namespace {

uint32_t HistoryBonus(int depth) { return 1u << std::clamp(depth, 0, 31); }

// A small xorshift generator: the opening reply's only randomness.
uint32_t NextRandom(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// The replies to a first stone at (x, y) at distance 1 and then 2: the
// diagonal neighbours, and the vertical and horizontal ones the position of
// the stone allows, all within 4..10.
int OpeningCandidates(int x, int y, uint8_t* out) {
  auto usable = [](int v) { return v >= 4 && v <= 10; };
  const bool midX = x > 3 && x<11, midY = y> 3 && y < 11;
  int n = 0;
  for (int k = 1; k <= 2; ++k) {
    const int xa = x - k, xb = x + k, ya = y - k, yb = y + k;
    if (usable(ya)) {
      if (usable(xa)) {
        out[n++] = static_cast<uint8_t>(MAKEPOS(xa, ya));
        if (midY) out[n++] = static_cast<uint8_t>(MAKEPOS(xa, y));
      }
      if (usable(xb)) {
        out[n++] = static_cast<uint8_t>(MAKEPOS(xb, ya));
        if (midY) out[n++] = static_cast<uint8_t>(MAKEPOS(xb, y));
      }
      if (midX) out[n++] = static_cast<uint8_t>(MAKEPOS(x, ya));
    }
    if (usable(yb)) {
      const bool sideways = ya <= 2 && midY;
      if (usable(xa)) {
        out[n++] = static_cast<uint8_t>(MAKEPOS(xa, yb));
        if (sideways) out[n++] = static_cast<uint8_t>(MAKEPOS(xa, y));
      }
      if (usable(xb)) {
        out[n++] = static_cast<uint8_t>(MAKEPOS(xb, yb));
        if (sideways) out[n++] = static_cast<uint8_t>(MAKEPOS(xb, y));
      }
      if (midX) out[n++] = static_cast<uint8_t>(MAKEPOS(x, yb));
    }
  }
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// Limits

void GameInfo::PrepareSearch(const SearchLimits& limits) {
  m_bIsForbid = limits.forbid;
  m_nAILevel = limits.level;
  m_nSearchNodeBudget = limits.nodes;
  m_nDepthCap = limits.depthCap;
  m_deadline = limits.deadline;
  m_bClockDeepening = limits.clockDeepening;
  m_softDeadline = limits.softDeadline;
  m_rootMoves = limits.rootMoves;
  m_fnOnIteration = limits.onIteration;
  ClearStopRequest();
  _time_out.store(0, std::memory_order_relaxed);
  m_best_ary.store(PASS, std::memory_order_relaxed);
  m_ai_best_move.store(PASS, std::memory_order_relaxed);
  m_nCompletedBest.store(PASS, std::memory_order_relaxed);
  m_nCompletedDepth = m_nCompletedValue = 0;
}

bool GameInfo::DeadlinePassed() {
  if (m_deadline == SearchLimits::Clock::time_point::max() || Now() < m_deadline) return false;
  _time_out.store(1, std::memory_order_relaxed);
  return true;
}

// ---------------------------------------------------------------------------
// XlSearch

int GameInfo::XlSearch(const POSFORMAT& record) {
  const int n = record.num;
  // 1. Set-up and the record.
  EngineLog("XlSearch is go.pos.num is " + std::to_string(n));
  m_best_ary.store(PASS, std::memory_order_relaxed);
  m_ai_best_move.store(PASS, std::memory_order_relaxed);
  m_nCompletedBest.store(PASS, std::memory_order_relaxed);
  m_nCompletedDepth = m_nCompletedValue = 0;
  if (Exiting() || DeadlinePassed()) return PASS;
  m_bBudgetSpent = false;
  if (!_initialized) XlInitialize();
  if (!_initialized) {
    EngineLog("Not enough memory.");
    return PASS;
  }
  if (!XlLoadPosFormat(record)) {
    EngineLog("!XlLoadPosFormat is false");
    return PASS;
  }
  const int side = getSIDE(n);
  const int opp = OPP(side);

  // 2. The reply to a first stone, read from the record.
  if (n == 1) {
    const int x = POSX(record.pos[0]), y = POSY(record.pos[0]);
    if (x < 3 || x > 11 || y < 3 || y > 11) return MAKEPOS(7, 7);
    uint8_t candidates[32];
    const int count = OpeningCandidates(x, y, candidates);
    if (count > 0) return candidates[NextRandom(m_nOpeningSeed) % count];
  }

  // 3. An empty record: the centre.
  if (n == 0) {
    EngineLog("XlSearch stop because pos.num==0");
    return MAKEPOS(7, 7);
  }

  // 4. A full board.
  if (n >= kBoardPoints) return PASS;

  // 5. Immediate fives: complete one's own, else block the opponent's.
  for (int who : {side, opp}) {
    for (int x = 0; x < BW; ++x)
      for (int y = 0; y < BW; ++y) {
        const int p = MAKEPOS(x, y);
        if (_layer1[p] == EmptyPoint && WinsAt(who, p)) return p;
      }
  }

  // 6. Limits.
  EngineLog("Searching... start");
  const int depthCap = m_nDepthCap > 0 ? m_nDepthCap : (m_nAILevel >= 4 ? MAX_DEPTH : 12);
  _start_num = _max_num = _num;
  _vc4_limit = MAX_VC4_NODE;

  // 7. A proven four-threat win.
  _vc4_p = PASS;
  if (IsProvenWin(QVC4(side, nullptr)) && PosInBoard(_vc4_p) && _layer1[_vc4_p] == EmptyPoint) {
    EngineLog("Searching... end");
    return _vc4_p;
  }
  if (Stopping()) return PASS;

  // 8. Iterative deepening: the levels from depth 8 (standard depth 4) on
  // their node budgets; a clock search from a shallow first iteration until
  // its soft deadline.
  const auto started = Now();
  _best_p = PASS;
  _std_depth = m_bClockDeepening ? kClockFirstStdDepth : 4;
  _root_depth = static_cast<int8_t>(2 * _std_depth);
  int d = _root_depth;
  // Four-threat nodes count too: a deep iteration can spend far more of them
  // than search nodes (about ten cost as much as one search node).
  const uint64_t vc4Budget = uint64_t{m_nSearchNodeBudget} * kVc4NodesPerSearchNode;
  const uint64_t overrun = std::min<uint64_t>(2ull * m_nSearchNodeBudget, kHardOverrunNodes);
  m_nHardNodes = m_bClockDeepening ? UINT64_MAX : m_nSearchNodeBudget + overrun;
  m_nHardVc4Nodes = m_bClockDeepening ? UINT64_MAX : vc4Budget + overrun * kVc4NodesPerSearchNode;
  auto withinBudget = [&] {
    if (m_bClockDeepening) return Now() < m_softDeadline;
    return _node < m_nSearchNodeBudget && _vc4_node < vc4Budget;
  };
  // Until an iteration has ended the hard limits are kFirstIterationOverrun
  // times wider: an abandoned first iteration leaves no completed move.
  const uint64_t hardNodes = m_nHardNodes, hardVc4 = m_nHardVc4Nodes;
  // A clock search always runs its first iteration (its deadline ends it).
  bool firstClockIteration = m_bClockDeepening;
  while ((firstClockIteration || withinBudget()) && d <= depthCap && _std_depth <= depthCap) {
    firstClockIteration = false;
    const bool first = !PosInBoard(m_nCompletedBest.load(std::memory_order_relaxed));
    const uint64_t widen = first && !m_bClockDeepening ? kFirstIterationOverrun : 1;
    m_nHardNodes = hardNodes == UINT64_MAX ? hardNodes : hardNodes * widen;
    m_nHardVc4Nodes = hardVc4 == UINT64_MAX ? hardVc4 : hardVc4 * widen;
    const int maxBefore = _max_num;
    const int v = XlSearchRoot(-INF, INF, d);
    // A clock search keeps a proven win of the running iteration: the win
    // is proven whatever the unsearched moves hold.
    if (Stopping()) {
      if (m_bClockDeepening && IsProvenWin(m_nRunningValue) && PosInBoard(m_nRunningBest))
        _best_p = m_nRunningBest;
      break;
    }
    if (PosInBoard(_best_p)) {
      m_nCompletedBest.store(_best_p, std::memory_order_relaxed);
      m_nCompletedDepth = d;
      m_nCompletedValue = v;
      if (m_bClockDeepening && m_fnOnIteration) {
        IterationReport report;
        report.depth = _std_depth;
        report.reach = d;
        report.value = v;
        report.nodes = _node;
        report.vc4Nodes = _vc4_node;
        report.seconds = std::chrono::duration<double>(Now() - started).count();
        report.pv.assign(m_pv[0], m_pv[0] + m_pvLength[0]);
        if (report.pv.empty() || report.pv[0] != _best_p) report.pv.assign(1, _best_p);
        m_fnOnIteration(report);
      }
    }
    if (_max_num <= maxBefore) {
      ++_std_depth;
      d = std::max<int>(_root_depth, EXT_DEPTH + _std_depth);
      if (d > _root_depth) _root_depth = static_cast<int8_t>(d);
    } else {
      d = _root_depth + 1;
      _root_depth = static_cast<int8_t>(d);
    }
    if (IsProvenWin(v)) break;
  }

  // 9. A level search whose first iteration was abandoned at the hard limits
  // has no completed move yet: one shallow iteration follows, on the hard
  // limits of a later iteration counted from the nodes spent so far. When it
  // is abandoned too, the first iteration's best root move so far stays.
  const bool noneCompleted = !PosInBoard(m_nCompletedBest.load(std::memory_order_relaxed));
  if (!m_bClockDeepening && noneCompleted && m_bBudgetSpent && !Exiting() &&
      _time_out.load(std::memory_order_relaxed) == 0) {
    const uint8_t partial = m_best_ary.load(std::memory_order_relaxed);
    m_bBudgetSpent = false;
    _std_depth = kShallowStdDepth;
    _root_depth = static_cast<int8_t>(2 * _std_depth);
    m_nHardNodes = _node + hardNodes;
    m_nHardVc4Nodes = _vc4_node + hardVc4;
    const int v = XlSearchRoot(-INF, INF, _root_depth);
    if (!Stopping() && PosInBoard(_best_p)) {
      m_nCompletedBest.store(_best_p, std::memory_order_relaxed);
      m_nCompletedDepth = _root_depth;
      m_nCompletedValue = v;
    } else {
      m_best_ary.store(partial, std::memory_order_relaxed);
      m_bBudgetSpent = true;
    }
  }

  // 10. The move. An iteration abandoned at the hard limits leaves the last
  // completed iteration's move (or the best root move found so far); so does
  // a clock search stopped at its deadline.
  EngineLog("Searching... end");
  const bool clockStopped = m_bClockDeepening && !PosInBoard(_best_p);
  const bool abandoned = m_bBudgetSpent && _time_out.load(std::memory_order_relaxed) == 0;
  if (!Exiting() && (clockStopped || abandoned)) {
    m_bBudgetSpent = false;
    const int completed = m_nCompletedBest.load(std::memory_order_relaxed);
    const int partial = m_best_ary.load(std::memory_order_relaxed);
    const int p = PosInBoard(completed) ? completed : partial;
    return PosInBoard(p) && _layer1[p] == EmptyPoint ? p : PASS;
  }
  m_bBudgetSpent = false;
  return _best_p;
}

// ---------------------------------------------------------------------------
// XlSearchRoot

int GameInfo::XlSearchRoot(int alpha, int beta, int depth) {
  // 1. Stopping; fresh bookkeeping.
  if (TimedOut()) return alpha;
  if (Exiting()) return 0;
  const int side = getSIDE(_num), opp = OPP(side);
  _best_p = PASS;
  m_ai_best_move.store(PASS, std::memory_order_relaxed);
  DefTable def;
  std::memset(def, 0, sizeof def);
  _vc4_limit = NOR_VC4_NODE;

  // 2. Does the opponent threaten a four-threat win?
  const int t = QVC4(opp, &def);
  const int mode = IsProvenWin(t) ? kMoveGenDefence : kMoveGenAll;

  // 3. Candidate moves (a clock search may name the only ones to search).
  uint8_t ml[kBoardPoints];
  int count = XlMoveGen(ml, side, mode, &def, true);
  if (count == 0) count = XlMoveGen(ml, side, mode, &def, false);
  if (!m_rootMoves.empty()) count = KeepRootMoves(ml, count);
  if (count == 0) return -INF;
  m_nRunningBest = PASS;
  m_nRunningValue = -INF;
  m_pvLength[0] = 0;
  // Until a move has been searched the first candidate is the best one known.
  if (!PosInBoard(m_best_ary.load(std::memory_order_relaxed)))
    m_best_ary.store(ml[0], std::memory_order_relaxed);

  // 4. The move loop.
  int best = 0;
  bool stopped = false;
  for (int i = 0; i < count; ++i) {
    const int m = ml[i];
    int v;
    if (!IsProvenWin(t) || def[side][m]) {
      XlPutStone(m, side);
      m_pvLength[1] = 0;
      v = -XlAlphaBeta(opp, -beta, -alpha, depth - 1);
      XlRemoveStone();
    } else {
      m_pvLength[1] = 0;
      v = XlBlockC4_p(m, side, alpha, beta, depth, &def);
    }
    if (Stopping()) {
      stopped = true;
      break;
    }
    m_best_ary.store(ml[best], std::memory_order_relaxed);
    if (v > m_nRunningValue) {
      m_nRunningValue = v;
      m_nRunningBest = static_cast<uint8_t>(m);
      if (m_bClockDeepening) NotePv(0, m);
    }
    if (v >= beta) {
      _best_p = static_cast<uint8_t>(m);
      XlAdjustHistoryOrder(m, side, HistoryBonus(depth));
      return beta;
    }
    if (v > alpha) {
      alpha = v;
      best = i;
      m_best_ary.store(ml[best], std::memory_order_relaxed);
    }
  }

  // 5. The result.
  if (!stopped) {
    XlAdjustHistoryOrder(ml[best], side, HistoryBonus(depth));
    _best_p = ml[best];
  } else {
    m_ai_best_move.store(ml[best], std::memory_order_relaxed);
  }
  return alpha;
}

// ---------------------------------------------------------------------------
// XlAlphaBeta

int GameInfo::XlAlphaBeta(int side, int alpha, int beta, int depth) {
  const int opp = OPP(side);
  // 1. Stopping; counting.
  if (TimedOut()) return alpha;
  if (Exiting()) return 0;
  ++_node;
  if (_node % kClockCheckNodes == 0 && DeadlinePassed()) return alpha;
  if (_num > _max_num) _max_num = _num;
  if (_node > m_nHardNodes || _vc4_node > m_nHardVc4Nodes) {
    m_bBudgetSpent = true;
    return alpha;
  }

  const int ply = std::min(_num - _start_num, kBoardPoints - 1);
  m_pvLength[ply] = 0;

  // 2. A stored result.
  const int stored = XlReadHashTT(alpha, beta, depth);
  if (stored != UNV) return stored;

  // 3. Side wins at once.
  if (HasWinningPoint(side)) return INF;

  uint8_t ml[kBoardPoints];
  int count = 0;
  int remaining = depth;
  int t = -INF;
  DefTable def;

  if (HasWinningPoint(opp)) {
    // 4. The opponent wins at once unless side blocks its five point. Black
    // cannot block on a point forbidden to it.
    const int q = FivePoint(opp);
    if (side == Black && m_bIsForbid && XlIsF(q)) return -INF;
    if (depth <= 0) {
      const int value = XlEveluate(side);
      XlWriteHashTT(depth, value, HTTEXACT);
      return value;
    }
    ml[count++] = static_cast<uint8_t>(q);
  } else {
    // 5. Four-threat tests and the extension limit.
    _vc4_limit = NOR_VC4_NODE;
    if (IsProvenWin(QVC4(side, nullptr))) {
      XlWriteHashTT(depth, INF, HTTEXACT);
      return INF;
    }
    if (Stopping()) return TimedOut() ? alpha : 0;
    remaining = depth - 1;
    std::memset(def, 0, sizeof def);
    _vc4_limit = NOR_VC4_NODE;
    t = QVC4(opp, &def);
    if (Stopping()) return TimedOut() ? alpha : 0;
    // An unthreatened leaf has the static value whatever moves there are:
    // none are generated.
    if (!IsProvenWin(t) && remaining <= _root_depth - _std_depth) {
      const int value = XlEveluate(side);
      if (Stopping()) return TimedOut() ? alpha : 0;
      XlWriteHashTT(remaining, value, HTTEXACT);
      return value;
    }
    count = XlMoveGen(ml, side, IsProvenWin(t) ? kMoveGenDefence : kMoveGenAll, &def, false);
    int value;
    if (count > 0) {
      // A threatened leaf once its extension is spent (an unthreatened one
      // returned above).
      if (IsProvenWin(t) && remaining <= EXT_DEPTH) {
        value = XlEveluate(side);
        if (Stopping()) return TimedOut() ? alpha : 0;
        XlWriteHashTT(remaining, value, HTTEXACT);
        return value;
      }
    } else {
      value = IsProvenWin(t) ? -INF : XlEveluate(side);
      if (Stopping()) return TimedOut() ? alpha : 0;
      XlWriteHashTT(remaining, value, HTTEXACT);
      return value;
    }
  }

  // 6. The move loop.
  int flag = HTTALPHA;
  int best = ml[0];
  for (int i = 0; i < count; ++i) {
    if (TimedOut()) return alpha;
    if (Exiting()) return 0;
    const int m = ml[i];
    int v;
    if (ply + 1 < kBoardPoints) m_pvLength[ply + 1] = 0;
    // The next move's table entry, ahead of its turn: its own stone's
    // prefetch comes too late for the read that starts its node.
    if (i + 1 < count) PrefetchChildEntry(side, ml[i + 1]);
    if (IsProvenWin(t) && !def[side][m]) {  // only after def was filled (step 5)
      v = XlBlockC4_p(m, side, alpha, beta, remaining, &def);
    } else {
      XlPutStone(m, side);
      v = -XlAlphaBeta(opp, -beta, -alpha, remaining);
      XlRemoveStone();
    }
    if (Stopping()) return TimedOut() ? alpha : 0;
    if (v >= beta) {
      XlWriteHashTT(remaining, beta, HTTBETA);
      XlAdjustHistoryOrder(m, side, HistoryBonus(remaining));
      return beta;
    }
    if (v > alpha) {
      alpha = v;
      best = m;
      flag = HTTEXACT;
      if (m_bClockDeepening) NotePv(ply, m);
    }
  }
  XlWriteHashTT(remaining, alpha, flag);
  XlAdjustHistoryOrder(best, side, HistoryBonus(remaining));
  return alpha;
}

// ---------------------------------------------------------------------------
// The clock search's root moves and principal variation

int GameInfo::KeepRootMoves(uint8_t* ml, int count) const {
  bool named[kPackedPoints] = {};
  for (uint8_t p : m_rootMoves) named[p] = true;
  bool kept[kPackedPoints] = {};
  int n = 0;
  for (int i = 0; i < count; ++i)
    if (named[ml[i]]) kept[ml[n++] = ml[i]] = true;
  for (uint8_t p : m_rootMoves)
    if (!kept[p] && PosInBoard(p) && _layer1[p] == EmptyPoint && n < kBoardPoints) {
      kept[p] = true;
      ml[n++] = p;
    }
  return n;
}

void GameInfo::NotePv(int ply, int move) {
  uint8_t* line = m_pv[ply];
  line[0] = static_cast<uint8_t>(move);
  int n = 1;
  if (ply + 1 < kBoardPoints)
    for (int i = 0; i < m_pvLength[ply + 1] && n < kMaxPv; ++i) line[n++] = m_pv[ply + 1][i];
  m_pvLength[ply] = static_cast<uint8_t>(n);
}

// ---------------------------------------------------------------------------
// XlMoveGen

int GameInfo::XlMoveGen(uint8_t* ml, int side, int att, DefTable* def, bool narrow) {
  if (Exiting()) return 0;
  if (!_historyOrder[side]) return 0;
  const int opp = OPP(side);
  // 1. Which points to keep, every point at once (loops without branches).
  const uint8_t* own = _layer3[side];
  const uint8_t* other = _layer3[opp];
  uint8_t keep[kPackedPoints];
  if (att == kMoveGenDefence) {
    const uint8_t* marked = def ? (*def)[side] : nullptr;
    for (int p = 0; p < kPackedPoints; ++p)
      keep[p] = (_layer1[p] == EmptyPoint) & ((marked && marked[p]) | (own[p] > FMP_33));
  } else if (narrow) {
    for (int p = 0; p < kPackedPoints; ++p)
      keep[p] = (_layer1[p] == EmptyPoint) &
                ((own[p] > FMP_d3) | (other[p] > FMP_d3) | ((own[p] > FMP_1) & (other[p] > FMP_1)));
  } else {
    for (int p = 0; p < kPackedPoints; ++p)
      keep[p] = (_layer1[p] == EmptyPoint) & ((own[p] > FMP_1) | (other[p] > FMP_1));
  }

  // 2. The kept points in history order.
  int n = 0;
  for (const uint8_t p : m_order[side]) {
    ml[n] = p;
    n += keep[p];
  }

  // 3. Black's forbidden points go under the rule.
  if (side == Black && m_bIsForbid) {
    int kept = 0;
    for (int i = 0; i < n; ++i)
      if (!XlIsF(ml[i])) ml[kept++] = ml[i];
    n = kept;
  }
  return n;
}

}  // namespace gomoku
