// Rating: the rule of the online score ("integral"), an Elo rating fitted to
// the online rank ladder, whose thresholds run from 0 (the first rank) to
// 6000 (the last).
//
// Every account starts at kStartingScore, the ladder's first rank. After a
// game a player's score moves by
//
//     change = round(kK * (S - E)),   E = 1 / (1 + 10^((theirs - mine) / kScale))
//
// with S = 1 for a win, 0.5 for a draw, 0 for a loss. kScale is three times
// chess's 400 because the ladder spans three times chess's usual spread from
// beginner to master (0..6000 against about 800..2800), and kK is scaled with
// it: two equal players move by kK / 2 = 40, so the first win reaches the
// second rank (20) and the next ranks (50, 100, 180, ...) take a few wins
// each, while the top ranks (500 apart) take a dozen net wins against equals.
// A win always gains at least 1 and a loss always costs at least 1, so a
// result never passes unnoticed. The score never goes below 0: the change
// stops at the floor (a player at 0 loses nothing).
//
// A game against the hall's AI opponent (when no human was found) is rated
// the same way against the AI level's rating, AiLevelRating(level): the
// middle of the band of ranks from which the hall picks that level
// (ranks 0-1, 2-4, 5-8, 9-13, 14 and above for levels 0..4).
//
//   rating::Rate(mine, theirs, outcome)     // {change, score}
//   rating::AiLevelRating(level)            // level 0..4 (clamped)
//   rating::ShownChange(change, outcome)    // the change as the result panel takes it
#pragma once

namespace gomoku::server::rating {

inline constexpr int kStartingScore = 0;
inline constexpr int kK = 80;
inline constexpr double kScale = 1200.0;

enum class Outcome { kWin, kLoss, kDraw };

struct Update {
  int change = 0;  // new score - old score
  int score = 0;   // the new score, never below 0
};

// The update of a player's score `mine` after a game against `theirs`.
// Scores below 0 count as 0.
Update Rate(int mine, int theirs, Outcome outcome);

// The rating of the hall's AI opponent at level 0..4 (0-based; outside the
// range the nearest level).
int AiLevelRating(int level);

// The result panel shows the change of a lost game negated (it is sent as the
// points lost), the others as they are.
int ShownChange(int change, Outcome outcome);

}  // namespace gomoku::server::rating
