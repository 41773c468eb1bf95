// PvsSearch: the tournament engine's alpha-beta search, beyond the game's
// levels. A principal variation search deepening on the clock over the
// engine's rule position, with
//   - a fine static value: the point codes of both sides, weighted, the side
//     to move's own threats worth more than the opponent's;
//   - moves scored by what they make and what they stop, the best few
//     searched (fewer deeper in the tree), late quiet root moves reduced;
//   - the four-threat search at every node: a win by fours ends the node,
//     and when the opponent has one the side plays only its defences and its
//     own fours, down to a few plies past the nominal depth, there only the
//     best few unless they all lose (the defence tables here also mark the
//     points of five of White's closed fours as Black's: a Black stone there
//     stops the four before it is made);
//   - fives and forced blocks played without spending depth;
//   - a pass (null move) at a node that is not threatened and already beats
//     beta: the opponent's reply searched kNullReduction plies shallower;
//   - a transposition table of its own, killer moves and a history table.
//
//   Search ............ 1. set-up and the record, 2. fives, 3. a win by
//                       fours, 4. the root moves, 5. iterative deepening on
//                       the clock, 6. the move
//   Root / Node ....... one iteration's root loop; one node below it
//   Evaluate .......... the static value for the side to move
//   Candidates ........ the moves of a node with their scores
//   Table ............. 12-byte entries keyed by the position's keys
//
// The limits are those GameInfo::PrepareSearch gave the engine: the rule, the
// deadline (hard), the soft deadline (no iteration starts after it), the
// depth cap (the last iteration, when set), the root moves and the iteration
// reports. Values run from -kWin to kWin for the side
// to move; beyond kWinBound they are proofs, kWin minus the plies to the five.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/game_info.h"

namespace gomoku {

class PvsSearch {
 public:
  // The table is allocated here, once. The search works on g's position and
  // four-threat search, so no other search may run on g meanwhile.
  explicit PvsSearch(GameInfo& g);
  PvsSearch(const PvsSearch&) = delete;
  PvsSearch& operator=(const PvsSearch&) = delete;

  // The move for the side to move of record; PASS when none can be given
  // (no tables, a bad record, a full board, stopped before any move).
  // The engine publishes its best moves as the level search does
  // (m_best_ary, m_nCompletedBest) for a caller that stops it.
  int Search(const POSFORMAT& record);

  // Forgets the stored results and the ordering hints (a new game).
  void ClearTable();

  // The last search: its deepest completed iteration, value and nodes.
  int CompletedDepth() const { return completedDepth_; }
  int CompletedValue() const { return completedValue_; }
  uint64_t Nodes() const { return nodes_; }

  static constexpr int kWin = 30'000;
  static constexpr int kWinBound = kWin - 1'000;
  static constexpr bool IsWin(int v) { return v > kWinBound; }
  static constexpr bool IsLoss(int v) { return v < -kWinBound; }

  static constexpr int kMaxDepth = 40;  // iterations
  static constexpr int kMaxPly = 80;    // plies from the root with the extensions
  // Plies past the nominal depth in which a threatened side still defends,
  // and the defences it searches there: its best kDefenceWidth; when all of
  // them lose, every other move that stops the win is searched before the
  // loss counts. On a crowded board both sides are threatened at nearly
  // every node and all defences at every such ply made the tree explode
  // (depth 2 of a 50-stone position: 242k nodes; held to three, 4.4k and
  // the same value and line). At a second a move against Wine: +4.8 +- 1.6
  // points over 598 near games (as White +8.7); four instead of three was
  // level with it over 300 (-0.3 +- 1.9), two and five did less (+3.4 and
  // +1.3 against the build before, +- 3.3 over 150). Beside the width of
  // three, over 150 each: 8 defence plies -2.7 +- 2.8; threatened nodes
  // inside the depth held to 8 -2.7 +- 3.0; the rest of the marked
  // defences searched before the other candidates are tried -4.7 +- 2.9.
  static constexpr int kDefencePlies = 6;
  static constexpr int kDefenceWidth = 3;
  // The four-threat search's budget at a node, and at the root.
  static constexpr uint32_t kNodeVc4Nodes = 4'000;
  static constexpr uint32_t kRootVc4Nodes = 200'000;
  // The pass: from kNullDepth plies left, the reply kNullReduction plies
  // shallower. Without the rule a stone never harms its own side, so a side
  // that beats beta after passing beats it with its best move too; what the
  // pass misses is what the shallower search does not see (and, under the
  // rule, a point Black's own stone would forbid it). At a second a move
  // against Wine it changed nothing measurable (-0.4 +- 1.1 points over
  // 1,200 near games), while a quiet position needed a third of the nodes;
  // from 2 plies left +0.3 +- 2.2 over 300, the reply 3 plies shallower
  // -3.5 +- 3.0 over 200, and a cut at 1 or 2 plies left on the static value
  // alone (reverse futility, 120 a ply) -2.0 +- 1.9 over 600. With the pass,
  // wider nodes (44/34/22) lost 2.9 +- 1.9 over 400, and kDefencePlies at 4
  // 1.2 +- 2.1 over 300.
  static constexpr int kNullDepth = 3;
  static constexpr int kNullReduction = 2;
  // 12-byte entries: 12 MiB.
  static constexpr uint32_t kTableEntries = 1u << 20;
  static constexpr uint64_t kTableBytes = uint64_t{kTableEntries} * 12;

