// MoveJudge: the rules verdict on one move of a room's game, given by the
// engine's judge (GameInfo's stone placement and last-move judge) without the
// search's tables.
//
// A GameInfo holds the whole rule position with its undo journal (about half
// a megabyte), far more than a room may cost, and its judge replays the
// record before every verdict anyway. So a room keeps only its move record,
// and the verdicts of every room run on one GameInfo per thread (created on
// the thread's first verdict; XlInitialize, which allocates the search's
// tables, is never called). A room's state is touched by one thread at a time
// and a verdict is one call, so no two verdicts share a position.
//
//   JudgeMove(record, point, noHands)   // what playing point after record means
#pragma once

#include "engine/board.h"

namespace gomoku::server {

enum class MoveVerdict {
  kPlayed,     // a legal move; the game goes on
  kFive,       // the mover made five (an overline counts unless the rule forbids it for Black)
  kFullBoard,  // the board's last point: the game is drawn, whatever the move made
  kForbidden,  // a forbidden point for Black under the forbidden-point rule
  kOffBoard,   // not a point of the board
  kTaken,      // a point that holds a stone
};

// The verdict on playing `point` after `record` (the side to move is the
// record's: Black after an even count). `noHands` is the room's
// forbidden-point rule for Black.
MoveVerdict JudgeMove(const POSFORMAT& record, int point, bool noHands);

}  // namespace gomoku::server
