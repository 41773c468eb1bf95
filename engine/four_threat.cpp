// The four-threat search: can a side win by an unbroken chain of fours? Each
// four forces the single reply that stops the five; the chain ends in an open
// four, a five or another shape that cannot be stopped (without the forbidden
// rule, a double three when the defender has no four to answer with). Also
// the defence points against such a win, and the counter-four defence.
//
// The chain's stones keep only the attacker's codes (PutChainStone); the
// defender's are read from the stones where the chain needs them, and a
// block QVC4 would answer at once is never placed.
//
// Every routine returns at once when the stop or time-out flag is set;
// placing and removing stones always stay paired.
#include <algorithm>
#include <bit>

#include "engine/game_info.h"

namespace gomoku {

namespace {

bool IsFourCode(int code) { return code == FMP_d4 || code == FMP_d4p || code == FMP_43; }

void Mark(DefTable* def, int side, int p) {
  if (def && PosInBoard(p)) (*def)[side][p] = 1;
}

// Without the forbidden rule five or more in a row wins for either side, so
// side can make a five or a four exactly when five points in a row hold three
// or more of its stones and none of the other side's.
bool CanMakeFourFreestyle(const GameInfo& g, int side) {
  const int opp = OPP(side);
  for (int line = 0; line < 4; ++line) {
    const int step = _PLUS[line];
    for (int p = 0; p < 240; ++p) {
      if ((p & 15) == 15 || g.LineEnd(line, p) < 4 * step) continue;
      int own = 0;
      bool blocked = false;
      for (int k = 0; k < 5 && !blocked; ++k) {
        const int c = g.Cell(p + k * step);
        own += c == side;
        blocked = c == opp;
      }
      if (!blocked && own >= 3) return true;
    }
  }
  return false;
}

}  // namespace

bool GameInfo::DoubleThreeWins(int p, int side) {
  // Only the stones are read, so the stone is set on the board alone.
  _layer1[p] = static_cast<uint8_t>(side);
  const bool wins = !CanMakeFourFreestyle(*this, OPP(side));
  _layer1[p] = EmptyPoint;
  return wins;
}

bool GameInfo::HasFourCodes(int side) const {
  const int* att = _att[side];
  return att[FMP_d4] + att[FMP_d4p] + att[FMP_43] + att[FMP_433] + att[FMP_44] + att[FMP_4] +
             att[FMP_5] + att[FMP_L] >
         0;
}

int GameInfo::FivePoint(int side) const {
  const int q = _p5[side];
  if (PosInBoard(q) && _layer1[q] == EmptyPoint && WinsAt(side, q)) return q;
  for (int p = 0; p < 240; ++p)
    if ((p & 15) != 15 && _layer1[p] == EmptyPoint && WinsAt(side, p)) return p;
  return PASS;
}

// ---------------------------------------------------------------------------
// QVC4

int GameInfo::QVC4(int side, DefTable* def) {
  const int opp = OPP(side);
  // 1. Stopping.
  if (Exiting()) return 0;
  if (TimedOut()) return -INF;

  // No four, five or overline code and no threat of the opponent's to
  // answer: nothing to try, and nothing to read from the table (whose
  // entry for this position can only be a refutation). The code counters
  // say it at once.
  const int oppFive = OpponentFivePoint(opp);
  if (oppFive == PASS && !HasFourCodes(side))
    return std::min(XlSimpleEveluate(side), kBestEstimate);

  // 2. A stored win, when it still names an empty point of the board.
  if (_VC4TT[side]) {
    const VC4TTITEM& e = _VC4TT[side][TableIndexKey() % VC4TT_SIZE];
    const int q = e.p;
    if (e.key == TableCheckKey() && e.value == INF && PosInBoard(q) && _layer1[q] == EmptyPoint) {
      if (def) {
        switch (_layer3[side][q]) {
          case FMP_33:
          case FMP_L:
            if (!m_bIsForbid) {
              Mark(def, opp, q);
            } else {
              QVC4_p(q, side, def);
              XlFindDef_D4(q, side, def);
            }
            break;
          case FMP_44:
            if (!m_bIsForbid) {
              Mark(def, opp, q);
            } else {
              XlFindDef_44(q, side, def);
            }
            break;
          case FMP_4: XlFindDef_4(q, side, def); break;
          case FMP_5: Mark(def, opp, q); break;
          default:
            QVC4_p(q, side, def);
            XlFindDef_D4(q, side, def);
            break;
        }
      }
      _vc4_p = static_cast<uint8_t>(q);
      return INF;
    }
    // A stored refutation: the side has no win by fours here.
    if (e.key == TableCheckKey() && e.value < INF && e.p == PASS) return e.value;
  }

  // The opponent already threatens to win: only a four on that point goes on.
  if (oppFive != PASS && !HasWinningPoint(side)) {
    // Two points of five: the side can stop one of them at most.
    if (!m_bChain && WinningPointCount(opp) > 1) return -INF;
    const int r = QVC4_p(oppFive, side, def);
    if (r == UNV || !IsProvenWin(r)) return r == UNV ? UNV : -INF;
    if (def) XlFindDef_D4(oppFive, side, def);
    XlWriteVc4TT(INF, side, oppFive);
    return INF;
  }

  // 3. Scan: immediate wins, and the fours to try.
  uint8_t fourThree[kBoardPoints], fourPlus[kBoardPoints], closedFour[kBoardPoints];
  int n43 = 0, n4p = 0, n4 = 0;
  // The points with those codes, in board order, from the position's bit sets.
  uint8_t scan[kBoardPoints];
  int nScan = 0;
  for (int w = 0; w < 4; ++w)
    for (uint64_t bits = m_fourPoints[side][w]; bits; bits &= bits - 1)
      scan[nScan++] = static_cast<uint8_t>(64 * w + std::countr_zero(bits));
  for (int i = 0; i < nScan; ++i) {
    const int p = scan[i];
    switch (_layer3[side][p]) {
      case FMP_d4: closedFour[n4++] = static_cast<uint8_t>(p); break;
      case FMP_d4p: fourPlus[n4p++] = static_cast<uint8_t>(p); break;
      case FMP_43: fourThree[n43++] = static_cast<uint8_t>(p); break;
      case FMP_433:
        if (!XlIsF(p)) fourThree[n43++] = static_cast<uint8_t>(p);
        break;
      case FMP_44:
        // Forbidden to Black under the rule; without it a win for either side,
        // whose one defence is the point itself.
        if (side != White && m_bIsForbid) break;
        if (side == White) {
          if (def) XlFindDef_44(p, White, def);
        } else {
          Mark(def, opp, p);
        }
        XlWriteVc4TT(INF, side, p);
        return INF;
      case FMP_4:
        if (def) XlFindDef_4(p, side, def);
        XlWriteVc4TT(INF, side, p);
        return INF;
      case FMP_L:
        if (!WinsAt(side, p)) break;
        [[fallthrough]];
      case FMP_5:
        Mark(def, opp, p);
        XlWriteVc4TT(INF, side, p);
        return INF;
      default: break;
    }
  }

  // 4. Nothing to try: the static value, which is an estimate and so never
  // reads as a proven win (its top value would otherwise equal INF).
  if (n43 + n4p + n4 == 0) return std::min(XlSimpleEveluate(side), kBestEstimate);

  // 5. Four-threes, then fours with a second chance, then closed fours.
  int best = -INF;
  const struct {
    const uint8_t* points;
    int count;
  } lists[3] = {{fourThree, n43}, {fourPlus, n4p}, {closedFour, n4}};
  for (const auto& list : lists) {
    for (int i = 0; i < list.count; ++i) {
      const int p = list.points[i];
      const int r = QVC4_p(p, side, def);
      if (r == UNV) return UNV;
      if (IsProvenWin(r)) {
        if (def) XlFindDef_D4(p, side, def);
        XlWriteVc4TT(INF, side, p);
        return INF;
      }
      if (r > best) best = r;
    }
  }

  // 6. No win. A search that went to its end (budget left, not stopped) is a
  // refutation worth keeping: the chains of fours reach the same positions in
  // many orders.
  if (_vc4_limit == 0) return UNV;
  if (!Stopping() && _VC4TT[side]) {
    VC4TTITEM& e = _VC4TT[side][TableIndexKey() % VC4TT_SIZE];
    e.key = TableCheckKey();
    e.value = static_cast<int8_t>(best);
    e.p = PASS;
  }
  return best;
}

void GameInfo::XlWriteVc4TT(int value, int side, int p) {
  if (Stopping() || value < INF) return;
  _vc4_p = static_cast<uint8_t>(p);
  if (!_VC4TT[side]) return;
  VC4TTITEM& e = _VC4TT[side][TableIndexKey() % VC4TT_SIZE];
  e.key = TableCheckKey();
  e.value = static_cast<int8_t>(value);
  e.p = static_cast<uint8_t>(p);
}

int GameInfo::QVC4_p(int p, int side, DefTable* def) {
  const int opp = OPP(side);
  // 1. Stopping and the budget.
  if (TimedOut()) return UNV;
  if (Exiting()) return 0;
  if (_vc4_limit == 0) return UNV;
  --_vc4_limit;
  ++_vc4_node;
  // Four-threat nodes can take most of a move's time: they read the clock too.
  if (_vc4_node % kClockCheckNodes == 0 && DeadlinePassed()) return UNV;

  // 2. The opponent already threatens five elsewhere.
  const int oppFive = OpponentFivePoint(opp);
  if (oppFive != PASS && p != oppFive) return -INF;
  if (!PosInBoard(p) || _layer1[p] != EmptyPoint) return -INF;

  // 3. By the attacker's code at p.
  if (WinsAt(side, p)) return INF;
  const int code = _layer3[side][p];
  switch (code) {
    case FMP_4:
    case FMP_5: return INF;
    case FMP_44: return (side == White || !m_bIsForbid) ? INF : -INF;
    case FMP_33:
      // The defender's one reply stops one of the two threes at most, unless
      // it has a four (or a five) to answer with; then the chain would have
      // to go on by fours, and this is none.
      return !m_bIsForbid && DoubleThreeWins(p, side) ? INF : -INF;
    case FMP_L: return m_bIsForbid ? -INF : INF;
    case FMP_433:
      // Without the rule a four like any other: its block may make the
      // defender a four, and the threes only win after it when that fails.
      if (m_bIsForbid) return -INF;
      break;
    default: break;
  }
  if (!IsFourCode(code) && code != FMP_433) return -INF;

  // 4. The chain's stones keep only the attacker's codes up to date: the
  // defender's are read from the stones at its block and five points. Not
  // for a Black defender under the rule, whose blocks are tested for
  // forbidden points on its codes, nor when the defender has two points of
  // five (the chain keeps one).
  const bool chain = m_bChain;
  if (!chain && ((opp == Black && m_bIsForbid) || WinningPointCount(opp) > 1))
    return QVC4_pFull(p, side, def);
  const uint8_t fiveBefore = m_chainFive;
  m_bChain = true;
  PutChainStone(p, side, side);
  m_chainFive = PASS;  // the attacker's stone stands on the defender's one five point, if any
  const int q = FivePoint(side);
  int result = -INF;
  if (q != PASS) {
    PrefetchAfterBlock(side, q);
    // The defender's forced reply at q. A block that makes a double four or
    // a five or an open four wins for the defender.
    const int block = FourClassCodeNow(opp, q);
    const bool blockWins = block == FMP_5 || (block == FMP_L && opp == Black && !m_bIsForbid);
    if (!blockWins && block != FMP_4 && block != FMP_44) {
      const bool replyFour =
          block == FMP_d4 || block == FMP_d4p || block == FMP_43 || block == FMP_433;
      // A block makes points of five only by a four; Black's, without the
      // rule, also by an overline, whatever its code. Two of them win for
      // the defender: the attacker can stop one.
      int five = PASS;
      const int fives = replyFour || opp == Black ? WinPointsAfter(opp, q, &five) : 0;
      if (_num + 1 > _max_num) _max_num = _num + 1;
      int r = -INF;
      if (fives > 1) {
        r = -INF;
      } else if (!replyFour && fives == 0 && AnswerBeforeBlock(side, q, def, &r)) {
        // QVC4 would answer at once after the block: no need to place it.
      } else {
        PutChainStone(q, opp, side);
        m_chainFive = static_cast<uint8_t>(five);
        r = replyFour ? QVC4_p(five, side, def) : QVC4(side, def);
        XlRemoveStone();
      }
      result = IsProvenWin(r) ? INF : (r > -INF ? r : -INF);
    }
  }
  XlRemoveStone();
  m_bChain = chain;
  m_chainFive = fiveBefore;
  return result;
}

bool GameInfo::NoFourLeftAfterBlock(int side, int q) {
  uint64_t left[4];
  uint64_t any = 0;
  for (int w = 0; w < 4; ++w) {
    left[w] = m_fourPoints[side][w] & ~(w == (q >> 6) ? uint64_t{1} << (q & 63) : 0);
    any |= left[w];
  }
  if (any == 0) return true;
  // Any point off the block's lines keeps its code.
  uint8_t shared[kBoardPoints];
  uint8_t points[kBoardPoints];
  int n = 0;
  for (int w = 0; w < 4; ++w)
    for (uint64_t bits = left[w]; bits; bits &= bits - 1) {
      const int x = 64 * w + std::countr_zero(bits);
      int direction = -1;
      for (int d = 0; d < 4; ++d)
        if (kBoardLines.index[d][x] == kBoardLines.index[d][q]) direction = d;
      if (direction < 0) return false;
      points[n] = static_cast<uint8_t>(x);
      shared[n++] = static_cast<uint8_t>(direction);
    }
  // On them only the shared line's code changes; the side's codes on the
  // other three are the kept ones.
  ToggleLineStones(q, OPP(side));
  bool none = true;
  for (int i = 0; i < n && none; ++i) {
    const int x = points[i], d = shared[i];
    const int key =
        m_l2Key[side][x] + (LineCodeNow(side, d, x) - _layer2[side][d][x]) * kL2Weight[d];
    none = !IsFourClass(_L2toL3[side][key]);
  }
  ToggleLineStones(q, OPP(side));
  return none;
}

bool GameInfo::AnswerBeforeBlock(int side, int q, DefTable* def, int* result) {
  // 1. QVC4's stopping flags.
  if (Exiting() || TimedOut()) return false;

  // 2. No four, five or overline code left to the side: QVC4 answers that
  // before its table. A block never raises the codes of the side's lines
  // and changes them only on its own four lines: the side's point of five
  // q goes, and so may the four-class points on those lines, read from the
  // stones with the block counted.
  if (NoFourLeftAfterBlock(side, q)) {
    *result = std::min(XlSimpleEveluate(side), kBestEstimate);
    return true;
  }

  // 3. A stored win (which a frame with defence points must mark, so that
  // takes the block placed) or refutation.
  if (_VC4TT[side]) {
    const int opp = OPP(side);
    const uint32_t index = TableIndexKeyWith(opp, q);
    const uint32_t check = TableCheckKeyWith(opp, q);
    const VC4TTITEM& e = _VC4TT[side][index % VC4TT_SIZE];
    if (e.key == check) {
      const int w = e.p;
      if (e.value == INF && PosInBoard(w) && w != q && _layer1[w] == EmptyPoint) {
        if (def) return false;
        _vc4_p = static_cast<uint8_t>(w);
        *result = INF;
        return true;
      }
      if (e.value < INF && e.p == PASS) {
        *result = e.value;
        return true;
      }
    }
  }

  return false;
}

// QVC4_p's four on p with both sides' codes kept by every stone.
int GameInfo::QVC4_pFull(int p, int side, DefTable* def) {
  const int opp = OPP(side);
  XlPutStone(p, side);
  const int q = FivePoint(side);
  int result = -INF;
  if (q != PASS) {
    // The defender's forced reply at q. A block on a point forbidden to Black
    // loses for Black; a block that makes a double four (allowed) or a five
    // or an open four wins for the defender.
    const bool blockForbidden = opp == Black && m_bIsForbid && XlIsF(q);
    const int block = _layer3[opp][q];
    bool replyFour = false;  // the block makes a four: the attacker must answer it
    bool decided = true;
    if (block == FMP_4 || WinsAt(opp, q)) {
      result = -INF;
    } else if (blockForbidden) {
      result = INF;
    } else if (block == FMP_44) {
      result = -INF;
    } else {
      decided = false;
      replyFour = block == FMP_d4 || block == FMP_d4p || block == FMP_43 || block == FMP_433;
    }
    if (!decided) {
      XlPutStone(q, opp);
      if (_num > _max_num) _max_num = _num;
      const int r = replyFour ? QVC4_p(FivePoint(opp), side, def) : QVC4(side, def);
      XlRemoveStone();
      result = IsProvenWin(r) ? INF : (r > -INF ? r : -INF);
    }
  }
  XlRemoveStone();
  return result;
}

// ---------------------------------------------------------------------------
// Defence points. They read only the attacker's codes, so their trial stones
// keep only those (PutChainStone).

void GameInfo::XlFindDef_44(int p, int side, DefTable* def) {
  if (Stopping() || !def) return;
  Mark(def, Black, p);
  if (!PutChainStone(p, side, side)) return;
  for (int line = 0; line < 4; ++line) {
    const int step = _PLUS[line];
    for (int x = p - _BEGIN[line][p]; x <= p + _END[line][p]; x += step)
      if (_layer1[x] == EmptyPoint && _layer3[side][x] == FMP_5) Mark(def, Black, x);
  }
  XlRemoveStone();
}

// Walks from p towards both ends of the line over empty points and Black
// stones, stopping before a White stone; the line's end points are not
// examined. Marks def[Black] where Black's point code is in low..high.
void GameInfo::FindDefWalk(int p, int line, int lowCode, int highCode, DefTable* def) {
  const int step = _PLUS[line];
  const int ends[2] = {p - _BEGIN[line][p], p + _END[line][p]};
  for (int dir = 0; dir < 2; ++dir) {
    const int d = dir == 0 ? -step : step;
    for (int x = p; x != ends[dir];) {
      x += d;
      if (x == ends[dir] || _layer1[x] == White) break;
      const int code = _layer3[Black][x];
      if (_layer1[x] == EmptyPoint && code >= lowCode && code <= highCode) Mark(def, Black, x);
    }
  }
}

// For every empty point x of the stretch around p bounded by White stones
// whose Black line code lies in lowCode..highCode: with Black on x instead of
// p, marks x when p would then be a double four for Black (or, with
// overlines set, an overline): Black's own four there would become
// forbidden. Black's stone is on p when called and afterwards.
void GameInfo::MarkStretchDoubleFours(int p, int line, int lowCode, int highCode, bool overlines,
                                      DefTable* def) {
  const int step = _PLUS[line];
  int s = p, e = p;
  while (s != p - _BEGIN[line][p] && _layer1[s - step] != White) s -= step;
  while (e != p + _END[line][p] && _layer1[e + step] != White) e += step;
  // The candidates by their line codes with Black on p; then p is taken up
  // for the trials and put back.
  uint8_t candidates[BW];
  int n = 0;
  for (int x = s; x <= e; x += step) {
    const int code = _layer2[Black][line][x];
    if (_layer1[x] == EmptyPoint && code >= lowCode && code <= highCode)
      candidates[n++] = static_cast<uint8_t>(x);
  }
  if (n == 0) return;
  XlRemoveStone();  // p
  for (int i = 0; i < n && !Stopping(); ++i) {
    const int x = candidates[i];
    PutChainStone(x, Black, Black);
    const int atP = _layer3[Black][p];
    if (atP == FMP_44 || (overlines && atP == FMP_L)) Mark(def, Black, x);
    XlRemoveStone();  // x
  }
  PutChainStone(p, Black, Black);
}

void GameInfo::XlFindDef_4(int p, int side, DefTable* def) {
  if (Stopping() || !def || !PosInBoard(p) || _layer1[p] != EmptyPoint) return;
  const int opp = OPP(side);
  Mark(def, opp, p);

  // The open four's line: the blocks that leave no open four.
  int line = 0;
  while (line < 4 && _layer2[side][line][p] != FSP_4) ++line;
  if (line < 4) {
    const int step = _PLUS[line];
    const int first = p - _BEGIN[line][p], last = p + _END[line][p];
    int c = p;
    for (int x = first; x <= last; x += step) {
      if (x != p && _layer3[side][x] == FMP_4) {
        c = x;
        break;
      }
    }
    for (int x = first; x <= last; x += step) {
      if (_layer1[x] != EmptyPoint) continue;
      PutChainStone(x, opp, side);
      if (_layer3[side][p] != FMP_4 && _layer3[side][c] != FMP_4) Mark(def, opp, x);
      XlRemoveStone();
    }
  }

  // Black: the points that matter for its own threats around p.
  if (side != Black) return;
  uint8_t before[4];
  bool hasThree = false;
  for (int l = 0; l < 4; ++l) {
    before[l] = _layer2[Black][l][p];
    hasThree |= before[l] == FSP_3;
  }
  PutChainStone(p, Black, Black);
  for (int l = 0; l < 4 && !Stopping(); ++l) {
    switch (before[l]) {
      case FSP_d3:
      case FSP_3: FindDefWalk(p, l, FMP_d4, FMP_5, def); break;
      case FSP_2:
        if (hasThree) FindDefWalk(p, l, FMP_3, FMP_3, def);
        break;
      case FSP_4: MarkStretchDoubleFours(p, l, FSP_DEAD, FSP_44, true, def); break;
      default: break;
    }
  }
  XlRemoveStone();
}

void GameInfo::XlFindDef_D4(int p, int side, DefTable* def) {
  if (Stopping() || !def || !PosInBoard(p) || _layer1[p] != EmptyPoint) return;
  const int opp = OPP(side);
  Mark(def, opp, p);
  uint8_t noted[4];
  for (int l = 0; l < 4; ++l) noted[l] = _layer2[side][l][p];
  PutChainStone(p, side, side);

  for (int line = 0; line < 4 && !Stopping(); ++line) {
    const int step = _PLUS[line];
    const int first = p - _BEGIN[line][p], last = p + _END[line][p];
    auto firstFive = [&](int who) {
      for (int x = first; x <= last; x += step)
        if (_layer1[x] == EmptyPoint && _layer3[who][x] == FMP_5) return x;
      return static_cast<int>(PASS);
    };
    if (side == White) {
      if (noted[line] == FSP_5 || noted[line] == FSP_L) {
        Mark(def, White, firstFive(White));
      } else if (m_bMarkFourBlocks && (noted[line] == FSP_d4 || noted[line] == FSP_d4p)) {
        Mark(def, Black, firstFive(White));
      }
      continue;
    }
    switch (noted[line]) {
      case FSP_d4p: MarkStretchDoubleFours(p, line, FSP_d4, FSP_5, false, def); [[fallthrough]];
      case FSP_d4: {
        const int x = firstFive(Black);
        if (x == PASS) break;
        Mark(def, White, x);
        const int overlines = _att[Black][FMP_L];
        PutChainStone(x, Black, Black);
        if (_att[Black][FMP_L] > overlines) FindDefWalk(p, line, FMP_L, FMP_L, def);
        XlRemoveStone();
        break;
      }
      case FSP_d3:
      case FSP_3: FindDefWalk(p, line, FMP_d4, FMP_5, def); break;
      default: break;
    }
  }
  XlRemoveStone();
}

// ---------------------------------------------------------------------------
// Counter-fours: the side to move answers a four-threat win with fours of its own.

int GameInfo::XlBlockC4_p(int p, int side, int alpha, int beta, int depth, DefTable* def) {
  if (Exiting()) return 0;
  if (TimedOut()) return alpha;
  ++_block_node;
  if (!PosInBoard(p) || _layer1[p] != EmptyPoint) return alpha;
  const int opp = OPP(side);
  const int c = _layer3[side][p];
  if (WinsAt(side, p)) return INF;
  if (c > FMP_5) return alpha;
  if (c == FMP_4 || (c == FMP_44 && side == White)) return INF;
  if (!IsFourCode(c) && c != FMP_433) return alpha;
  if (side == Black && c == FMP_433 && XlIsF(p)) return alpha;

  XlPutStone(p, side);
  const int q = FivePoint(side);
  int r = alpha;
  bool searched = false;
  if (q != PASS) {
    const int oc = _layer3[opp][q];
    const bool blockForbidden = opp == Black && m_bIsForbid && XlIsF(q);
    const bool marked = def && ((*def)[side][p] || (*def)[opp][q]);
    if (oc == FMP_4 || WinsAt(opp, q)) {
      r = alpha;
    } else if (blockForbidden) {
      r = INF;
    } else if (oc == FMP_44) {
      r = alpha;
    } else if (oc == FMP_d4 || oc == FMP_d4p || oc == FMP_43 || oc == FMP_433) {
      // The block makes a four: answer it at its five point, or search on.
      XlPutStone(q, opp);
      r = marked ? XlAlphaBeta(side, alpha, beta, depth)
                 : XlBlockC4_p(FivePoint(opp), side, alpha, beta, depth, def);
      XlRemoveStone();
      searched = true;
    } else {
      XlPutStone(q, opp);
      r = marked ? XlAlphaBeta(side, alpha, beta, depth) : XlBlockC4(side, alpha, beta, depth, def);
      XlRemoveStone();
      searched = true;
    }
  }
  XlRemoveStone();
  if (!searched) return r;
  return r >= beta ? beta : (r > alpha ? r : alpha);
}

int GameInfo::XlBlockC4(int side, int alpha, int beta, int depth, DefTable* def) {
  if (Exiting()) return 0;
  if (TimedOut()) return alpha;
  const int stored = XlReadHashTT(alpha, beta, depth);
  if (stored != UNV) return stored;
  bool raised = false;
  for (int p = 0; p < 240; ++p) {
    if ((p & 15) == 15 || _layer1[p] != EmptyPoint) continue;
    const int c = _layer3[side][p];
    const bool candidate = c == FMP_d4 || c == FMP_d4p || c == FMP_43 || c == FMP_4 ||
                           WinsAt(side, p) || (side == White && (c == FMP_433 || c == FMP_44));
    if (!candidate) continue;
    const int r = XlBlockC4_p(p, side, alpha, beta, depth, def);
    if (TimedOut()) return alpha;
    if (r >= beta) {
      XlWriteHashTT(depth, beta, HTTBETA);
      return beta;
    }
    if (r > alpha) {
      alpha = r;
      raised = true;
    }
  }
  XlWriteHashTT(depth, alpha, raised ? HTTEXACT : HTTALPHA);
  return alpha;
}

}  // namespace gomoku