  struct ScoredMove {
    uint8_t p;
    int score;
  };

 private:
  // --- Root and nodes ------------------------------------------------------
  int Root(int depth);
  // mayWinByFours: the side had a win by fours before the opponent's last
  // move (or that is unknown); without one it has none now either.
  int Node(int side, int depth, int alpha, int beta, int ply, bool mayWinByFours);

  // --- Values and moves ----------------------------------------------------
  int Evaluate(int side) const;
  // Empty points side may play, scored; with def only the defences against
  // the opponent's win by fours and side's own fours. The count.
  int Candidates(int side, const DefTable* def, ScoredMove* out);
  // The defences against the opponent's win by fours not yet searched (past
  // the width, or missed by the table): the candidates beyond
  // searched[0..n) after which the opponent wins by fours no longer (or the
  // side has a five to make). The table follows one chain of fours, so a
  // stone that, say, turns one of the side's forced blocks into a four of
  // its own stops the win unmarked. The count.
  int MissedDefences(int side, const ScoredMove* searched, int n, ScoredMove* out);
  // Sorts moves by score, the table's move first, then the killers of ply.
  void Order(ScoredMove* moves, int n, int side, int ply, uint8_t tableMove) const;
  static int Width(int depth);
  bool Legal(int side, int p);

  // --- Stopping ------------------------------------------------------------
  bool Halted() const { return stopped_ || g_.Stopping(); }
  void PollClock();

  // --- Principal variation -------------------------------------------------
  void NotePv(int ply, int move);

  // --- Table ---------------------------------------------------------------
  struct Entry {
    uint32_t check;
    int16_t value;
    int8_t depth;
    uint8_t flag;  // kExact, kLower, kUpper
    uint8_t move;
    uint8_t generation;
    uint16_t pad;
  };
  static_assert(sizeof(Entry) == 12);
  enum : uint8_t { kEmpty = 0, kExact = 1, kLower = 2, kUpper = 3 };
  // A stored value that settles the node; move gets the stored move either way.
  bool Probe(int depth, int ply, int alpha, int beta, int* value, uint8_t* move) const;
  void Store(int depth, int ply, int value, int flag, int move);

  GameInfo& g_;
  std::unique_ptr<Entry[]> table_;
  uint8_t generation_ = 0;
  bool stopped_ = false;
  uint64_t nodes_ = 0;
  int seldepth_ = 0;
  int completedDepth_ = 0;
  int completedValue_ = 0;

  // The root's moves, ordered by the last iteration's values.
  ScoredMove root_[kBoardPoints] = {};
  int rootCount_ = 0;
  int rootSide_ = Black;
  // The opponent would win by fours if the root side passed.
  bool rootThreatened_ = true;

  // Below a pass the stones are those of a position with the other side to
  // move: its table keys (IndexKey, CheckKey) have constants xored in, so the
  // two never share an entry.
  bool belowPass_ = false;
  uint32_t IndexKey() const;
  uint32_t CheckKey() const;

  uint8_t killers_[kMaxPly + 2][2] = {};
  uint32_t history_[2][kPackedPoints] = {};
  uint8_t pv_[kMaxPly + 2][kMaxPly + 2] = {};
  uint8_t pvLength_[kMaxPly + 2] = {};
};

}  // namespace gomoku
