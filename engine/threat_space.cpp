// The threat-space search: wins by threes and fours. See threat_space.h for
// the rules it plays by; here the nodes, the zone of a win by fours and the
// table.
//
// Why a defence node may skip replies: against a threat whose win by fours is
// known, a reply that touches none of the cells that win depends on leaves it
// standing. The win is a chain of fours, each with a single five point the
// defender must block; a defender's stone away from the chain's lines can
// neither fill a cell the chain needs nor give a block a four or a five of
// the defender's (which needs the stone on the block's lines), and it cannot
// add five points of the attacker's. A reply that is itself a four is tried
// apart (for Black without the rule, also one that may threaten six, which
// Black's point codes do not count as a four). Where the chain's outcome
// hangs on more than its lines (a forbidden point, whose standing nests
// through the threes of other points; a double three, which holds only while
// the defender has no four anywhere), every reply is tried.
#include "engine/threat_space.h"

#include <algorithm>
#include <cstring>

#include "engine/sort_by_key.h"

namespace gomoku {

namespace {

// Cells of each of a chain cell's four lines marked on either side of it: a
// line's codes at a point depend on the cells within five of it (four for a
// five, one more for Black's overline).
constexpr int kZoneReach = 5;

// Unit steps of the four line directions, as _PLUS packs them.
constexpr int kDx[4] = {1, 0, -1, 1};
constexpr int kDy[4] = {0, 1, 1, 1};

// Table salts: attack and defence nodes of either attacker never share an entry.
constexpr uint32_t kIndexSalt[2][2] = {{0x00000000u, 0x2C1B3C6Du}, {0x297A2D39u, 0x5C8B1E27u}};
constexpr uint32_t kCheckSalt[2][2] = {{0x00000000u, 0x6A09E667u}, {0x3C6EF372u, 0x1F83D9ABu}};
constexpr uint8_t kStoredWin = 1;
constexpr uint8_t kStoredNoWin = 2;

constexpr bool OnBoard(int p) { return PosInBoard(p); }

void MarkLines(int p, std::bitset<kPackedPoints>* zone) {
  const int x = POSX(p), y = POSY(p);
  for (int dir = 0; dir < 4; ++dir)
    for (int k = -kZoneReach; k <= kZoneReach; ++k) {
      const int cx = x + k * kDx[dir], cy = y + k * kDy[dir];
      if (cx >= 0 && cx < BW && cy >= 0 && cy < BW) zone->set(MAKEPOS(cx, cy));
    }
}

bool ValidLimits(const VctLimits& limits) {
  return limits.depth >= 0 && limits.depth <= kMaxVctDepth && limits.nodes > 0 &&
         limits.vc4Nodes > 0;
}

}  // namespace

class ThreatSpaceSearch::Vc4StateGuard {
 public:
  explicit Vc4StateGuard(GameInfo& g) : g_(g), limit_(g._vc4_limit), first_(g._vc4_p) {}
  ~Vc4StateGuard() {
    g_.SetVc4Limit(limit_);
    g_._vc4_p = first_;
  }
  Vc4StateGuard(const Vc4StateGuard&) = delete;
  Vc4StateGuard& operator=(const Vc4StateGuard&) = delete;

