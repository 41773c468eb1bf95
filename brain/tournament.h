// TournamentPlayer: the time mode's move, beyond the game's levels. Wins by
// threes and fours come first, then the principal variation search on the
// clock (PvsSearch), held at the root to the moves that stop the opponent's
// win by threes and fours.
//
//   Think ............ 1. set-up and the record (the opening book's answer
//                      when it has one), 2. a win by threes and fours,
//                      3. the opponent's: its defences become the root moves,
//                      4. the principal variation search
//   Time ............. the move's MoveTime (time_budget.h: the questions'
//                      and the search's deadlines)
//   Budgets .......... kOwnVctNodesPerMs, kDefenceNodesPerMs, kVctDepth;
//                      kDefencePasses, kDefenceGrowth: undecided defences
//                      asked again
//
// The engine keeps its tables between the moves of a game, and so does the
// threat-space search.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "brain/time_budget.h"
#include "engine/game_info.h"
#include "engine/pvs_search.h"
#include "engine/threat_space.h"

namespace gomoku {

class TournamentPlayer {
 public:
  using Message = std::function<void(const std::string&)>;
  // Asks for room for bytes of tables; false when they do not fit.
  using Reserve = std::function<bool(uint64_t bytes)>;

  // engine: the time mode's engine, which outlives this. reserve is asked
  // once for kTableBytes before the tables are made; refused, the engine's
  // own clock search plays instead.
  explicit TournamentPlayer(GameInfo& engine, Reserve reserve = {})
      : engine_(engine), reserve_(std::move(reserve)) {}

  // The principal variation search's and the threat-space search's tables.
  static constexpr uint64_t kTableBytes = PvsSearch::kTableBytes + ThreatSpaceSearch::kTableBytes;

  // The move for the side to move of record in the move's time; PASS when
  // the search gives none. The engine was made ready by PrepareSearch with
  // ClockSearchLimits(time, ...) on the thread that may stop it; each
  // threat-space question ends by its deadline of time (kOwnVctShare,
  // kDefenceShare), the search by time.hard. message gets the MESSAGE lines
  // of the threat-space search's findings.
  int Think(const POSFORMAT& record, const MoveTime& time, const Message& message);

  // Whether Think answers from the opening book (on by default; the book is
  // used without the forbidden rule only).
  void SetOpeningBook(bool on) { openingBook_ = on; }

  // Threat-space nodes a millisecond of the move's time for the side's own
  // win, and for each question about the opponent's; the attacker's threats
  // before the final chain of fours. Measured in games at 1 s a move.
  static constexpr uint32_t kOwnVctNodesPerMs = 80;
  static constexpr uint32_t kDefenceNodesPerMs = 12;
  static constexpr int kVctDepth = 8;
  static constexpr uint32_t kMaxVctNodes = 4'000'000;  // a question's budget at most
  // Passes over the opponent's undecided defences, and the budget's growth
  // from one pass to the next.
  static constexpr int kDefencePasses = 3;
  static constexpr uint32_t kDefenceGrowth = 4;

 private:
  GameInfo& engine_;
  Reserve reserve_;
  bool refused_ = false;
  bool openingBook_ = true;
  std::unique_ptr<ThreatSpaceSearch> vct_;  // made once the engine has its tables
  std::unique_ptr<PvsSearch> search_;
};

}  // namespace gomoku
