// Challenge benchmarks: reading a stage file, laying its stones out on the
// engine's rule position and proving the win with the four-threat search.
// Each iteration takes the level's next stage, one pass over the level, so
// no proof is read back from the search's table (the last level's wins are
// 10 fours and more).
// Run from a release build: build/release/bench/challenge_bench
#include <benchmark/benchmark.h>

#include <string>

#include "engine/game_info.h"
#include "engine/search_tables.h"
#include "match/challenge_stage.h"

namespace gomoku {
namespace {

void LayOutAndProveStage(benchmark::State& state, int level) {
  GameInfo engine;
  engine.XlInitialize();
  int stage = 0, proved = 0;
  for (auto _ : state) {
    stage = stage % challenge::StageCount(level) + 1;
    challenge::StageStones stones;
    std::string why;
    if (!challenge::ReadStage(GOMOKU_SOURCE_DATA, level, stage, &stones, &why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    engine.XlReset();
    engine.SetForbid(false);
    int side = Black;
    for (int p : challenge::InitialMoves(stones)) {
      engine.XlPutStone(p, side);
      side = 1 - side;
    }
    engine.SetVc4Limit(MAX_VC4_NODE);
    proved += engine.QVC4(Black, nullptr) == INF ? 1 : 0;
  }
  if (proved != static_cast<int>(state.iterations())) state.SkipWithError("a stage was not proved");
}

const int kRegistered = [] {
  for (int level = 0; level < challenge::kLevelCount; ++level) {
    const std::string name = "LayOutAndProveStage/" + std::string(challenge::LevelWord(level));
    benchmark::RegisterBenchmark(name.c_str(), LayOutAndProveStage, level)
        ->Iterations(challenge::StageCount(level))
        ->Unit(benchmark::kMillisecond);
  }
  return 0;
}();

}  // namespace
}  // namespace gomoku

BENCHMARK_MAIN();
