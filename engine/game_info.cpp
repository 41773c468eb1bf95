#include "engine/game_info.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/engine_log.h"

// The placement's per-line and per-segment steps are forced inline: as
// calls they spend much of the placement passing arguments and reloading
// the tables' addresses.
#if defined(__GNUC__)
#define GOMOKU_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define GOMOKU_ALWAYS_INLINE inline
#endif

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
  std::fill(&m_l2Key[0][0], &m_l2Key[0][0] + 2 * kPackedPoints,
            static_cast<uint16_t>(L2Key(FSP_1, FSP_1, FSP_1, FSP_1)));
  std::memset(m_lineStones, 0, sizeof m_lineStones);
  std::memset(m_fourPoints, 0, sizeof m_fourPoints);
  std::memset(_att, 0, sizeof _att);
  _p5[0] = _p5[1] = PASS;
  _num = 0;
  m_nUndo = 0;
  _hashIndex = _hashCheck = 0;
  XlResetHistoryTable();
  _node = _vc4_node = _block_node = 0;
  _vc4_p = PASS;
}

inline void GameInfo::SetPointCode(int side, int p, uint8_t oldCode, uint8_t code) {
  --_att[side][oldCode];
  ++_att[side][code];
  NoteFourClass(side, p, oldCode, code);
  _layer3[side][p] = code;
}

namespace {

// The codes of a segment too short for five.
constexpr uint8_t kDeadSegment[BW] = {};

// The segment through cell k of a line that holds none of the other side's
// stones (other, as bits of the line): its first and its last cell.
GOMOKU_ALWAYS_INLINE int SegmentFirst(uint32_t other, int k) {
  const uint32_t below = other & ((1u << k) - 1);
  return below ? std::bit_width(below) : 0;
}
GOMOKU_ALWAYS_INLINE int SegmentLast(uint32_t other, int k, int last) {
  const uint32_t above = other >> (k + 1);
  return above ? k + std::countr_zero(above) : last;
}

// The bits of a line's mask within reach cells of cell at, cell at on bit
// reach.
GOMOKU_ALWAYS_INLINE uint32_t BitsNear(uint32_t line, int at, int reach) {
  const uint32_t window = at >= reach ? line >> (at - reach) : line << (reach - at);
  return window & ((1u << (2 * reach + 1)) - 1);
}

}  // namespace

GOMOKU_ALWAYS_INLINE const uint8_t* GameInfo::SegmentCodes(int side, int len, uint32_t mask,
                                                           uint8_t* scratch) const {
  if (len < 5) return kDeadSegment;
  if (_cache[side][len]) return _cache[side][len] + mask * static_cast<uint32_t>(len);
  XlInitCacheLine(side, len, mask, scratch);
  return scratch;
}

// Inlined into the placement: the loop's pointers and indices stay in
// registers. Cells are walked by their offsets in the flat arrays (cell in
// _layer2, point in _layer3 and m_l2Key), which are also what the journal
// notes.
template <int side, int direction>
GOMOKU_ALWAYS_INLINE GameInfo::UndoEntry* GameInfo::UpdateSegment(int line, int from, int len,
                                                                  uint32_t stones,
                                                                  UndoEntry* journal) {
  // 1. The segment's new codes.
  uint8_t direct[BW];
  const uint8_t* codes = SegmentCodes(side, len, (stones >> from) & ((1u << len) - 1), direct);

  // 2. Each cell that changes: its old codes to the journal, its line code
  // and key, and its point code when the key classifies differently.
  uint8_t* const lines = &_layer2[0][0][0];
  uint16_t* const keys = &m_l2Key[0][0];
  uint8_t* const points = &_layer3[0][0];
  const uint8_t* const classify = _L2toL3[side];
  int* const att = _att[side];
  constexpr int step = _PLUS[direction];
  constexpr int weight = kL2Weight[direction];
  const int first = LinePoint(direction, line, from);
  int cell = (side * 4 + direction) * kPackedPoints + first;
  int point = side * kPackedPoints + first;
  for (const uint8_t* const end = codes + len; codes != end; ++codes, cell += step, point += step) {
    const uint8_t code = *codes;
    const uint8_t oldLine = lines[cell];
    if (code == oldLine) continue;
    const uint16_t oldKey = keys[point];
    const uint8_t oldPoint = points[point];
    *journal++ = {static_cast<uint16_t>(cell), static_cast<uint16_t>(point), oldKey, oldLine,
                  oldPoint};
    const uint16_t key = static_cast<uint16_t>(oldKey + (code - oldLine) * weight);
    lines[cell] = code;
    keys[point] = key;
    const uint8_t now = classify[key];
    if (now != oldPoint) {
      --att[oldPoint];
      ++att[now];
      // point / 64 and point % 64 index m_fourPoints as a flat array too.
      (&m_fourPoints[0][0])[point >> 6] ^= FourClassFlip(oldPoint, now) << (point & 63);
      points[point] = now;
    }
    if (now == FMP_5) _p5[side] = static_cast<uint8_t>(point);
  }
  return journal;
}

