// The engine's deterministic bench: a fixed list of mid-game positions,
// written here as moves, each searched as a level-4 move at a fixed node
// budget. The total of the nodes searched is the bench's signature: a change
// that must not alter play keeps it (quote it in such commits); the time
// gives the nodes per second.
//
//   SignatureBench result = RunSignatureBench(engine);   // engine set up
//   printf("%llu nodes, %.0f nodes/s\n", result.nodes, result.NodesPerSecond());
//
// Standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/board.h"

namespace gomoku {

class GameInfo;

struct SignatureBench {
  uint64_t nodes = 0;  // search and four-threat nodes, every position
  uint64_t positions = 0;
  double seconds = 0;
  std::vector<int> moves;  // the move chosen in each position (packed point)
  double NodesPerSecond() const { return seconds > 0 ? nodes / seconds : 0; }
};

// The bench's positions as moves "x,y x,y ...", Black first.
const std::vector<std::string>& SignaturePositions();
// Reads "x,y x,y ..." into a record; false for any other text.
bool ParseMoves(const std::string& text, POSFORMAT* record);

// Searches every position once at the node budget (level 4, rule off). The
// engine must have its tables (XlInitialize); its settings are left changed.
SignatureBench RunSignatureBench(GameInfo& engine, uint32_t node_budget = 20'000);

}  // namespace gomoku
