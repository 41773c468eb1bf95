/*
 * Plays a seeded set of openings twice each, with colours swapped, and adds up the score of both
 * brains. RunTournament fixes the openings first, then lets worker threads draw game numbers from
 * a shared counter. Each worker fills its own slot in games; the lock guards played, the first
 * error and both callbacks. Scoring waits until the workers have joined, so the result is in
 * schedule order whatever order the games ended in.
 */
#include "referee/tournament.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "engine/referee.h"

namespace gomoku::referee {

namespace {

void Add(const GameResult& r, bool black, Tally* t) {
  const Winner mine = black ? Winner::kBlack : Winner::kWhite;
  if (r.winner == Winner::kNone) {
    ++t->draws;
  } else if (r.winner == mine) {
    ++t->wins;
  } else {
    ++t->losses;
    // faultBlack names the side at fault, so it must match this brain's colour: a forbidden move
    // by Black adds a fault to Black's tally.
    if (r.ending != Ending::kFive && r.faultBlack == black) ++t->faults;
  }
}

}  // namespace

Tally BrainScore::Total() const {
  Tally t;
  t.wins = asBlack.wins + asWhite.wins;
  t.draws = asBlack.draws + asWhite.draws;
  t.losses = asBlack.losses + asWhite.losses;
  t.faults = asBlack.faults + asWhite.faults;
  return t;
}

double BrainScore::Points() const {
  const Tally t = Total();
  return t.wins + 0.5 * t.draws;
}

// Three wins and a draw are 3.5 points from 4 games, or 87.5.
double BrainScore::Percent() const {
  const int games = Total().Games();
  return games ? 100.0 * Points() / games : 0.0;
}

// Depends on nothing but its arguments, so an opening can be made again from seed and index. With
// 2 to 3 stones span is 2 and the remainder 0 or 1 is added to 2. A maximum below the minimum
// gives span 1, hence minStones.
POSFORMAT TournamentOpening(uint32_t seed, int index, int minStones, int maxStones, bool near) {
  const uint32_t s = seed * 1000003u + static_cast<uint32_t>(index);
  const int span = std::max(1, maxStones - minStones + 1);
  const int stones =
      minStones + static_cast<int>(SeedMix(s ^ 0x5BD1E995u) % static_cast<uint32_t>(span));
  return near ? NearOpening(s, stones) : RandomOpening(s, stones);
}

void ScoreGame(const PlayedGame& game, BrainScore* a, BrainScore* b) {
  Add(game.result, game.aBlack, game.aBlack ? &a->asBlack : &a->asWhite);
  Add(game.result, !game.aBlack, game.aBlack ? &b->asWhite : &b->asBlack);
}

TournamentResult RunTournament(const TournamentOptions& options,
                               const std::function<void(const PlayedGame&)>& onGame) {
  // 1. The schedule: both colours of every opening.
  const int total = 2 * options.openings;
  std::vector<POSFORMAT> openings;
  for (int i = 0; i < options.openings; ++i)
    openings.push_back(
        TournamentOpening(options.seed, i, options.minStones, options.maxStones, options.near));
  // Sized before the workers start, so their references into it stay valid.
  std::vector<PlayedGame> games(static_cast<size_t>(total));
  // vector<bool> packs neighbouring games into shared words, so its entries are written under the
  // lock, unlike the slots of games.
  std::vector<bool> played(static_cast<size_t>(total), false);

  // 2. Workers take the next game until none is left or a brain cannot run.
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::string error;
  auto work = [&] {
    while (!stop.load()) {
      const int g = next.fetch_add(1);
      if (g >= total) return;
      PlayedGame& game = games[static_cast<size_t>(g)];
      game.number = g + 1;
      // For g = 4 and g = 5 this gives games 5 and 6, both of opening 3, with A Black in the
      // first.
      game.opening = g / 2 + 1;
      game.aBlack = g % 2 == 0;
      MatchSettings settings;
      settings.rule = options.rule;
      settings.time = options.time;
      if (options.trace)
        settings.trace = [&, number = game.number](const std::string& line) {
          std::lock_guard<std::mutex> hold(lock);
          options.trace(number, line);
        };
      const BrainProgram& black = game.aBlack ? options.a : options.b;
      const BrainProgram& white = game.aBlack ? options.b : options.a;
      game.result = PlayBrainGame(black, white, openings[static_cast<size_t>(g / 2)], settings);
      std::lock_guard<std::mutex> hold(lock);
      if (!game.result.setupError.empty()) {
        if (error.empty()) error = game.result.setupError;
        // Other workers finish the game they are in, and those games still count.
        stop = true;
        return;
      }
      played[static_cast<size_t>(g)] = true;
      if (onGame) onGame(game);
    }
  };
  // The inner max keeps clamp's upper bound at 1 or more when there are no games.
  const int jobs = std::clamp(options.jobs, 1, std::max(1, total));
  std::vector<std::thread> workers;
  // Counting starts at 1 because the calling thread works too; onGame may therefore run on any of
  // these threads.
  for (int j = 1; j < jobs; ++j) workers.emplace_back(work);
  work();
  for (std::thread& t : workers) t.join();

  // 3. The score, over the games that were played.
  TournamentResult result;
  result.error = error;
  for (int g = 0; g < total; ++g) {
    if (!played[static_cast<size_t>(g)]) continue;
    // Score first, as the next line moves the game out of its slot.
    ScoreGame(games[static_cast<size_t>(g)], &result.a, &result.b);
    result.games.push_back(std::move(games[static_cast<size_t>(g)]));
  }
  return result;
}

}  // namespace gomoku::referee
