// EngineAccess: a white-box test's way to GameInfo's private state, for
// what no sequence of moves lays out or shows: quick-board patterns and
// screen boards out of step with the record (the quick AI's filters), the
// segment tables, the ordering lists and the table entries of the search.
//
//   Boards ......... QuickBoard, ScreenBoard
//   Search tables .. Cells, SegmentTables, SegmentTableSizes, NeedInitCache,
//                    UpdateSegment, Order, Rank, Vc4Table
//   Search state ... BestSoFar, StdDepth, FivePoints, MarkFourBlocks
#pragma once

#include <cstdint>

#include "engine/game_info.h"

namespace gomoku::test {

struct EngineAccess {
  // The quick AI's board [x][y] and the screen board by packed point.
  static auto& QuickBoard(GameInfo& g) { return g.cb_status; }
  static auto& ScreenBoard(GameInfo& g) { return g._map; }

  // The rule position's cells alone (no code follows them): for segment
  // updates of a line laid out by hand.
  static auto& Cells(GameInfo& g) { return g._layer1; }
  // The segment tables [side][length] and their entry counts.
  static auto& SegmentTables(GameInfo& g) { return g._cache; }
  static auto& SegmentTableSizes(GameInfo& g) { return g._cacheCount; }
  static bool NeedInitCache(const GameInfo& g) { return g.m_bNeedInitCache; }
  // Re-evaluates one segment of a line for a side (len cells from start).
  static void UpdateSegment(GameInfo& g, int start, int line, int len, int side) {
    g.XlUpdateL2Area(start, line, len, side);
  }
  // The ordering lists as arrays [side][place] and each point's place.
  static const auto& Order(const GameInfo& g) { return g.m_order; }
  static const auto& Rank(const GameInfo& g) { return g.m_rank; }
  // The four-threat table's entry of side for a table index key.
  static VC4TTITEM& Vc4Table(GameInfo& g, int side, uint32_t index) {
    return g._VC4TT[side][index % VC4TT_SIZE];
  }

  // The best root move so far, as a search publishes it.
  static auto& BestSoFar(GameInfo& g) { return g.m_best_ary; }
  // The standard depth the table entries are written and read under.
  static int8_t& StdDepth(GameInfo& g) { return g._std_depth; }
  // Per side the last point whose code became five.
  static auto& FivePoints(GameInfo& g) { return g._p5; }
  // The tournament search's defence marks of a White closed four's fives.
  static bool& MarkFourBlocks(GameInfo& g) { return g.m_bMarkFourBlocks; }
};

}  // namespace gomoku::test
