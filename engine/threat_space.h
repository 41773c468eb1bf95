// ThreatSpaceSearch: wins by threes and fours (VCT) on the engine's rule
// position. The attacker plays threats only: fours, which leave the defender
// the one reply that stops the five, and threes, moves after which the
// attacker would win by fours (QVC4) if the defender passed. The defender
// answers a three with every move that may stop that win and with its own
// fours, which the attacker must block before it goes on; a win is proven only
// when it holds against all of them. With the forbidden rule on, Black never
// plays a forbidden point, and a block Black may not play loses for Black.
//
//   Limits and answers ..... VctLimits, VctVerdict, VctResult, VctDefences
//   Entry points ........... Solve / FindWin: a proven win, its first move and
//                            line; RootDefences: the moves that stop the
//                            opponent's win
//   Attack nodes ........... Attack: fives and forced blocks, the table, the
//                            win by fours alone, then every four and three
//   Defence nodes .......... Defend: fives and forced blocks, the defender's
//                            own win by fours, the threat, every reply
//   The threat's zone ...... MarkFourChainZone: the cells a win by fours
//                            depends on, or none when that cannot be bounded
//   Position helpers ....... FoursWin, WinPoints, Legal, MayThreatenSix;
//                            LineFrom, the principal line
//   Table .................. a transposition table of its own, keyed by the
//                            position's keys, allocated once
//
// Depth counts the attacker's threats (fours and threes) before the final
// chain of fours, which the four-threat search proves at any depth. Every
// routine returns at once when GameInfo::Stopping() is set or the node budget
// is spent, with kUnknown, and always leaves the position as it found it.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/game_info.h"

namespace gomoku {

// --- Limits and answers ------------------------------------------------------

inline constexpr int kMaxVctDepth = 20;

struct VctLimits {
  // Attacker threats (fours and threes) before the final chain of fours,
  // 0..kMaxVctDepth. 0 asks for a win by fours only.
  int depth = 3;
  // Attack and defence nodes and threat tests of one question (at least 1).
  uint32_t nodes = 50'000;
  // The budget of each four-threat search (at least 1).
  uint32_t vc4Nodes = 2'000;
};

enum class VctVerdict : uint8_t {
  kWin,       // proven against every defence
  kNoWin,     // no win found within the depth
  kUnknown,   // stopped, or the node budget ran out
  kBadInput,  // a side other than 0 or 1, or limits out of range
};

struct VctResult {
  VctVerdict verdict = VctVerdict::kBadInput;
  int move = PASS;  // the win's first move when verdict is kWin, else PASS
  uint32_t nodes = 0;
};

struct VctDefences {
  // The opponent's win by threes and fours if the side passed. kNoWin: it
  // has none, and every move defends (moves stays empty).
  VctVerdict threat = VctVerdict::kBadInput;
  // With threat kWin: the side's moves after which no win of the opponent is
  // proven, by packed point. Empty: no defence was found (lost).
  std::vector<uint8_t> moves;
  // The moves of moves that the budget left undecided (neither a proven win
  // of the opponent after them nor none within the depth), by packed point.
  std::vector<uint8_t> undecided;
  // Every candidate move was decided within the budget (none left unknown).
  bool complete = false;
  bool OpponentHasNoVct() const { return threat == VctVerdict::kNoWin; }
};

class ThreatSpaceSearch {
 public:
  // The table is allocated here, once; the search works on g's position,
  // rule (m_bIsForbid) and four-threat search (faster once g's tables are
  // built), so no other search may run on g meanwhile.
  explicit ThreatSpaceSearch(GameInfo& g);
  ThreatSpaceSearch(const ThreatSpaceSearch&) = delete;
  ThreatSpaceSearch& operator=(const ThreatSpaceSearch&) = delete;

