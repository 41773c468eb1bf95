// The brain's time: what INFO sets (BrainSettings, its times clamped to one
// range) and the thinking time of one move.
//
//   Range ............ kUnlimitedTimeLeft, kMaxTimeMs, ClampTimeMs
//   Settings ......... BrainSettings (what INFO sets)
//   Budget ........... MoveBudgetMs (the thinking time of one move)
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace gomoku
