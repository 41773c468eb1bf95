#include "brain/time_budget.h"

#include <algorithm>
#include <cstdint>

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

MoveTime MoveTime::Of(int64_t budgetMs, Clock::time_point start) {
  // Within kMaxTimeMs (about 25 days) share * budget cannot overflow, and as
  // steady_clock nanoseconds no deadline is near overflowing.
  MoveTime t;
  t.budgetMs = std::clamp<int64_t>(budgetMs, 0, kMaxTimeMs);
  t.start = start;
  auto share = [&](int percent) {
    return start + std::chrono::milliseconds(t.budgetMs * percent / 100);
  };
  t.ownVct = share(kOwnVctShare);
  t.defence = share(kDefenceShare);
  t.soft = share(kSoftShare);
  t.hard = share(kHardShare);
  t.watch = share(100);
  return t;
}

MoveTime PlanMove(const BrainSettings& settings, int stones, MoveTime::Clock::time_point received) {
  return MoveTime::Of(MoveBudgetMs(settings, stones), received);
}

SearchLimits ClockSearchLimits(const MoveTime& time, bool forbid) {
  SearchLimits limits = SearchLimits::ForLevel(4, forbid);
  limits.nodes = UINT32_MAX;
  limits.clockDeepening = true;
  limits.deadline = time.hard;
  limits.softDeadline = time.soft;
  return limits;
}

}  // namespace gomoku
