#include "engine/game_info.h"

#include <algorithm>
#include <cstring>

#include "engine/engine_log.h"

namespace gomoku {

GameInfo::GameInfo() {
  m_undo = std::make_unique<UndoEntry[]>(kUndoCapacity);
  XlInitBeginEnd();
  gomoku::XlInitL2toL3(_L2toL3);
  XlReset();
  init_data();
  clearChessBoard();
}

GameInfo::~GameInfo() { FreeTables(); }

GameInfo& GameInfo::Instance() {
  static GameInfo instance;
  return instance;
}

// ---------------------------------------------------------------------------
// Rule position

void GameInfo::XlReset() {
  std::memset(_layer1, EmptyPoint, sizeof _layer1);
  std::memset(_layer2, FSP_1, sizeof _layer2);
  std::memset(_layer3, FMP_1, sizeof _layer3);
  std::memset(_att, 0, sizeof _att);
  _p5[0] = _p5[1] = PASS;
  _num = 0;
  m_nUndo = 0;
  _hashIndex = _hashCheck = 0;
  XlResetHistoryTable();
  _node = _vc4_node = _block_node = 0;
  _vc4_p = PASS;
}

void GameInfo::Journal2(int side, int line, int p, uint8_t code) {
  uint8_t& cell = _layer2[side][line][p];
  if (m_bPlacing)
    m_undo[m_nUndo++] = {static_cast<uint16_t>((side * 4 + line) * kPackedPoints + p), cell};
  cell = code;
}

void GameInfo::Journal3(int side, int p, uint8_t code) {
  uint8_t& cell = _layer3[side][p];
  if (cell == code) return;
  if (m_bPlacing)
    m_undo[m_nUndo++] = {static_cast<uint16_t>(8 * kPackedPoints + side * kPackedPoints + p), cell};
  --_att[side][cell];
  ++_att[side][code];
  cell = code;
}

void GameInfo::Reclassify(int p, int side) {
  const uint32_t key = L2Key(_layer2[side][0][p], _layer2[side][1][p], _layer2[side][2][p],
                             _layer2[side][3][p]);
  const uint8_t code = _L2toL3[side][key];
  Journal3(side, p, code);
  if (code == FMP_5) _p5[side] = static_cast<uint8_t>(p);
}

void GameInfo::SetLineCode(int p, int line, int side, uint8_t code) {
  Journal2(side, line, p, code);
  Reclassify(p, side);
}

void GameInfo::XlUpdateL2Area(int start, int line, int len, int side) {
  if (len <= 0 || !PosInBoard(start)) return;
  const int step = _PLUS[line];
  if (len < 5) {
    for (int i = 0, p = start; i < len; ++i, p += step)
      if (_layer2[side][line][p] != FSP_DEAD) SetLineCode(p, line, side, FSP_DEAD);
    return;
  }
  uint32_t mask = 0;
  for (int i = 0, p = start; i < len; ++i, p += step)
    if (_layer1[p] == side) mask |= 1u << i;
  uint8_t direct[BW];
  const uint8_t* codes = direct;
  if (_cache[side][len]) {
    codes = _cache[side][len] + mask * static_cast<uint32_t>(len);
  } else {
    XlInitCacheLine(side, len, mask, direct);
  }
  for (int i = 0, p = start; i < len; ++i, p += step)
    if (_layer2[side][line][p] != codes[i]) SetLineCode(p, line, side, codes[i]);
}

int GameInfo::SegmentStart(int p, int line, int blocker) const {
  const int step = _PLUS[line];
  const int first = p - _BEGIN[line][p];
  while (p != first && _layer1[p - step] != blocker) p -= step;
  return p;
}

int GameInfo::SegmentEnd(int p, int line, int blocker) const {
  const int step = _PLUS[line];
  const int last = p + _END[line][p];
  while (p != last && _layer1[p + step] != blocker) p += step;
  return p;
}

void GameInfo::XlPutStoneLine(int p, int line, int side) {
  const int step = _PLUS[line];
  const int opp = OPP(side);

  // 1. The placing side's segment through p, bounded by opponent stones.
  const int s = SegmentStart(p, line, opp);
  const int e = SegmentEnd(p, line, opp);
  XlUpdateL2Area(s, line, (e - s) / step + 1, side);

  // 2. The opponent's segment is split in two by the new stone.
  const int before = SegmentStart(p, line, side);
  if (before != p) XlUpdateL2Area(before, line, (p - before) / step, opp);
  const int after = SegmentEnd(p, line, side);
  if (after != p) XlUpdateL2Area(p + step, line, (after - p) / step, opp);
}

bool GameInfo::XlPutStone(int p, int side) {
  if (!PosInBoard(p) || _layer1[p] != EmptyPoint || _num >= kBoardPoints || (side != 0 && side != 1))
    return false;
  m_undoStart[_num] = m_nUndo;
  m_p5Before[_num][0] = _p5[0];
  m_p5Before[_num][1] = _p5[1];
  _layer1[p] = static_cast<uint8_t>(side);
  _moves[_num++] = static_cast<uint8_t>(p);
  _hashIndex ^= _Z_Index[side][p];
  _hashCheck ^= _Z_Check[side][p];
  m_bPlacing = true;
  for (int line = 0; line < 4; ++line) XlPutStoneLine(p, line, side);

  // The point is dead for the opponent.
  const int opp = OPP(side);
  for (int line = 0; line < 4; ++line)
    if (_layer2[opp][line][p] != FSP_DEAD) Journal2(opp, line, p, FSP_DEAD);
  Journal3(opp, p, FMP_DEAD);
  m_bPlacing = false;
  return true;
}

void GameInfo::XlRemoveStone() {
  if (_num <= 0) return;
  const int p = _moves[_num - 1];
  const int side = _layer1[p];
  if (side == EmptyPoint) {
    EngineLog("Side is empty!");
    return;
  }
  --_num;
  _layer1[p] = EmptyPoint;
  _hashIndex ^= _Z_Index[side][p];
  _hashCheck ^= _Z_Check[side][p];
  // Undo the placement's pattern changes, newest first.
  const size_t start = m_undoStart[_num];
  uint8_t* layer2 = &_layer2[0][0][0];
  uint8_t* layer3 = &_layer3[0][0];
  for (size_t i = m_nUndo; i > start; --i) {
    const UndoEntry& u = m_undo[i - 1];
    if (u.offset < 8 * kPackedPoints) {
      layer2[u.offset] = u.old;
    } else {
      const int k = u.offset - 8 * kPackedPoints;
      const int s = k / kPackedPoints;
      --_att[s][layer3[k]];
      ++_att[s][u.old];
      layer3[k] = u.old;
    }
  }
  m_nUndo = static_cast<uint32_t>(start);
  _p5[0] = m_p5Before[_num][0];
  _p5[1] = m_p5Before[_num][1];
}

int GameInfo::XlLoadPosFormat(const POSFORMAT& record) {
  XlReset();
  if (Exiting() || record.num > kBoardPoints) return 0;
  for (int i = 0; i < record.num; ++i)
    if (!XlPutStone(record.pos[i], getSIDE(i))) return 0;
  return 1;
}

// ---------------------------------------------------------------------------
// Forbidden points

bool GameInfo::XlIsF(int p) {
  if (!m_bIsForbid || Exiting() || !PosInBoard(p) || _layer1[p] != EmptyPoint) return false;
  switch (_layer3[Black][p]) {
    case FMP_33:
    case FMP_433:
      return XlIs33F(p);
    case FMP_44:
    case FMP_L:
      return true;
    default:
      return false;
  }
}

bool GameInfo::XlIs33F(int p) {
  int trues = 0;
  for (int line = 0; line < 4 && trues < 2; ++line) {
    if (Exiting()) return false;
    if (XlIsTrue3(p, line)) ++trues;
  }
  return trues >= 2;
}

bool GameInfo::XlIsTrue3(int p, int line) {
  if (Exiting() || !PosInBoard(p) || _layer2[Black][line][p] != FSP_3) return false;
  if (!XlPutStone(p, Black)) return false;

  const int step = _PLUS[line];
  const int first = p - _BEGIN[line][p];
  const int last = p + _END[line][p];
  bool result = false;
  for (int dir = 0; dir < 2 && !result; ++dir) {
    const int d = dir == 0 ? -step : step;
    const int edge = dir == 0 ? first : last;
    int q = p;
    while (q != edge) {
      q += d;
      if (q == edge || _layer1[q] == White) break;  // edges are never candidates
      if (_layer1[q] == Black) continue;
      // The nearest empty cell: a true three needs it to make an open four
      // that is not itself forbidden.
      result = _layer2[Black][line][q] == FSP_4 && !XlIsF(q);
      break;
    }
  }
  XlRemoveStone();
  return result;
}

// ---------------------------------------------------------------------------
// Judge

int GameInfo::XlCheckLastMove(const POSFORMAT& record) {
  const int n = record.num;
  if (n <= 5 || n > kBoardPoints || Exiting()) return kJudgeNone;
  POSFORMAT head = record;
  head.num = static_cast<uint8_t>(n - 1);
  if (!XlLoadPosFormat(head)) return kJudgeNone;
  const int q = record.pos[n - 1];
  const int s = getSIDE(n - 1);
  if (!PosInBoard(q)) return kJudgeNone;
  if (_layer1[q] != EmptyPoint) return kJudgeRepeated;
  const uint8_t code = _layer3[s][q];
  if (code == FMP_5 || (code == FMP_L && !m_bIsForbid)) return kJudgeFive;
  if (s == Black && XlIsF(q)) return kJudgeForbidden;
  return kJudgeNone;
}

int GameInfo::getNowPosGrade(const POSFORMAT& record) {
  const int n = record.num;
  if (n <= 5 || n > kBoardPoints || Exiting()) return 0;
  POSFORMAT head = record;
  head.num = static_cast<uint8_t>(n - 1);
  if (!XlLoadPosFormat(head)) return 0;
  const int q = record.pos[n - 1];
  if (!PosInBoard(q)) return 0;
  if (_layer1[q] != EmptyPoint) return -1;
  return _layer3[getSIDE(n - 1)][q];
}

// ---------------------------------------------------------------------------
// The match record and the quick board

void GameInfo::initGameInfo(bool bForbid) {
  m_bIsForbid = bForbid;
  m_bIsPutForbid = false;
  clearChessBoard();
  init_data();
}

void GameInfo::clearChessBoard() {
  _pos = POSFORMAT{};
  std::memset(_map, EmptyPoint, sizeof _map);
}

void GameInfo::chess_down(int x, int y) {
  if (x < 0 || x >= BW || y < 0 || y >= BW) return;
  cb_status[x][y] = (_pos.num & 1) ? WHITE_CHESSMAN : BLACK_CHESSMAN;
}

void GameInfo::init_data() {
  for (auto& column : cb_status)
    for (int& cell : column) cell = NO_CHESSMAN;
}

}  // namespace gomoku
