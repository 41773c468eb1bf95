// StageCheck: the rules every challenge stage keeps, judged by the game's own
// engine (GameInfo's rule position, its forbidden-point test and its
// four-threat search):
//   - as many White as Black stones, at least one of each, none on (14, 0);
//   - White never has a point that makes five, in the position or anywhere
//     along the answer, so White's forced blocks never make a White four;
//   - every Black move of the answer is allowed under the forbidden rule,
//     each but the last four leaves exactly one five point (White's block),
//     the last leaves two, and the answer ends with an exact five;
//   - the engine's four-threat search finds Black's win, with the forbidden
//     rule on and off.
//
//   CheckStage -> empty when all holds, else the first fault
#pragma once

#include <string>
#include <vector>

#include "engine/game_info.h"
#include "tools/stagegen/fours_solver.h"

namespace gomoku::stagegen {

// line: b1, w1, b2, w2, ..., bL, f (Black's fours with White's blocks, the
// last four and the five that follows it).
std::string CheckStage(GameInfo& engine, const Plain& board, const std::vector<Pt>& line);

}  // namespace gomoku::stagegen
