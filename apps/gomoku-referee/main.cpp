// gomoku-referee: plays two Gomocup brains against each other from seeded
// openings, both colours of each, and prints every game and the score.
//
//   gomoku-referee --a "CMD ARGS" --b "CMD ARGS" [--openings N] [--stones K[..L]]
//                  [--seed S] [--turn-ms T] [--match-ms M]
//                  [--rule freestyle|standard|renju] [--jobs N]
//                  [--near] [--games-log FILE] [--verbose]
//
// stdout carries the settings, one line per game and the score table; errors
// and (with --verbose) the protocol lines go to stderr. Exit status 0 after
// the tournament, 1 when a brain cannot be run, 2 for a bad command line.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "apps/gomoku-referee/referee_options.h"
#include "engine/engine_log.h"
#include "referee/report.h"
#include "referee/tournament.h"

namespace {

using namespace gomoku::referee;

std::string Settings(const RefereeOptions& o) {
  const TournamentOptions& t = o.tournament;
  const std::string stones = t.minStones == t.maxStones
                                 ? std::to_string(t.minStones)
                                 : std::to_string(t.minStones) + ".." + std::to_string(t.maxStones);
  const std::string match = t.time.matchMs > 0 ? std::to_string(t.time.matchMs) + " ms (allowed " +
                                                     std::to_string(AllowedMs(t.time.matchMs)) + ")"
                                               : std::string("none");
  return "A: " + o.commandA + "\nB: " + o.commandB + "\nrule " + RuleName(t.rule) + ", turn " +
         std::to_string(t.time.turnMs) + " ms (allowed " +
         std::to_string(AllowedMs(t.time.turnMs)) + "), match " + match + ", " +
         std::to_string(t.openings) + " openings x 2 colours, " + stones + " stones" +
         (t.near ? " near the centre" : "") + ", seed " + std::to_string(t.seed) + ", jobs " +
         std::to_string(t.jobs);
}

}  // namespace

int main(int argc, char** argv) {
  RefereeOptions options;
  std::string error;
  switch (ParseArguments(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    case Parse::kHelp: std::fputs(kUsage, stdout); return 0;
    case Parse::kError:
      std::fprintf(stderr, "gomoku-referee: %s\n%s", error.c_str(), kUsage);
      return 2;
    case Parse::kRun: break;
  }
  std::ofstream log;
  if (!options.gamesLog.empty()) {
    log.open(options.gamesLog);
    if (!log) {
      std::fprintf(stderr, "gomoku-referee: cannot write the games log '%s'\n",
                   options.gamesLog.c_str());
      return 2;
    }
  }
  gomoku::SetEngineLogSink([](const std::string&) {});

  TournamentOptions& t = options.tournament;
  const std::string& a = t.a.name;
  const std::string& b = t.b.name;
  if (options.verbose)
    t.trace = [](int game, const std::string& line) {
      std::fprintf(stderr, "[game %d] %s\n", game, line.c_str());
    };
  std::printf("%s\n", Settings(options).c_str());
  std::fflush(stdout);
  const int total = 2 * t.openings;
  const TournamentResult result = RunTournament(t, [&](const PlayedGame& game) {
    std::printf("%s\n", GameLine(game, a, b, total).c_str());
    std::fflush(stdout);
    if (log.is_open()) log << GameLogLine(game, a, b) << std::endl;
  });
  if (!result.error.empty()) {
    std::fprintf(stderr, "gomoku-referee: %s\n", result.error.c_str());
    return 1;
  }
  std::printf("%s", ScoreTable(result, a, b).c_str());
  return 0;
}
