// Leaf samples: the quiet positions of played games as the tournament
// search's static value sees them, each with the result its side to move
// went on to get.
//
//   LeafSample ........ the point-code counts of the side to move and of the
//                       opponent, and 1, 0.5 or 0 for its win, draw or loss
//   QuietSample ....... one position as a sample, unless it is not quiet:
//                       a side has a five point or a win by fours (the search
//                       proves those and never rates them)
//   GameSamples ....... the quiet positions of one game from a ply on
//   Features .......... a sample as the fit's row: own counts, then the
//                       opponent's counts negated, of the codes asked for
#pragma once

#include <array>
#include <vector>

#include "engine/board.h"
#include "engine/game_info.h"
#include "engine/patterns.h"
#include "tools/evaltune/games_log.h"

namespace gomoku::evaltune {

struct LeafSample {
  std::array<int, kPointCodes> own{};
  std::array<int, kPointCodes> their{};
  double result = 0.5;
  int stones = 0;
};

// g must be initialised (XlInitialize) with its rule set; winner is Black,
// White or kNoWinner.
bool QuietSample(GameInfo& g, const POSFORMAT& position, int winner, LeafSample* out);

// The quiet positions after fromPly .. record.num - 1 stones of record.
std::vector<LeafSample> GameSamples(GameInfo& g, const POSFORMAT& record, int winner, int fromPly);

std::vector<double> Features(const LeafSample& s, const std::vector<int>& codes);

}  // namespace gomoku::evaltune