void GameInfo::XlUpdateL2Area(int start, int line, int len, int side) {
  if (len <= 0 || !PosInBoard(start)) return;
  const int index = kBoardLines.index[line][start];
  const int k = kBoardLines.pos[line][start];
  len = std::min(len, kBoardLines.length[line][index] - k);
  using Update = UndoEntry* (GameInfo::*)(int, int, int, uint32_t, UndoEntry*);
  static constexpr Update kUpdates[2][4] = {
      {&GameInfo::UpdateSegment<0, 0>, &GameInfo::UpdateSegment<0, 1>,
       &GameInfo::UpdateSegment<0, 2>, &GameInfo::UpdateSegment<0, 3>},
      {&GameInfo::UpdateSegment<1, 0>, &GameInfo::UpdateSegment<1, 1>,
       &GameInfo::UpdateSegment<1, 2>, &GameInfo::UpdateSegment<1, 3>}};
  // The journal's free end serves as scratch: nothing is kept.
  (this->*kUpdates[side & 1][line & 3])(index, k, len, m_lineStones[side][line][index],
                                        &m_undo[m_nUndo]);
}

template <int side, int line, GameInfo::Upkeep upkeep>
GOMOKU_ALWAYS_INLINE GameInfo::UndoEntry* GameInfo::XlPutStoneLine(int p, UndoEntry* journal) {
  constexpr int opp = OPP(side);
  const int index = kBoardLines.index[line][p];
  const int k = kBoardLines.pos[line][p];
  const int last = kBoardLines.length[line][index] - 1;
  const uint32_t own = m_lineStones[side][line][index];
  const uint32_t other = m_lineStones[opp][line][index];

  // 1. The placing side's segment through p, bounded by opponent stones.
  if constexpr (upkeep != Upkeep::kOpponent) {
    const int s = SegmentFirst(other, k);
    journal =
        UpdateSegment<side, line>(index, s, SegmentLast(other, k, last) - s + 1, own, journal);
  }
  if constexpr (upkeep == Upkeep::kPlacer) return journal;

  // 2. The opponent's segment is split in two by the new stone.
  const int before = SegmentFirst(own, k);
  if (before != k) journal = UpdateSegment<opp, line>(index, before, k - before, other, journal);
  const int after = SegmentLast(own, k, last);
  if (after != k) journal = UpdateSegment<opp, line>(index, k + 1, after - k, other, journal);
  return journal;
}

template <int side, GameInfo::Upkeep upkeep>
GOMOKU_ALWAYS_INLINE GameInfo::UndoEntry* GameInfo::XlPutStoneLines(int p, UndoEntry* journal) {
  journal = XlPutStoneLine<side, 0, upkeep>(p, journal);
  journal = XlPutStoneLine<side, 1, upkeep>(p, journal);
  journal = XlPutStoneLine<side, 2, upkeep>(p, journal);
  return XlPutStoneLine<side, 3, upkeep>(p, journal);
}

bool GameInfo::XlPutStone(int p, int side) { return PlaceStone<Upkeep::kBoth>(p, side); }

bool GameInfo::PutChainStone(int p, int side, int attacker) {
  return side == attacker ? PlaceStone<Upkeep::kPlacer>(p, side)
                          : PlaceStone<Upkeep::kOpponent>(p, side);
}

