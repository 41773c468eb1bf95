// The search position: one-time set-up of the segment tables, the hash tables
// and the move-ordering lists; the transposition table; history ordering.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/engine_log.h"
#include "engine/game_info.h"

namespace gomoku {

namespace {

void* ZeroedBlock(size_t bytes) { return std::calloc(1, bytes); }

constexpr int kCacheBytesPerSide = 917'408;  // sum of n * 2^n for n = 5..15

}  // namespace

// Applies to blocks not yet allocated, so set it before XlInitialize. XlDispose and FreeTables
// pass the blocks to std::free, so a replacement must return memory std::free accepts, and zeroed,
// since set-up does not clear the hash tables.
void GameInfo::SetTableAllocator(TableAllocator allocate) { m_fnAllocate = std::move(allocate); }

// ---------------------------------------------------------------------------
// Set-up

void GameInfo::XlInitialize() {
  // 1. Once only.
  EngineLog("HelloWorld::XlInitialize() is go");
  // Set at the very end, so a set-up that stopped half-way can run again; it then keeps the hash
  // tables it already has.
  if (_initialized) return;
  EngineLog("Initializing run");

  // 2. The segment tables.
  if (m_bNeedInitCache && !XlInitCache()) return;

  // 3. Geometry, classification, keys.
  XlInitBeginEnd();
  XlInitL2toL3();
  XlInitZobrist();
  // The steps above report nothing, so an exit request that made them leave early is caught here,
  // before 48 MiB of hash tables are allocated.
  if (Exiting()) return;

  // 4. The transposition and four-threat tables.
  const TableAllocator& allocate = m_fnAllocate ? m_fnAllocate : TableAllocator(ZeroedBlock);
  if (!_hashTT) _hashTT = static_cast<HASHTTITEM*>(allocate(sizeof(HASHTTITEM) * HASHTT_SIZE));
  for (auto& table : _VC4TT)
    if (!table) table = static_cast<VC4TTITEM*>(allocate(sizeof(VC4TTITEM) * VC4TT_SIZE));
  if (!_hashTT || !_VC4TT[0] || !_VC4TT[1]) {
    XlDispose();
    EngineLog("Initializing stop because _hashTT == null");
    return;
  }

  // 5. The ordering lists: each node is inserted at the head, so the list
  // runs (14,14), (14,13), ..., (0,0).
  if (!m_pHistoryNodes) {
    m_pHistoryNodes = static_cast<HISTORYNODE*>(allocate(sizeof(HISTORYNODE) * 2 * kBoardPoints));
    if (!m_pHistoryNodes) {
      XlDispose();
      EngineLog("Initializing stop because side:0,x:0,y:0,p = new HISTORYNODE(), p == null");
      return;
    }
  }
  for (int side = 0; side < 2; ++side) {
    _historyOrder[side] = nullptr;
    int i = 0;
    for (int x = 0; x < BW; ++x) {
      for (int y = 0; y < BW; ++y) {
        HISTORYNODE* node = &m_pHistoryNodes[side * kBoardPoints + i++];
        *node = HISTORYNODE{static_cast<uint8_t>(MAKEPOS(x, y)), 0, nullptr, _historyOrder[side]};
        if (_historyOrder[side]) _historyOrder[side]->pLeft = node;
        _historyOrder[side] = node;
        _historyTable[side][node->p] = node;
      }
    }
    // m_order maps rank to point and m_rank maps point to rank. XlAdjustHistoryOrder has to change
    // both together with the links.
    int rank = 0;
    for (HISTORYNODE* node = _historyOrder[side]; node; node = node->pRight, ++rank) {
      m_order[side][rank] = node->p;
      m_rank[side][node->p] = static_cast<uint8_t>(rank);
    }
  }

  // 6. Done.
  _initialized = 1;
}

// Builds, for each side, length n and n-bit mask, a row of n bytes at offset mask * n in the table
// for n. For n = 5 that is 32 rows or 160 bytes, so the table for n = 6 starts at 160. A false
// return leaves m_bNeedInitCache set, and the next set-up tries again.
bool GameInfo::XlInitCache() {
  if (Exiting()) {
    EngineLog("HelloWorld::XlInitCache stop because g_bIsPlayerExit true");
    return false;
  }
  const TableAllocator& allocate = m_fnAllocate ? m_fnAllocate : TableAllocator(ZeroedBlock);
  auto* block = static_cast<uint8_t*>(allocate(2 * kCacheBytesPerSide));
  if (!block) return false;
  uint8_t* tables[2][16] = {};
  uint8_t* next = block;
  for (int side = 0; side < 2; ++side) {
    for (int n = 5; n <= 15; ++n) {
      tables[side][n] = next;
      _cacheCount[side][n] = n << n;
      for (uint32_t mask = 0; mask < (1u << n); ++mask)
        XlInitCacheLine(side, n, mask, next + mask * static_cast<uint32_t>(n));
      next += n << n;
    }
  }
  // Published only once complete: segment updates read them as soon as they are set.
  m_pCacheBlock = block;
  std::memcpy(_cache, tables, sizeof _cache);
  m_bNeedInitCache = false;
  return true;
}

// Stores how far the position number drops to the first point of a line and rises to the last, in
// steps of 1, 16, 15 and 17. For x = 3, y = 5, direction 2 gives 15 * min(5, 11) = 75 back and 15
// * min(9, 3) = 45 ahead: a line of 9 points.
void GameInfo::XlInitBeginEnd() {
  if (Exiting()) {
    EngineLog("HelloWorld::XlInitBeginEnd is stop because g_bIsPlayerExit true");
    return;
  }
  std::memset(_BEGIN, 0, sizeof _BEGIN);
  std::memset(_END, 0, sizeof _END);
  for (int p = 0; p < 255; ++p) {
    if (!PosInBoard(p)) continue;
    const int a = POSX(p), d = POSY(p);
    _BEGIN[0][p] = static_cast<int16_t>(a);
    _END[0][p] = static_cast<int16_t>(14 - a);
    _BEGIN[1][p] = static_cast<int16_t>(16 * d);
    _END[1][p] = static_cast<int16_t>(16 * (14 - d));
    _BEGIN[2][p] = static_cast<int16_t>(15 * std::min(d, 14 - a));
    _END[2][p] = static_cast<int16_t>(15 * std::min(14 - d, a));
    _BEGIN[3][p] = static_cast<int16_t>(17 * std::min(d, a));
    _END[3][p] = static_cast<int16_t>(17 * std::min(14 - d, 14 - a));
  }
}

void GameInfo::XlInitL2toL3() {
  if (Exiting()) {
    EngineLog("HelloWorld::XlInitL2toL3 is stop because g_bIsPlayerExit true");
    return;
  }
  // Qualified because the member of the same name hides the namespace function.
  gomoku::XlInitL2toL3(_L2toL3);
}

void GameInfo::XlInitZobrist() {
  // The key tables are constant data (search_tables.h): nothing to load.
  if (Exiting()) EngineLog("HelloWorld::XlInitZobrist is stop because g_bIsPlayerExit true");
}

// Undoes a set-up except for the hash tables, which stay allocated for the next one. While exiting
// it does nothing.
void GameInfo::XlDispose() {
  if (Exiting()) {
    EngineLog("HelloWorld::XlDispose is stop because g_bIsPlayerExit true");
    return;
  }
  // The segment tables go, and must be built again by the next set-up.
  std::memset(_cache, 0, sizeof _cache);
  std::memset(_cacheCount, 0, sizeof _cacheCount);
  std::free(m_pCacheBlock);
  m_pCacheBlock = nullptr;
  m_bNeedInitCache = true;
  // The ordering lists are unlinked.
  _historyOrder[0] = _historyOrder[1] = nullptr;
  std::memset(_historyTable, 0, sizeof _historyTable);
  std::free(m_pHistoryNodes);
  m_pHistoryNodes = nullptr;
  _initialized = 0;
}

// Releases the hash tables too, even while exiting; std::free ignores null, so a partial set-up
// needs no checks.
void GameInfo::FreeTables() {
  std::memset(_cache, 0, sizeof _cache);
  std::free(m_pCacheBlock);
  std::free(m_pHistoryNodes);
  std::free(_hashTT);
  std::free(_VC4TT[0]);
  std::free(_VC4TT[1]);
  m_pCacheBlock = nullptr;
  m_pHistoryNodes = nullptr;
  _hashTT = nullptr;
  _VC4TT[0] = _VC4TT[1] = nullptr;
  _historyOrder[0] = _historyOrder[1] = nullptr;
  _initialized = 0;
}

void GameInfo::ClearVc4Tables() {
  for (VC4TTITEM* table : _VC4TT)
    if (table) std::memset(table, 0, sizeof(VC4TTITEM) * VC4TT_SIZE);
}

// ---------------------------------------------------------------------------
// Transposition table

int GameInfo::XlReadHashTT(int alpha, int beta, int depth) {
  if (!_hashTT) return UNV;
  const HASHTTITEM& e = _hashTT[TableIndexKey() % HASHTT_SIZE];
  // The check key tells apart positions that share a slot. The entry must also come from a search
  // at least as deep, in both depth and standard depth, as the one asking.
  if (e.key != TableCheckKey() || e.depth < depth || e.std_depth < _std_depth) return UNV;
  switch (e.flag) {
    case HTTEXACT: return e.value;
    // The stored value is an upper bound: with e.value 2 and alpha 3 the node cannot beat alpha,
    // so alpha is returned; with alpha 1 the bound settles nothing.
    case HTTALPHA: return alpha >= e.value ? alpha : UNV;
    case HTTBETA: return e.value >= beta ? beta : UNV;
    default: return UNV;
  }
}

void GameInfo::XlWriteHashTT(int depth, int value, int flag) {
  // Nothing is stored once the search is stopping, so a value cut short does not reach later
  // reads. Otherwise the slot is overwritten without comparing depths.
  if (!_hashTT || Stopping()) return;
  HASHTTITEM& e = _hashTT[TableIndexKey() % HASHTT_SIZE];
  e.key = TableCheckKey();
  e.depth = static_cast<int8_t>(depth);
  e.std_depth = _std_depth;
  e.value = static_cast<int8_t>(value);
  e.flag = static_cast<uint8_t>(flag);
}

// ---------------------------------------------------------------------------
// History ordering

void GameInfo::XlAdjustHistoryOrder(int p, int side, uint32_t value) {
  if (!PosInBoard(p)) return;
  HISTORYNODE* node = _historyTable[side][p];
  if (!node) return;
  node->value += value;
  if (node == _historyOrder[side]) return;
  // Unlink.
  HISTORYNODE* left = node->pLeft;
  left->pRight = node->pRight;
  if (node->pRight) node->pRight->pLeft = left;
  // Move towards the head past every lower value.
  while (left && left->value < node->value) left = left->pLeft;
  // The array: the points passed move one place towards the tail.
  const int from = m_rank[side][p];
  const int to = left ? m_rank[side][left->p] + 1 : 0;
  // Runs from the tail side so each point is copied before its slot is overwritten. With values A9
  // B6 C4 D4 and D raised to 7, from is 3 and to is 1: C goes to rank 3, B to 2, D to 1.
  for (int r = from; r > to; --r) {
    m_order[side][r] = m_order[side][r - 1];
    m_rank[side][m_order[side][r]] = static_cast<uint8_t>(r);
  }
  m_order[side][to] = static_cast<uint8_t>(p);
  m_rank[side][p] = static_cast<uint8_t>(to);
  if (!left) {
    node->pLeft = nullptr;
    node->pRight = _historyOrder[side];
    _historyOrder[side]->pLeft = node;
    _historyOrder[side] = node;
  } else {
    node->pLeft = left;
    node->pRight = left->pRight;
    if (left->pRight) left->pRight->pLeft = node;
    left->pRight = node;
  }
}

void GameInfo::XlResetHistoryTable() {
  for (int side = 0; side < 2; ++side) {
    HISTORYNODE* head = _historyOrder[side];
    if (!head) continue;
    // Scales the list so its head ends between 8 and 15; a head below 8 is left alone. With a head
    // of 100, d is 12, and 100, 50, 11 become 8, 4, 0. One divisor for the whole list keeps it
    // non-increasing, so links and ranks stay valid.
    const uint32_t d = head->value >> 3;
    if (d == 0) continue;
    for (HISTORYNODE* n = head; n; n = n->pRight) n->value /= d;
  }
}

}  // namespace gomoku
