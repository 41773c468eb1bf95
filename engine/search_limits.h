// What a search may spend, and the thresholds its callers share.
//
//   SearchLimits ........ level, rule, node budget, depth cap, deadline
//   Search levels ....... kFirstSearchLevel, IsSearchLevel, kSearchMoveLimit
//   Proven results ...... kBestEstimate, IsProvenWin
//   Move generation ..... kMoveGenAll, kMoveGenDefence
//
// GameInfo::PrepareSearch takes a SearchLimits: every caller (the AI driver,
// the level player, the engine program, the benches) starts a search with it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/search_tables.h"

namespace gomoku {

// The AI levels from which the alpha-beta search plays; below it the quick AI.
inline constexpr int kFirstSearchLevel = 3;
constexpr bool IsSearchLevel(int level) { return level >= kFirstSearchLevel; }
// After this many stones the search levels hand the game to the quick AI.
inline constexpr int kSearchMoveLimit = 160;

// Search values above kBestEstimate are proofs: a five, a four-threat win, a
// position with no defence. Static values stay at or below it.
inline constexpr int kBestEstimate = INF - 1;
constexpr bool IsProvenWin(int value) { return value > kBestEstimate; }

// The move generator's modes: every candidate, or only the defence points of
// a four-threat win against the side and its own fours.
inline constexpr int kMoveGenAll = 0;
inline constexpr int kMoveGenDefence = 4;

// What the search says after each completed iteration of a clock search.
struct IterationReport {
  int depth = 0;            // the iteration's full-width depth
  int reach = 0;            // its depth with the threat extensions
  int value = 0;            // its value for the side to move
  uint64_t nodes = 0;       // search nodes so far
  uint64_t vc4Nodes = 0;    // four-threat nodes so far
  double seconds = 0;       // since the search started
  std::vector<uint8_t> pv;  // the principal variation from the root
};

struct SearchLimits {
  using Clock = std::chrono::steady_clock;

  // AI level 0..4: level 4 deepens to MAX_DEPTH, the others to 12.
  int level = 4;
  // The forbidden-move rule for Black.
  bool forbid = false;
  // Searched nodes after which no further iteration starts.
  uint32_t nodes = MAX_SEARCH_NODE;
  // Deepest iteration the search may start; 0 takes the level's cap.
  int depthCap = 0;
  // The search stops by itself at this time (none by default: the level
  // searches are stopped by their owners' deadline watches).
  Clock::time_point deadline = Clock::time_point::max();

  // Tournament play, beyond the levels: iterations deepen on the clock from a
  // shallow first one, the node budgets do not bind, and no iteration starts
  // after softDeadline. The search's move is the last completed iteration's
  // (a proven win of the running one goes first).
  bool clockDeepening = false;
  Clock::time_point softDeadline = Clock::time_point::max();
  // Only these root moves are searched, in the generator's order, then the
  // rest of them (empty: every move the generator gives).
  std::vector<uint8_t> rootMoves;
  // Called on the searching thread after each completed clock iteration.
  std::function<void(const IterationReport&)> onIteration;

  // The limits of an AI level: its node budget and depth cap.
  static SearchLimits ForLevel(int level, bool forbid) {
    SearchLimits limits;
    limits.level = level;
    limits.forbid = forbid;
    limits.nodes = SearchNodeBudget(level);
    return limits;
  }
};

}  // namespace gomoku
