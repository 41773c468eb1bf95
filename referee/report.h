// What the referee writes: one line per game, the score table, and the games
// log from which any game can be replayed.
//
//   Per game ........ GameLine ("game 3/40 opening 2 [7,7 8,6] black B white A:
//                     B wins: B (black) made five with 9,9 [five], 31 moves;
//                     A max 1003 avg 811 ms, B max 992 avg 640 ms")
//   Score ........... ScoreTable (per brain: games, wins, draws, losses,
//                     faults, W-D-L as Black and as White, score %)
//   Games log ....... GameLogLine (key=value fields, the moves last),
//                     ReadGameLogMoves (its moves back as a record)
#pragma once

#include <string>

#include "engine/board.h"
#include "referee/tournament.h"

namespace gomoku::referee {

// nameA and nameB: what the line calls brains A and B.
std::string GameLine(const PlayedGame& game, const std::string& nameA, const std::string& nameB,
                     int totalGames);

std::string ScoreTable(const TournamentResult& result, const std::string& nameA,
                       const std::string& nameB);

// "game=3 opening=2 black=B white=A winner=black ending=five stones=2
// moves=7,7 8,6 ...": stones is how many of the moves were the opening.
std::string GameLogLine(const PlayedGame& game, const std::string& nameA, const std::string& nameB);

// The moves of a GameLogLine as a record; false when the line has no
// moves field or a move is not an empty point of the board.
bool ReadGameLogMoves(const std::string& line, POSFORMAT* record);

}  // namespace gomoku::referee
