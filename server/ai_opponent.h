// AiOpponent: the opponent the hall names when a player waited for a match in
// vain; the player's own game plays its moves. Its level follows the player's
// online score by the rating rule's bands (server/rating.h: scores below 50
// meet level 0, below 300 level 1, below 1100 level 2, below 2800 level 3,
// the rest level 4), so a report of that game is rated against
// rating::AiLevelRating(level).
//
//   AiLevelForScore(score)          // 0-based level 0..4
//   MakeAiOpponent(score)           // a uid no account has, a name, a head picture, the level
#pragma once

#include <string>

namespace gomoku::server {

struct AiOpponent {
  std::string uid;
  std::string nickName;
  int headIndex = 0;
  int level = 0;  // 0-based; "MATCH_TIME_OUT_S2C" sends it 1-based
};

int AiLevelForScore(int score);
AiOpponent MakeAiOpponent(int score);

}  // namespace gomoku::server
