// One game between two brain programs from an opening: the protocol the
// referee speaks, the judge and the clocks.
//
//   Rules ........... Rule, RuleName, InfoRule (the INFO rule value)
//   Clocks .......... TimeControl, AllowedMs (the slack on every limit)
//   One game ........ PlayBrainGame: start both brains, START 15 and INFO,
//                     then per move INFO time_left, BEGIN / BOARD / TURN,
//                     the answer timed and judged
//   The result ...... GameResult: record, winner, how it ended and why,
//                     each brain's move times
//
// Both brains are started fresh for every game and stopped after it, so no
// game depends on what a brain kept from the one before. The first request
// of each brain gives it the whole position: BEGIN on the empty board, else
// BOARD with its own stones as 1 and the opponent's as 2, in playing order.
// Later requests are TURN with the opponent's last move.
//
// MESSAGE and DEBUG lines are notes, never answers; while a move is awaited
// so are ERROR and UNKNOWN (a brain may complain about an INFO line it does
// not take). The last note is quoted in the reason when the brain then loses. Lines the
// brain wrote before a request are discarded, so a second answer to an
// earlier request cannot pass as the next move.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/board.h"

namespace gomoku::referee {

enum class Rule {
  kFreestyle,  // five or more in a row wins, for both sides
  kStandard,   // exactly five wins, for both sides; an overline plays on
  kRenju,      // Black: exactly five, and double three, double four and
               // overline are forbidden (they lose); White: five or more
};

const char* RuleName(Rule rule);
// The INFO rule bitmask that names the rule: 0, 1 or 4.
int InfoRule(Rule rule);

struct TimeControl {
  int64_t turnMs = 1000;  // per move, at least 1
  int64_t matchMs = 0;    // per brain and game; 0 = no limit
};

// A limit of limitMs is kept by any time up to limitMs + 10 % + 200 ms: the
// slack covers process start-up jitter, pipes and a loaded machine.
int64_t AllowedMs(int64_t limitMs);

// START must be answered within max(5 s, the allowed turn time).
int64_t StartAllowanceMs(const TimeControl& time);

struct BrainProgram {
  std::string name;               // as the results call it: "A", "B"
  std::vector<std::string> argv;  // the program and its arguments
  bool showStderr = false;        // else its stderr goes to /dev/null
};

enum class Winner { kNone, kBlack, kWhite };

// How a game ended. Every ending but kFive and kFullBoard is the fault of the
// loser, named in GameResult::faultBlack.
enum class Ending {
  kFive,          // the winner made five (by the rule)
  kFullBoard,     // a draw
  kForbidden,     // Black played a forbidden point (renju)
  kOccupied,      // the answer was a point already taken
  kOffBoard,      // the answer was a point off the board
  kUnparsable,    // the answer was not "x,y"
  kTurnTime,      // no answer within the allowed turn time
  kMatchTime,     // the brain's match clock ran out
  kCrashed,       // the brain exited or closed its pipes
  kStartRefused,  // no OK to START 15
};

// A short word for the ending: "five", "occupied", "turn-time", ...
const char* EndingName(Ending ending);

struct MoveTimes {
  int moves = 0;  // moves answered in time (the move that lost on time is not one)
  int64_t totalMs = 0;
  int64_t maxMs = 0;
  int64_t AverageMs() const { return moves ? totalMs / moves : 0; }
};

struct GameResult {
  POSFORMAT record;  // the opening and every legal move after it
  int openingStones = 0;
  Winner winner = Winner::kNone;
  Ending ending = Ending::kFullBoard;
  bool faultBlack = false;  // the fault was Black's (for fault endings)
  // What happened, naming the brain: "A (white) answered 7,7, a point
  // already taken".
  std::string detail;
  MoveTimes black, white;
  // Non-empty when a brain could not be run at all: then no game was played
  // and the result counts for nobody.
  std::string setupError;
};

struct MatchSettings {
  Rule rule = Rule::kFreestyle;
  TimeControl time;
  // Each protocol line as it passes ("A< TURN 7,7", "A> 8,8"); may be empty.
  std::function<void(const std::string&)> trace;
};

GameResult PlayBrainGame(const BrainProgram& black, const BrainProgram& white,
                         const POSFORMAT& opening, const MatchSettings& settings);

}  // namespace gomoku::referee
