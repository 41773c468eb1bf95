// The referee's command line: every option, its range, and the error that a
// bad one gets before anything is played.
//
//   gomoku-referee --a "CMD ARGS" --b "CMD ARGS" [--openings N] [--stones K[..L]]
//                  [--seed S] [--turn-ms T] [--match-ms M]
//                  [--rule freestyle|standard|renju] [--jobs N]
//                  [--near] [--games-log FILE] [--verbose]
#pragma once

#include <string>
#include <vector>

#include "referee/tournament.h"

namespace gomoku::referee {

struct RefereeOptions {
  TournamentOptions tournament;    // brains A and B, openings, rule, clocks, jobs
  std::string commandA, commandB;  // as given
  std::string gamesLog;            // empty: no log
  bool verbose = false;            // protocol lines and the brains' stderr
};

enum class Parse { kRun, kHelp, kError };

// args without the program name. kError leaves the reason in *error.
Parse ParseArguments(const std::vector<std::string>& args, RefereeOptions* options,
                     std::string* error);

extern const char kUsage[];

}  // namespace gomoku::referee
