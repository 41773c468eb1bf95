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
  while (g._pos.num < n) {
    const int x = coord(rng), y = coord(rng);
    const int p = MAKEPOS(x, y);
    const int side = getSIDE(g._pos.num);
    if (g._layer1[p] != EmptyPoint || g._layer3[side][p] == FMP_5 || g._layer3[side][p] == FMP_L)
      continue;
    g.XlPutStone(p, side);
    g.chess_down(x, y);
    g._map[p] = static_cast<uint8_t>(side);
    g._pos.pos[g._pos.num++] = static_cast<uint8_t>(p);
  }
}

QuickAiSettings Level(int level) {
  QuickAiSettings s;
  s.level = level;
  s.playerIsBlack = true;
  return s;
}

// The whole move: scan, filter, random choice, quick-board write (taken back).
void BM_LowLevelAI(benchmark::State& state) {
  GameInfo g;
  g.m_bIsForbid = state.range(1) != 0;
  RandomPosition(g, 40, 1);
  QuickAi ai(g, 1);
  ai.SetSettings(Level(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    const int p = ai.lowLevelAI();
    benchmark::DoNotOptimize(p);
    g.cb_status[POSX(p)][POSY(p)] = NO_CHESSMAN;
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
        if (g.cb_status[x][y] == NO_CHESSMAN)
          benchmark::DoNotOptimize(ai.solve_weights(x, y, false));
  state.SetItemsProcessed(state.iterations() * (kBoardPoints - 40));
}
BENCHMARK(BM_SolveWeights);

}  // namespace
}  // namespace gomoku

BENCHMARK_MAIN();
