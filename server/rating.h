// Rating: the online score's rule. An Elo rating fitted to the online ladder
// (0 .. 6000 in its rank thresholds), with a floor at 0.
//
//   rating::Change(mine, theirs, result)   // the change of my score after a game
//   rating::AiLevelRating(level)           // the rating the hall's AI plays at
#pragma once

namespace gomoku::server::rating {

enum class Outcome { kWin, kLoss, kDraw };

// The change of a player's score of `mine` after a game against `theirs`;
// never takes the score below 0.
int Change(int mine, int theirs, Outcome outcome);

// The Elo rating of the hall's AI opponent at level 1..5.
int AiLevelRating(int level);

}  // namespace gomoku::server::rating