template <GameInfo::Upkeep upkeep>
bool GameInfo::PlaceStone(int p, int side) {
  if (!PosInBoard(p) || _layer1[p] != EmptyPoint || _num >= kBoardPoints ||
      (side != 0 && side != 1))
    return false;
  m_undoStart[_num] = m_nUndo;
  m_p5Before[_num][0] = _p5[0];
  m_p5Before[_num][1] = _p5[1];
  std::memcpy(m_attBefore[_num], _att, sizeof _att);
  std::memcpy(m_fourPointsBefore[_num], m_fourPoints, sizeof m_fourPoints);
  _layer1[p] = static_cast<uint8_t>(side);
  _moves[_num++] = static_cast<uint8_t>(p);
  _hashIndex ^= _Z_Index[side][p];
  _hashCheck ^= _Z_Check[side][p];
  // The search reads its tables right after its own stones; a chain of
  // fours reads the four-threat table two stones on (PrefetchAfterBlock).
  if constexpr (upkeep == Upkeep::kBoth) PrefetchTables();
  ToggleLineStones(p, side);  // p was empty: its bits were clear
  UndoEntry* journal = &m_undo[m_nUndo];
  journal = side == Black ? XlPutStoneLines<Black, upkeep>(p, journal)
                          : XlPutStoneLines<White, upkeep>(p, journal);
  if constexpr (upkeep == Upkeep::kPlacer) {
    m_nUndo = static_cast<uint32_t>(journal - &m_undo[0]);
    return true;
  }

  // The point is dead for the opponent: its line codes go, and with them
  // its point code (each entry notes the codes from before).
  const int opp = OPP(side);
  const uint8_t oldPoint = _layer3[opp][p];
  for (int line = 0; line < 4; ++line) {
    uint8_t& cell = _layer2[opp][line][p];
    if (cell == FSP_DEAD) continue;
    uint16_t& key = m_l2Key[opp][p];
    *journal++ = {static_cast<uint16_t>(&cell - &_layer2[0][0][0]),
                  static_cast<uint16_t>(opp * kPackedPoints + p), key, cell, oldPoint};
    key = static_cast<uint16_t>(key - cell * kL2Weight[line]);
    cell = FSP_DEAD;
  }
  if (oldPoint != FMP_DEAD) SetPointCode(opp, p, oldPoint, FMP_DEAD);
  m_nUndo = static_cast<uint32_t>(journal - &m_undo[0]);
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
  PrefetchTables();
  ToggleLineStones(p, side);  // p held side's stone: its bits were set
  // Undo the placement's pattern changes, newest first (a point changed
  // twice ends with its codes from before the first change), then the
  // counters.
  const size_t start = m_undoStart[_num];
  uint8_t* layer2 = &_layer2[0][0][0];
  uint8_t* layer3 = &_layer3[0][0];
  uint16_t* keys = &m_l2Key[0][0];
  const UndoEntry* journal = &m_undo[0];
  for (size_t i = m_nUndo; i > start; --i) {
    const UndoEntry& u = journal[i - 1];
    layer2[u.cell] = u.oldLine;
    keys[u.point] = u.oldKey;
    layer3[u.point] = u.oldPoint;
  }
  m_nUndo = static_cast<uint32_t>(start);
  _p5[0] = m_p5Before[_num][0];
  _p5[1] = m_p5Before[_num][1];
  std::memcpy(_att, m_attBefore[_num], sizeof _att);
  std::memcpy(m_fourPoints, m_fourPointsBefore[_num], sizeof m_fourPoints);
}

// ---------------------------------------------------------------------------
// Codes read from the stones

const uint8_t* GameInfo::SegmentCodesNow(int side, int direction, int p, int& from, int& len,
                                         uint8_t* scratch) const {
  const int index = kBoardLines.index[direction][p];
  const int k = kBoardLines.pos[direction][p];
  const int last = kBoardLines.length[direction][index] - 1;
  const uint32_t own = m_lineStones[side][direction][index];
  const uint32_t other = m_lineStones[OPP(side)][direction][index];
  from = SegmentFirst(other, k);
  len = SegmentLast(other, k, last) - from + 1;
  return SegmentCodes(side, len, (own >> from) & ((1u << len) - 1), scratch);
}

uint8_t GameInfo::LineCodeNow(int side, int direction, int p) const {
  uint8_t scratch[BW];
  int from = 0, len = 0;
  const uint8_t* codes = SegmentCodesNow(side, direction, p, from, len, scratch);
  return codes[kBoardLines.pos[direction][p] - from];
}

