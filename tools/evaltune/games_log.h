// Reading the games logs of gomoku-referee (--games-log) back as games.
//
//   LoggedGame ........ the moves, the opening's stones and the winner
//   ReadGamesLog ...... every game line of a log; a line that is not one is
//                       named in the errors (log name and line number) and
//                       skipped, the rest is read
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "engine/board.h"

namespace gomoku::evaltune {

// The winner of a drawn game.
inline constexpr int kNoWinner = -1;

struct LoggedGame {
  POSFORMAT record;
  int openingStones = 0;
  int winner = kNoWinner;  // Black, White or kNoWinner
};

void ReadGamesLog(std::istream& in, const std::string& name, std::vector<LoggedGame>* games,
                  std::vector<std::string>* errors);

}  // namespace gomoku::evaltune
