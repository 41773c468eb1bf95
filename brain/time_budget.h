// The brain's time: what INFO sets (BrainSettings, its times clamped to one
// range), the thinking time of one move, and the move's deadlines worked out
// from it. Every deadline of a move (the threat-space questions', the
// search's, the deadline watch's) comes from MoveTime, and its shares are
// here alone.
//
//   Range ............ kUnlimitedTimeLeft, kMaxTimeMs, ClampTimeMs
//   Settings ......... BrainSettings (what INFO sets)
//   Budget ........... MoveBudgetMs (the thinking time of one move)
//   Deadlines ........ MoveTime (PlanMove from the settings, MoveTime::Of from
//                      a budget), the shares kOwnVctShare, kDefenceShare,
//                      kSoftShare, kHardShare; ClockSearchLimits (the time
//                      mode's search limits on a move's deadlines)
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/search_limits.h"

namespace gomoku {

// time_left's value for "no limit".
inline constexpr int64_t kUnlimitedTimeLeft = 2147483647;
// The largest time (ms, about 25 days): INFO clamps every time to
// -kMaxTimeMs..kMaxTimeMs, so a time_left beyond it is no limit.
inline constexpr int64_t kMaxTimeMs = kUnlimitedTimeLeft;
// ms within -kMaxTimeMs..kMaxTimeMs.
int64_t ClampTimeMs(int64_t ms);

// What INFO sets. Times in milliseconds, within ClampTimeMs.
struct BrainSettings {
  int64_t timeoutTurn = 5000;             // per move; 0 = play fast
  int64_t timeoutMatch = 0;               // per game; 0 = no limit
  int64_t timeLeft = kUnlimitedTimeLeft;  // sent before each move; may be negative
  bool timeLeftKnown = false;             // no time_left yet: the whole timeout_match is left
  int64_t maxMemory = 0;                  // bytes for the whole program; 0 = no limit
  int rule = 0;                           // the last accepted INFO rule value
  bool forbid = false;                    // Black's forbidden moves (from rule)
  int gameType = 0;
  std::string folder;
  int level = -1;           // -1 time mode, 0..4 the game's levels
  bool openingBook = true;  // the time mode answers from its book (opening_book)
};

// Thinking time (ms) of a move with stones on the board:
//   turn   = timeout_turn, or kFastMoveMs when timeout_turn is 0
//   share  = time_left / max(8, (kExpectedStones - stones) / 2)
//            when the match time is limited (timeout_match > 0 and time_left
//            not 2147483647; before the first time_left, timeout_match is left)
//   budget = min(turn, share) - max(kSafetyMs, min(turn, share) / 10), at least 0
// Every time is clamped by ClampTimeMs first, so for any settings and stones
// the budget is 0..kMaxTimeMs and nothing overflows.
inline constexpr int64_t kFastMoveMs = 100;
inline constexpr int64_t kSafetyMs = 30;
inline constexpr int kExpectedStones = 120;
inline constexpr int kMinMovesLeft = 8;
int64_t MoveBudgetMs(const BrainSettings& settings, int stones);

// The shares (%) of a move's budget at which its parts must end, counted
// from the moment the move was asked for.
//
// The threat-space questions of the time mode end by these; a question cut
// short answers nothing and the search goes on.
inline constexpr int kOwnVctShare = 12;   // the side's own win
inline constexpr int kDefenceShare = 25;  // with the opponent's as well
// No search iteration starts once kSoftShare of the time is gone (the next
// one would rarely end in time); the search stops itself at kHardShare, a
// little before the deadline watch stops it at the whole budget. The
// threat-space questions in front of the search take up to a quarter of the
// time, so a soft share below about 27 often leaves the search its first
// iteration alone (25: 64 % against Wine at a second a move, 100 near
// games). Later starts used more of the time and scored less: 60 lost 3.2 +-
// 1.9 points over 300 paired games, 80 lost 7.7 +- 2.9 over 150, and 60
// against 38 in our own games scored 43 % over 50.
inline constexpr int kSoftShare = 38;
inline constexpr int kHardShare = 92;

// One move's time: its budget and every deadline of it, each start + the
// share of the budget (whole milliseconds, rounded down).
struct MoveTime {
  using Clock = SearchLimits::Clock;

  int64_t budgetMs = 0;       // the thinking time, 0..kMaxTimeMs
  Clock::time_point start;    // when the move was asked for
  Clock::time_point ownVct;   // kOwnVctShare: the question of the side's own win ends
  Clock::time_point defence;  // kDefenceShare: the questions of the opponent's end
  Clock::time_point soft;     // kSoftShare: no search iteration starts after it
  Clock::time_point hard;     // kHardShare: the search stops itself
  Clock::time_point watch;    // the whole budget: the deadline watch stops the search

  // The deadlines of budgetMs (clamped to 0..kMaxTimeMs) from start.
  static MoveTime Of(int64_t budgetMs, Clock::time_point start);
};

// The time of the move with stones on the board under settings, asked for at
// received: MoveTime::Of(MoveBudgetMs(settings, stones), received).
MoveTime PlanMove(const BrainSettings& settings, int stones, MoveTime::Clock::time_point received);

// The time mode's search limits for a move: level 4 under the rule, deepening
// on the clock without a node budget, its soft and hard deadlines the move's.
SearchLimits ClockSearchLimits(const MoveTime& time, bool forbid);

}  // namespace gomoku
