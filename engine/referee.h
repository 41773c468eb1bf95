// The referee: plays the AI levels against each other from seeded openings
// and scores the games, so the levels can be compared.
//
//   Openings ........ RandomOpening (a few stones near the centre, by seed),
//                     NearOpening (the shape of the standard openings)
//   One game ........ PlayGame (judged like a match: five, forbidden move,
//                     full board)
//   A ladder rung ... PlayLadder (level k+1 against level k, both colours)
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/board.h"
#include "engine/level_player.h"

namespace gomoku {

enum class GameOutcome { kBlackWins, kWhiteWins, kDraw };

struct RefereedGame {
  POSFORMAT record;
  GameOutcome outcome = GameOutcome::kDraw;
  bool forbiddenLoss = false;  // Black lost by playing a forbidden point
  bool noMove = false;         // a player gave no legal move and lost
};

// A well-mixed 32-bit function of x, for seeds drawn from seeds.
uint32_t SeedMix(uint32_t x);

// stones (0..8) stones placed alternately, Black first, on distinct random
// points of the 7 x 7 square around the centre.
POSFORMAT RandomOpening(uint32_t seed, int stones);

// stones (0..8) stones in the shape of the standard openings: Black's first
// on the centre, White's first touching it, every other stone on a distinct
// random point of the 5 x 5 square around the centre. Random openings leave
// White's first stone far from Black's, a free move for Black; these do not.
POSFORMAT NearOpening(uint32_t seed, int stones);

// Plays from opening to the end.
RefereedGame PlayGame(LevelPlayer& black, LevelPlayer& white, const POSFORMAT& opening,
                      bool forbid);

struct LadderScore {
  int games = 0;
  int strongerWins = 0;
  int weakerWins = 0;
  int draws = 0;
  // Points of the stronger level: a win 1, a draw 1/2.
  double StrongerPoints() const { return strongerWins + 0.5 * draws; }
};

struct LadderOptions {
  int weakerLevel = 0;  // plays against weakerLevel + 1
  int openings = 20;    // each played twice, colours swapped
  int openingStones = 2;
  uint32_t seed = 1;
  bool forbid = false;
  // Called after each game (for progress output); may be empty.
  std::function<void(int index, const RefereedGame& game, bool strongerIsBlack)> onGame;
};

LadderScore PlayLadder(const LadderOptions& options);

// "level 1 vs level 0: 37-3-0 (92.5 %) over 40 games" style summary.
std::string FormatLadderScore(int weakerLevel, const LadderScore& score);

}  // namespace gomoku
