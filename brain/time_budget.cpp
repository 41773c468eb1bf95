#include "brain/time_budget.h"

#include <algorithm>

namespace gomoku {

int64_t ClampTimeMs(int64_t ms) { return std::clamp(ms, -kMaxTimeMs, kMaxTimeMs); }

int64_t MoveBudgetMs(const BrainSettings& s, int stones) {
  // Every time is within kMaxTimeMs first (INFO clamps them already; the
  // settings may come from elsewhere), so nothing below or in the deadline
  // computed from the budget can overflow.
  // 1. The turn's limit.
  const int64_t timeoutTurn = ClampTimeMs(s.timeoutTurn);
  int64_t turn = timeoutTurn > 0 ? timeoutTurn : kFastMoveMs;
  // 2. A share of the match time, when that is limited.
  const int64_t left = ClampTimeMs(s.timeLeftKnown ? s.timeLeft : s.timeoutMatch);
  const bool limited = s.timeoutMatch > 0 && left != kUnlimitedTimeLeft;
  if (limited) {
    const int64_t movesLeft =
        std::max<int64_t>(kMinMovesLeft, (int64_t{kExpectedStones} - stones) / 2);
    turn = std::min(turn, left / movesLeft);
  }
  // 3. The safety margin.
  if (turn <= 0) return 0;
  return std::max<int64_t>(0, turn - std::max(kSafetyMs, turn / 10));
}

}  // namespace gomoku