  // --- Entry points ----------------------------------------------------------
  // Whether side, moving next whatever the record says, wins by threes and
  // fours. When asked, line gets the win's principal line: the attacker's
  // moves and the defender's hardest replies, alternating, ending with the
  // attacker's five (or a four whose block Black may not play); nodes the
  // table lost are proven again within the limits. Cleared on any other
  // answer.
  VctResult Solve(int side, const VctLimits& limits, std::vector<uint8_t>* line = nullptr);
  // The first move of a proven win for side, or PASS.
  int FindWin(int side, const VctLimits& limits, std::vector<uint8_t>* line = nullptr) {
    return Solve(side, limits, line).move;
  }
  // The moves of side, to move, that stop the opponent's win by threes and
  // fours, the opponent being taken to move next if side passed. Tries the
  // given candidates, or when there are none every move that may matter
  // (against a win by fours alone, the moves a defence node tries; else
  // every point). The limits hold for the threat and again for each
  // candidate. A candidate that is no empty point (or one Black may not
  // play) is left out.
  VctDefences RootDefences(int side, const VctLimits& limits,
                           const std::vector<uint8_t>& candidates = {});

  // Forgets every stored result and move-ordering hint (a new game, or
  // another engine's position).
  void ClearTable();

  // 8-byte entries: 2 MiB.
  static constexpr uint32_t kTableEntries = 1u << 18;
  static constexpr uint64_t kTableBytes = uint64_t{kTableEntries} * 8;

 private:
  using Zone = std::bitset<kPackedPoints>;

  // --- Attack and defence nodes ------------------------------------------------
  // The attacker a to move with depth threats left; best gets the winning move.
  VctVerdict Attack(int a, int depth, uint8_t* best);
  // The defender to move against a's last move, depth threats left to a
  // after the reply; hardest gets the reply that took the most nodes.
  VctVerdict Defend(int a, int depth, uint8_t* hardest);
  // The moves Defend must try: the zone of a's win by fours and the
  // defender's fours (with Black's threats of six when the rule is off), or
  // every point when the zone cannot be bounded.
  int DefenderReplies(int a, uint8_t* out);

  // --- The threat's zone ---------------------------------------------------------
  // Plays out a's win by fours as the four-threat search finds it and marks
  // the cells it depends on: its moves, blocks and last five points with the
  // cells of their four lines within kZoneReach. False when the win's shape
  // can change from afar (a forbidden point in it, a double three, a chain
  // that cannot be replayed): then no reply may be skipped.
  bool MarkFourChainZone(int a, Zone* zone);

  // --- Position helpers ---------------------------------------------------------
  // Keeps the four-threat search's budget and first move as the caller left
  // them (threat_space.cpp).
  class Vc4StateGuard;
  // The four-threat search for side with the per-search budget: kWin (first
  // move in g.Vc4Point()), kNoWin, or kUnknown when stopped.
  VctVerdict FoursWin(int side);
  // Empty points where side wins at once, up to max of them; the count.
  int WinPoints(int side, uint8_t* out, int max) const;
  // side may play p: empty, and not forbidden for Black.
  bool Legal(int side, int p);
  // Without the rule six in a row wins for Black too, but Black's point
  // codes count no four that would end in six: a Black stone on p might
  // make such a threat when four Black stones lie within five of p on a
  // line.
  bool MayThreatenSix(int side, int p) const;
  bool Halted() const;
  // The principal line of a proven win of a, from the table.
  void LineFrom(int a, std::vector<uint8_t>* line);

  // --- Table --------------------------------------------------------------------
  struct Entry {
    uint32_t check;
    int8_t depth;
    uint8_t flags;  // kind | attacker << 1 | verdict << 2
    uint8_t move;
    uint8_t pad;
  };
  static_assert(sizeof(Entry) == 8);
  enum Kind : uint8_t { kAttackNode = 0, kDefendNode = 1 };
  Entry& Slot(Kind kind, int a) const;
  uint32_t Check(Kind kind, int a) const;
  // A stored answer that settles a node of depth: kWin (with its move) or
  // kNoWin; kUnknown when there is none.
  VctVerdict Probe(Kind kind, int a, int depth, uint8_t* move) const;
  void Store(Kind kind, int a, int depth, VctVerdict verdict, int move);

  GameInfo& g_;
  std::unique_ptr<Entry[]> table_;
  VctLimits limits_;
  uint32_t nodes_ = 0;
  // Four-threat searches that ran out of budget: a result reached past one
  // is no complete answer and is not stored as a refutation.
  uint32_t incomplete_ = 0;
  // Per depth left, the attacker's move that last won there.
  uint8_t killer_[kMaxVctDepth + 1] = {};
};

}  // namespace gomoku
