// The search's tables and constants: search values, limits, the entries of the
// transposition and four-threat tables, the history node, and the two fixed
// Zobrist key tables.
#pragma once

#include <array>
#include <cstdint>

namespace gomoku {

// Search values: a win for the side to move, a loss, and "no value".
inline constexpr int INF = 10;
inline constexpr int UNV = -120;

// Search limits.
inline constexpr int MAX_VC4_NODE = 1'000'000;
inline constexpr int NOR_VC4_NODE = 10'000;
inline constexpr int MAX_SEARCH_NODE = 10'000;
inline constexpr int MAX_DEPTH = 18;
inline constexpr int EXT_DEPTH = 3;
// The node budget of a move at an AI level. The depth caps of levels 3 and 4
// (12 and MAX_DEPTH) hardly ever bind under the same budget, so the two
// levels would play alike; level 4 gets ten times the nodes.
constexpr uint32_t SearchNodeBudget(int level) {
  return level >= 4 ? 10u * MAX_SEARCH_NODE : MAX_SEARCH_NODE;
}
// No further iteration starts once the four-threat nodes of a move pass this
// many times the search-node budget.
inline constexpr uint32_t kVc4NodesPerSearchNode = 10;
// An iteration still running twice the budget past it, but at most this many
// search nodes (and ten times as many four-threat nodes past theirs), is
// abandoned.
inline constexpr uint32_t kHardOverrunNodes = 2 * MAX_SEARCH_NODE;
// The first iteration's hard limits are this many times the others': a
// deep four-threat tactic can take it past them, and abandoning it leaves no
// completed move (it lost a win proven at depth 8 on the bench positions).
inline constexpr uint32_t kFirstIterationOverrun = 3;
// When even the first iteration is abandoned, one iteration at this standard
// depth (root depth twice it) follows on the later iterations' hard limits:
// it needs a small part of the first's nodes, and its move is a completed
// iteration's.
inline constexpr int kShallowStdDepth = 2;

inline constexpr uint32_t HASHTT_SIZE = 4'194'304;
inline constexpr uint32_t VC4TT_SIZE = 1'048'576;

// Transposition table flags.
inline constexpr uint8_t HTTEXACT = 0;
inline constexpr uint8_t HTTALPHA = 1;  // upper bound
inline constexpr uint8_t HTTBETA = 2;   // lower bound

struct HASHTTITEM {
  uint32_t key;      // the position's check key
  int8_t depth;      // remaining depth of the stored search
  int8_t std_depth;  // standard depth at the time
  int8_t value;
  uint8_t flag;
};
static_assert(sizeof(HASHTTITEM) == 8);

struct VC4TTITEM {
  uint32_t key;  // the position's check key
  int8_t value;  // INF: a win; below INF: no win by fours (a refutation)
  uint8_t p;     // the winning point; PASS for a refutation
  uint8_t pad[2];
};
static_assert(sizeof(VC4TTITEM) == 8);

// A point in a side's move-ordering list, which runs from its head by
// non-increasing value.
struct HISTORYNODE {
  uint8_t p = 0;
  uint32_t value = 0;
  HISTORYNODE* pLeft = nullptr;   // towards the head
  HISTORYNODE* pRight = nullptr;  // towards the tail
};

namespace zobrist_detail {

constexpr uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

using KeyTable = std::array<std::array<uint32_t, 256>, 2>;

constexpr KeyTable MakeKeys(uint64_t seed) {
  KeyTable t{};
  uint64_t state = seed;
  for (auto& side : t)
    for (auto& key : side) key = static_cast<uint32_t>(SplitMix64(state) >> 32);
  return t;
}

}  // namespace zobrist_detail

// The Zobrist keys [side][point]: fixed well-mixed 32-bit numbers, computed at
// compile time so they are constant data.
inline constexpr zobrist_detail::KeyTable _Z_Index =
    zobrist_detail::MakeKeys(0x5A0B1C2D3E4F6071ull);
inline constexpr zobrist_detail::KeyTable _Z_Check =
    zobrist_detail::MakeKeys(0x0F1E2D3C4B5A6978ull);
// Folded into both keys while the forbidden rule is on, so results found under
// one rule are never read under the other.
inline constexpr uint32_t kRuleIndexKey = 0x9E3779B9u;
inline constexpr uint32_t kRuleCheckKey = 0x7F4A7C15u;

}  // namespace gomoku
