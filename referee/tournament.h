// A tournament of two brains: seeded openings, each played twice with the
// colours swapped, games run in parallel, the score kept per colour.
//
//   Openings ........ TournamentOpening (RandomOpening, or NearOpening, at a
//                     seed of its own, the stone count drawn from a range by
//                     the same seed)
//   Schedule ........ games 2i + 1 and 2i + 2 play opening i + 1, A Black
//                     first, then B Black
//   Running ......... RunTournament (jobs worker threads; each game starts
//                     its own brains; a brain that cannot be run stops it)
//   Score ........... Tally, BrainScore, ScoreGame
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/board.h"
#include "referee/brain_match.h"

namespace gomoku::referee {

struct TournamentOptions {
  BrainProgram a, b;
  int openings = 20;
  int minStones = 2;  // stones of an opening, 0..8
  int maxStones = 3;
  bool near = false;  // openings in the standard openings' shape
  uint32_t seed = 1;
  Rule rule = Rule::kFreestyle;
  TimeControl time;
  int jobs = 1;  // games played at once
  // Each protocol line with its game's number; may be empty.
  std::function<void(int game, const std::string& line)> trace;
};

struct PlayedGame {
  int number = 0;   // 1-based, in schedule order
  int opening = 0;  // 1-based
  bool aBlack = false;
  GameResult result;
};

// Results of one brain in one colour. faults counts the losses that were the
// brain's own fault (time, illegal answer, crash), not the opponent's five.
struct Tally {
  int wins = 0;
  int draws = 0;
  int losses = 0;
  int faults = 0;
  int Games() const { return wins + draws + losses; }
};

struct BrainScore {
  Tally asBlack, asWhite;
  Tally Total() const;
  // A win 1, a draw 1/2.
  double Points() const;
  // Points per game in per cent; 0 before any game.
  double Percent() const;
};

struct TournamentResult {
  std::vector<PlayedGame> games;  // the games played, in schedule order
  BrainScore a, b;
  std::string error;  // why the tournament stopped early; empty when it ran
};

// Opening index (0-based) of a tournament at seed.
POSFORMAT TournamentOpening(uint32_t seed, int index, int minStones, int maxStones,
                            bool near = false);

// Adds a played game to both brains' scores.
void ScoreGame(const PlayedGame& game, BrainScore* a, BrainScore* b);

// Plays every game; onGame (may be empty) hears of each as it ends, one at a
// time, in the order they end.
TournamentResult RunTournament(const TournamentOptions& options,
                               const std::function<void(const PlayedGame&)>& onGame);

}  // namespace gomoku::referee