 private:
  GameInfo& g_;
  uint32_t limit_;
  uint8_t first_;
};

ThreatSpaceSearch::ThreatSpaceSearch(GameInfo& g)
    : g_(g), table_(std::make_unique<Entry[]>(kTableEntries)) {}

void ThreatSpaceSearch::ClearTable() {
  std::memset(table_.get(), 0, sizeof(Entry) * kTableEntries);
  std::memset(killer_, 0, sizeof killer_);
}

// ---------------------------------------------------------------------------
// Entry points

VctResult ThreatSpaceSearch::Solve(int side, const VctLimits& limits, std::vector<uint8_t>* line) {
  VctResult result;
  if (line) line->clear();
  // 1. Input: nothing is touched for a bad side or limits.
  if ((side != White && side != Black) || !ValidLimits(limits)) return result;
  Vc4StateGuard keep(g_);
  limits_ = limits;
  nodes_ = 0;

  // 2. The search.
  uint8_t first = PASS;
  result.verdict = Attack(side, limits.depth, &first);
  result.nodes = nodes_;
  if (result.verdict != VctVerdict::kWin) return result;
  result.move = first;

  // 3. The line, from the table.
  if (line) LineFrom(side, line);
  return result;
}

VctDefences ThreatSpaceSearch::RootDefences(int side, const VctLimits& limits,
                                            const std::vector<uint8_t>& candidates) {
  VctDefences out;
  // 1. Input.
  if ((side != White && side != Black) || !ValidLimits(limits)) return out;
  Vc4StateGuard keep(g_);
  limits_ = limits;
  const int opp = OPP(side);

  // 2. The threat: the opponent's win if the side passed.
  nodes_ = 0;
  uint8_t first = PASS;
  out.threat = Attack(opp, limits.depth, &first);
  if (out.threat != VctVerdict::kWin) {
    out.complete = out.threat == VctVerdict::kNoWin;
    return out;
  }

  // 3. The candidates: those given; else the side's fives, then against a
  // win by fours alone the replies a defence node would try (any other move
  // leaves that win standing), else every point the side may play.
  uint8_t moves[kBoardPoints + 2];
  int n = 0;
  if (!candidates.empty()) {
    for (const uint8_t p : candidates)
      if (n < kBoardPoints && Legal(side, p)) moves[n++] = p;
  } else {
    n = WinPoints(side, moves, 2);
  }
  if (n == 0 && candidates.empty()) {
    nodes_ = 0;
    const VctVerdict fours = FoursWin(opp);
    if (fours == VctVerdict::kWin) {
      n = DefenderReplies(opp, moves);
    } else {
      for (int p = 0; p < 240; ++p)
        if (Legal(side, p)) moves[n++] = static_cast<uint8_t>(p);
    }
  }

  // 4. Each candidate: a five ends the game; any other move defends when
  // the opponent has no proven win after it.
  out.complete = true;
  for (int i = 0; i < n; ++i) {
    const int r = moves[i];
    if (g_.WinsAt(side, r)) {
      out.moves.push_back(static_cast<uint8_t>(r));
      continue;
    }
    if (!g_.XlPutStone(r, side)) continue;
    nodes_ = 0;
    const VctVerdict v = Attack(opp, limits.depth, &first);
    g_.XlRemoveStone();
    if (g_.Stopping()) {
      out.threat = VctVerdict::kUnknown;
      out.moves.clear();
      out.undecided.clear();
      out.complete = false;
      return out;
    }
    if (v == VctVerdict::kWin) continue;
    if (v == VctVerdict::kUnknown) {
      out.complete = false;
      out.undecided.push_back(static_cast<uint8_t>(r));
    }
    out.moves.push_back(static_cast<uint8_t>(r));
  }
  for (auto* list : {&out.moves, &out.undecided}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  return out;
}

// ---------------------------------------------------------------------------
// Attack nodes

VctVerdict ThreatSpaceSearch::Attack(int a, int depth, uint8_t* best) {
  const int d = OPP(a);
  uint8_t fives[2];
  // 1. Stop and budget.
  if (Halted()) return VctVerdict::kUnknown;
  ++nodes_;

  // 2. A five wins at once. The defender's five must be blocked first; the
  // block threatens nothing of itself, so the defender moves again.
  if (WinPoints(a, fives, 1) > 0) {
    *best = fives[0];
    return VctVerdict::kWin;
  }
  const int defenderFives = WinPoints(d, fives, 2);
  if (defenderFives >= 2) return VctVerdict::kNoWin;
  if (defenderFives == 1) {
    const int q = fives[0];
    if (!Legal(a, q) || !g_.XlPutStone(q, a)) return VctVerdict::kNoWin;
    uint8_t reply = PASS;
    const VctVerdict r = Defend(a, depth, &reply);
    g_.XlRemoveStone();
    *best = static_cast<uint8_t>(q);
    return r;
  }

  // 3. The table.
  uint8_t stored = PASS;
  const VctVerdict known = Probe(kAttackNode, a, depth, &stored);
  if (known == VctVerdict::kWin) {
    *best = stored;
    return known;
  }
  if (known == VctVerdict::kNoWin) return known;

  // 4. A win by fours alone, at any depth.
  const uint32_t incompleteBefore = incomplete_;
  const VctVerdict fours = FoursWin(a);
  if (fours == VctVerdict::kUnknown) return fours;
  if (fours == VctVerdict::kWin) {
    *best = g_.Vc4Point();
    Store(kAttackNode, a, 0, VctVerdict::kWin, *best);
    return fours;
  }
  if (depth == 0) return VctVerdict::kNoWin;

  // 5. The candidates: points where the attacker makes a two or better on
  // some line, strongest shapes first (fours before threes). A two can be
  // a threat: it may turn a four the attacker already has into a
  // four-three. Black skips its forbidden points.
  uint8_t moves[kBoardPoints];
  int keys[kBoardPoints];
  int n = 0;
  for (int p = 0; p < 240; ++p) {
    if (!OnBoard(p) || g_.Cell(p) != EmptyPoint) continue;
    int line = 0;
    for (int l = 0; l < 4; ++l) line = std::max<int>(line, g_.LineCode(a, l, p));
    if (line < FSP_2 || !Legal(a, p)) continue;
    moves[n] = static_cast<uint8_t>(p);
    keys[n++] = g_.PointCode(a, p);
  }
  SortByKey(moves, keys, n);
  // The last move that won at this depth goes first: sibling positions
  // often fall to the same threat.
  for (int i = 1; i < n; ++i) {
    if (moves[i] != killer_[depth]) continue;
    std::rotate(moves, moves + i, moves + i + 1);
    break;
  }

  // 6. Each candidate. A four leaves the defender its block (a block Black
  // may not play loses); any other move must threaten a win by fours, and
  // then the defender has every reply.
  for (int i = 0; i < n; ++i) {
    const int m = moves[i];
    if (!g_.XlPutStone(m, a)) continue;
    VctVerdict r = VctVerdict::kNoWin;
    const int attackerFives = WinPoints(a, fives, 2);
    if (attackerFives >= 2) {
      r = VctVerdict::kWin;
    } else if (attackerFives == 1) {
      const int q = fives[0];
      if (!Legal(d, q)) {
        r = VctVerdict::kWin;
      } else if (!g_.WinsAt(d, q) && g_.XlPutStone(q, d)) {
        uint8_t next = PASS;
        r = Attack(a, depth - 1, &next);
        g_.XlRemoveStone();
      }
    } else {
      r = FoursWin(a);
      if (r == VctVerdict::kWin) {
        uint8_t reply = PASS;
        r = Defend(a, depth - 1, &reply);
      }
    }
    g_.XlRemoveStone();
    if (r == VctVerdict::kWin) {
      *best = static_cast<uint8_t>(m);
      killer_[depth] = static_cast<uint8_t>(m);
      Store(kAttackNode, a, depth, VctVerdict::kWin, m);
      return r;
    }
    if (r == VctVerdict::kUnknown || Halted()) return VctVerdict::kUnknown;
  }

  // 7. No win: stored when no four-threat search in it ran out of budget.
  if (incomplete_ == incompleteBefore) Store(kAttackNode, a, depth, VctVerdict::kNoWin, PASS);
  return VctVerdict::kNoWin;
}

// ---------------------------------------------------------------------------
// Defence nodes

VctVerdict ThreatSpaceSearch::Defend(int a, int depth, uint8_t* hardest) {
  const int d = OPP(a);
  uint8_t fives[2];
  *hardest = PASS;
  // 1. Stop and budget.
  if (Halted()) return VctVerdict::kUnknown;
  ++nodes_;

  // 2. The defender's five wins at once. The attacker's five must be
  // blocked: two cannot be, nor one that Black may not play.
  if (WinPoints(d, fives, 1) > 0) return VctVerdict::kNoWin;
  const int attackerFives = WinPoints(a, fives, 2);
  if (attackerFives >= 2) return VctVerdict::kWin;
  if (attackerFives == 1) {
    const int q = fives[0];
    if (!Legal(d, q)) return VctVerdict::kWin;
    if (!g_.XlPutStone(q, d)) return VctVerdict::kNoWin;
    uint8_t next = PASS;
    const VctVerdict r = Attack(a, depth, &next);
    g_.XlRemoveStone();
    *hardest = static_cast<uint8_t>(q);
    return r;
  }

  // 3. The table.
  uint8_t stored = PASS;
  const VctVerdict known = Probe(kDefendNode, a, depth, &stored);
  if (known != VctVerdict::kUnknown) {
    *hardest = stored;
    return known;
  }

  // 4. The defender's own win by fours: the attacker has no four to stop it.
  const uint32_t incompleteBefore = incomplete_;
  const VctVerdict counter = FoursWin(d);
  if (counter == VctVerdict::kUnknown) return counter;
  if (counter == VctVerdict::kWin) {
    Store(kDefendNode, a, depth, VctVerdict::kNoWin, PASS);
    return VctVerdict::kNoWin;
  }

  // 5. The threat: the attacker's win by fours if the defender passed.
  // Without one the attacker's last move forced nothing.
  const VctVerdict threat = FoursWin(a);
  if (threat != VctVerdict::kWin) return threat;

  // 6. The replies, and 7. each of them must lose.
  uint8_t replies[kBoardPoints];
  const int n = DefenderReplies(a, replies);
  uint32_t most = 0;
  for (int i = 0; i < n; ++i) {
    const int r = replies[i];
    if (!g_.XlPutStone(r, d)) continue;
    const uint32_t before = nodes_;
    uint8_t next = PASS;
    const VctVerdict v = Attack(a, depth, &next);
    g_.XlRemoveStone();
    if (v == VctVerdict::kUnknown || (v != VctVerdict::kWin && Halted()))
      return VctVerdict::kUnknown;
    if (v == VctVerdict::kNoWin) {
      *hardest = static_cast<uint8_t>(r);
      if (incomplete_ == incompleteBefore) Store(kDefendNode, a, depth, VctVerdict::kNoWin, r);
      return v;
    }
    if (*hardest == PASS || nodes_ - before > most) {
      most = nodes_ - before;
      *hardest = static_cast<uint8_t>(r);
    }
  }

  // 8. Every reply loses.
  Store(kDefendNode, a, depth, VctVerdict::kWin, *hardest);
  return VctVerdict::kWin;
}

int ThreatSpaceSearch::DefenderReplies(int a, uint8_t* out) {
  const int d = OPP(a);
  Zone zone;
  const bool bounded = MarkFourChainZone(a, &zone);
  int keys[kBoardPoints];
  int n = 0;
  for (int p = 0; p < 240; ++p) {
    if (!OnBoard(p) || g_.Cell(p) != EmptyPoint) continue;
    const int own = g_.PointCode(d, p);
    const bool counterFour = (own >= FMP_d4 && own <= FMP_4) || MayThreatenSix(d, p);
    if (bounded && !zone[p] && !counterFour) continue;
    if (!Legal(d, p)) continue;
    // Points the attacker wants, and the defender's own strong points, first.
    const int theirs = g_.PointCode(a, p);
    out[n] = static_cast<uint8_t>(p);
    keys[n++] = 32 * std::max(theirs, own) + std::min(theirs, own);
  }
  SortByKey(out, keys, n);
  return n;
}

// ---------------------------------------------------------------------------
// The threat's zone

bool ThreatSpaceSearch::MarkFourChainZone(int a, Zone* zone) {
  const int d = OPP(a);
  uint8_t fives[2];
  int placed = 0;
  bool bounded = false;
  for (int step = 0; step < kBoardPoints; ++step) {
    // 1. The chain's next four, as the four-threat search plays it.
    if (FoursWin(a) != VctVerdict::kWin) break;
    const int m = g_.Vc4Point();
    if (!OnBoard(m) || g_.Cell(m) != EmptyPoint) break;
    MarkLines(m, zone);

    // 2. A five ends the chain.
    if (g_.WinsAt(a, m)) {
      bounded = true;
      break;
    }

    // 3. A Black four-three-three with the rule on: whether it is forbidden
    // turns on its threes being true, which reaches beyond its lines.
    if (a == Black && g_.IsForbid() && g_.PointCode(a, m) == FMP_433) break;
    if (!g_.XlPutStone(m, a)) break;
    ++placed;

    // 4. Two five points: the defender stops one at most.
    const int count = WinPoints(a, fives, 2);
    for (int i = 0; i < count; ++i) MarkLines(fives[i], zone);
    if (count >= 2) {
      bounded = true;
      break;
    }

    // 5. No five point: a double three (rule off), which wins only while
    // the defender can make no four anywhere.
    if (count == 0) break;

    // 6. The block. One that Black may not play ends the chain, but whether
    // it is forbidden turns on cells beyond its lines.
    const int q = fives[0];
    if (!Legal(d, q) || g_.WinsAt(d, q) || !g_.XlPutStone(q, d)) break;
    ++placed;
  }
  while (placed-- > 0) g_.XlRemoveStone();
  return bounded;
}

// ---------------------------------------------------------------------------
// Position helpers

VctVerdict ThreatSpaceSearch::FoursWin(int side) {
  ++nodes_;
  g_.SetVc4Limit(limits_.vc4Nodes);
  const int r = g_.QVC4(side, nullptr);
  if (g_.Stopping()) return VctVerdict::kUnknown;
  if (r >= INF && OnBoard(g_.Vc4Point()) && g_.Cell(g_.Vc4Point()) == EmptyPoint)
    return VctVerdict::kWin;
  if (r == UNV || g_._vc4_limit == 0) ++incomplete_;
  return VctVerdict::kNoWin;
}

int ThreatSpaceSearch::WinPoints(int side, uint8_t* out, int max) const {
  int n = 0;
  for (int p = 0; p < 240 && n < max; ++p)
    if (OnBoard(p) && g_.Cell(p) == EmptyPoint && g_.WinsAt(side, p))
      out[n++] = static_cast<uint8_t>(p);
  return n;
}

bool ThreatSpaceSearch::MayThreatenSix(int side, int p) const {
  if (side != Black || g_.IsForbid()) return false;
  const int x = POSX(p), y = POSY(p);
  for (int dir = 0; dir < 4; ++dir) {
    int stones = 0;
    for (int k = -5; k <= 5; ++k) {
      const int cx = x + k * kDx[dir], cy = y + k * kDy[dir];
      stones +=
          k != 0 && cx >= 0 && cx < BW && cy >= 0 && cy < BW && g_.Cell(MAKEPOS(cx, cy)) == Black;
    }
    if (stones >= 4) return true;
  }
  return false;
}

bool ThreatSpaceSearch::Legal(int side, int p) {
  if (!OnBoard(p) || g_.Cell(p) != EmptyPoint) return false;
  return side != Black || g_.WinsAt(Black, p) || !g_.XlIsF(p);
}

bool ThreatSpaceSearch::Halted() const { return g_.Stopping() || nodes_ >= limits_.nodes; }

void ThreatSpaceSearch::LineFrom(int a, std::vector<uint8_t>* line) {
  const int d = OPP(a);
  uint8_t fives[2];
  int placed = 0;
  int depth = limits_.depth;
  auto play = [&](int p, int side) {
    if (!g_.XlPutStone(p, side)) return false;
    line->push_back(static_cast<uint8_t>(p));
    ++placed;
    return true;
  };
  for (int guard = 0; guard < kBoardPoints; ++guard) {
    // 1. The attacker: its five ends the line. A block of the defender's
    // five costs no threat; any other move is the stored win, the win by
    // fours, or, when the table lost it, the win proven again.
    if (WinPoints(a, fives, 1) > 0) {
      line->push_back(fives[0]);
      break;
    }
    const int defenderFives = WinPoints(d, fives, 2);
    if (defenderFives >= 2) break;
    int m = PASS;
    if (defenderFives == 1) {
      m = fives[0];
    } else {
      uint8_t stored = PASS;
      if (Probe(kAttackNode, a, depth, &stored) == VctVerdict::kWin) {
        m = stored;
      } else if (FoursWin(a) == VctVerdict::kWin) {
        m = g_.Vc4Point();
      } else {
        nodes_ = 0;
        if (Attack(a, depth, &stored) == VctVerdict::kWin) m = stored;
      }
      depth = std::max(depth - 1, 0);
    }
    if (m == PASS || !play(m, a)) break;

    // 2. The defender: a block it may play (none: the line ends here), or
    // the hardest reply (again proven when the table lost it).
    if (WinPoints(d, fives, 1) > 0) break;
    int r = PASS;
    if (const int count = WinPoints(a, fives, 2); count >= 1) {
      for (int i = 0; i < count && r == PASS; ++i)
        if (Legal(d, fives[i])) r = fives[i];
      if (r == PASS) break;
    } else {
      uint8_t stored = PASS;
      if (Probe(kDefendNode, a, depth, &stored) == VctVerdict::kWin) {
        r = stored;
      } else {
        nodes_ = 0;
        if (Defend(a, depth, &stored) == VctVerdict::kWin) r = stored;
      }
    }
    if (r == PASS || !play(r, d)) break;
  }
  while (placed-- > 0) g_.XlRemoveStone();
}

// ---------------------------------------------------------------------------
// Table

ThreatSpaceSearch::Entry& ThreatSpaceSearch::Slot(Kind kind, int a) const {
  return table_[(g_.TableIndexKey() ^ kIndexSalt[kind][a]) & (kTableEntries - 1)];
}

uint32_t ThreatSpaceSearch::Check(Kind kind, int a) const {
  return g_.TableCheckKey() ^ kCheckSalt[kind][a];
}

VctVerdict ThreatSpaceSearch::Probe(Kind kind, int a, int depth, uint8_t* move) const {
  const Entry& e = Slot(kind, a);
  if (e.check != Check(kind, a) || (e.flags & 3) != (kind | a << 1)) return VctVerdict::kUnknown;
  const int stored = e.flags >> 2;
  if (stored == kStoredWin && e.depth <= depth) {
    // An attack node's move must still be a point to play.
    if (kind == kAttackNode && (!OnBoard(e.move) || g_.Cell(e.move) != EmptyPoint))
      return VctVerdict::kUnknown;
    *move = e.move;
    return VctVerdict::kWin;
  }
  if (stored == kStoredNoWin && e.depth >= depth) {
    *move = e.move;
    return VctVerdict::kNoWin;
  }
  return VctVerdict::kUnknown;
}

void ThreatSpaceSearch::Store(Kind kind, int a, int depth, VctVerdict verdict, int move) {
  if (g_.Stopping()) return;
  Entry& e = Slot(kind, a);
  e.check = Check(kind, a);
  e.depth = static_cast<int8_t>(depth);
  e.flags = static_cast<uint8_t>(kind | a << 1 |
                                 (verdict == VctVerdict::kWin ? kStoredWin : kStoredNoWin) << 2);
  e.move = static_cast<uint8_t>(move);
  e.pad = 0;
}

}  // namespace gomoku
