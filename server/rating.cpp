/*
 * Works out Elo score changes and keeps no state between calls: Rate does the whole update, and
 * the two small functions supply an AI opponent's rating and the change as displayed.
 */
#include "server/rating.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace gomoku::server::rating {

namespace {

// The middles of the rank bands the hall picks each AI level from, on the
// online ladder's thresholds: [0, 50), [50, 300), [300, 1100), [1100, 2800),
// [2800, 6000].
constexpr std::array<int, 5> kAiLevelRating = {25, 175, 700, 1950, 4400};

}  // namespace

Update Rate(int mine, int theirs, Outcome outcome) {
  mine = std::max(mine, 0);
  theirs = std::max(theirs, 0);
  const double expected = 1.0 / (1.0 + std::pow(10.0, (theirs - mine) / kScale));
  const double scored = outcome == Outcome::kWin ? 1.0 : outcome == Outcome::kDraw ? 0.5 : 0.0;
  int change = static_cast<int>(std::lround(kK * (scored - expected)));
  if (outcome == Outcome::kWin) change = std::max(change, 1);
  if (outcome == Outcome::kLoss) change = std::min(change, -1);
  // The change returned is what is left after the floor: 25 against 25 with a loss gives -40,
  // clamped to score 0, so change is -25. Summing in long long keeps a huge score from
  // overflowing.
  const int score = static_cast<int>(std::clamp<long long>(static_cast<long long>(mine) + change, 0,
                                                           std::numeric_limits<int>::max()));
  return {score - mine, score};
}

int AiLevelRating(int level) {
  return kAiLevelRating[std::clamp(level, 0, static_cast<int>(kAiLevelRating.size()) - 1)];
}

int ShownChange(int change, Outcome outcome) {
  return outcome == Outcome::kLoss ? -change : change;
}

}  // namespace gomoku::server::rating