uint8_t GameInfo::PointCodeNow(int side, int p) const {
  int key = 0;
  for (int direction = 0; direction < 4; ++direction)
    key += LineCodeNow(side, direction, p) * kL2Weight[direction];
  return _L2toL3[side][key];
}

uint8_t GameInfo::FourClassCodeNow(int side, int p) const {
  // A four, five or overline through p needs three of side's stones within
  // four cells of p on its line.
  uint32_t near = 0;
  for (int direction = 0; direction < 4; ++direction) {
    uint32_t window = BitsNear(m_lineStones[side][direction][kBoardLines.index[direction][p]],
                               kBoardLines.pos[direction][p], 4);
    window &= window - 1;
    window &= window - 1;
    near |= window;
  }
  if (near == 0) return FMP_DEAD;
  const uint8_t code = PointCodeNow(side, p);
  return IsFourClass(code) ? code : FMP_DEAD;
}

int GameInfo::WinPointsAfter(int side, int p, int* first) {
  // The stone counts in the lines' masks and on the board, nothing else.
  ToggleLineStones(p, side);
  _layer1[p] = static_cast<uint8_t>(side);
  const int count = WinPointsOnLinesNow(side, p, first);
  _layer1[p] = EmptyPoint;
  ToggleLineStones(p, side);
  return count;
}

int GameInfo::WinPointsOnLinesNow(int side, int p, int* first) const {
  // An overline wins for Black only without the rule (White's codes have none).
  const uint8_t overline = side == Black && m_bIsForbid ? FSP_5 : FSP_L;
  uint8_t scratch[BW];
  int count = 0;
  int low = PASS;
  for (int direction = 0; direction < 4; ++direction) {
    // The lines through p meet only there, and a point of five (or
    // overline) of side on one lies within five cells of p, four of side's
    // stones with it.
    const int index = kBoardLines.index[direction][p];
    const int at = kBoardLines.pos[direction][p];
    uint32_t near = BitsNear(m_lineStones[side][direction][index], at, 5);
    near &= near - 1;
    near &= near - 1;
    near &= near - 1;
    if (near == 0) continue;  // fewer than four
    int from = 0, len = 0;
    const uint8_t* codes = SegmentCodesNow(side, direction, p, from, len, scratch);
    const int k = at - from;
    const int end = std::min(len, k + 6);
    for (int i = std::max(0, k - 5); i < end; ++i) {
      if (codes[i] != FSP_5 && codes[i] != overline) continue;
      const int x = LinePoint(direction, index, from + i);
      if (_layer1[x] != EmptyPoint) continue;
      ++count;
      low = std::min(low, x);
    }
  }
  *first = low;
  return count;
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
    case FMP_433: return XlIs33F(p);
    case FMP_44:
    case FMP_L: return true;
    default: return false;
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
  // Only Black's codes are read.
  if (!PutChainStone(p, Black, Black)) return false;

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

bool GameInfo::AppendMove(int p) {
  if (!PosInBoard(p) || _map[p] != EmptyPoint || _pos.num >= kBoardPoints) return false;
  const int side = getSIDE(_pos.num);
  cb_status[POSX(p)][POSY(p)] = side == Black ? BLACK_CHESSMAN : WHITE_CHESSMAN;
  _map[p] = static_cast<uint8_t>(side);
  _pos.pos[_pos.num++] = static_cast<uint8_t>(p);
  return true;
}

int GameInfo::TakeBackMove() {
  if (_pos.num == 0) return PASS;
  const int p = _pos.pos[--_pos.num];
  _pos.pos[_pos.num] = 0;
  _map[p] = EmptyPoint;
  cb_status[POSX(p)][POSY(p)] = NO_CHESSMAN;
  return p;
}

bool GameInfo::LoadMatchRecord(const POSFORMAT& record) {
  if (record.num > kBoardPoints) return false;
  bool seen[kPackedPoints] = {};
  for (int i = 0; i < record.num; ++i) {
    const int p = record.pos[i];
    if (!PosInBoard(p) || seen[p]) return false;
    seen[p] = true;
  }
  clearChessBoard();
  init_data();
  for (int i = 0; i < record.num; ++i) AppendMove(record.pos[i]);
  return true;
}

}  // namespace gomoku
