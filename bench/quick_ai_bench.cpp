// Quick AI benchmarks: one move choice (every empty point scored) and one
// point's score, on a mid-game board of 40 stones from seeded random play.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/game_info.h"
#include "engine/quick_ai.h"

namespace gomoku {
namespace {

// Plays n moves at random in the central 11 x 11 on the record, the quick
// board and the screen board, never making a five.
void RandomPosition(GameInfo& g, int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> coord(2, 12);
  while (g.Record().num < n) {
    const int p = MAKEPOS(coord(rng), coord(rng));
    const int side = getSIDE(g.Record().num);
    if (g.Cell(p) != EmptyPoint || g.PointCode(side, p) == FMP_5 || g.PointCode(side, p) == FMP_L)
      continue;
    g.XlPutStone(p, side);
    g.AppendMove(p);
  }
}

QuickAiSettings Level(int level) {
  QuickAiSettings s;
  s.level = level;
  s.playerIsBlack = true;
  return s;
}

// The whole move: scan, filter, random choice, quick-board write (the move
// played and taken back, so every iteration sees the same position).
void BM_LowLevelAI(benchmark::State& state) {
  GameInfo g;
  g.SetForbid(state.range(1) != 0);
  RandomPosition(g, 40, 1);
  QuickAi ai(g, 1);
  ai.SetSettings(Level(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    const int p = ai.lowLevelAI();
    benchmark::DoNotOptimize(p);
    g.AppendMove(p);
    g.TakeBackMove();
  }
}
BENCHMARK(BM_LowLevelAI)->ArgNames({"level", "rule"})->Args({0, 0})->Args({2, 0})->Args({2, 1});

void BM_SolveWeights(benchmark::State& state) {
  GameInfo g;
  RandomPosition(g, 40, 1);
  QuickAi ai(g, 1);
  ai.SetSettings(Level(2));
  for (auto _ : state)
    for (int x = 0; x < BW; ++x)
      for (int y = 0; y < BW; ++y)
        if (g.QuickCell(x, y) == NO_CHESSMAN)
          benchmark::DoNotOptimize(ai.solve_weights(x, y, false));
  state.SetItemsProcessed(state.iterations() * (kBoardPoints - 40));
}
BENCHMARK(BM_SolveWeights);

}  // namespace
}  // namespace gomoku

BENCHMARK_MAIN();
