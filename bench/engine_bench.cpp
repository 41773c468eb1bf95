// Engine benchmarks: the rule position's upkeep, the last-move judge and the
// forbidden-point scan, on positions from seeded random play (deterministic).
#include <benchmark/benchmark.h>

#include <random>

#include "engine/game_info.h"

namespace gomoku {
namespace {

// A record of n moves played at random in the central 11 x 11, never making a five.
POSFORMAT RandomRecord(int n, unsigned seed) {
  GameInfo g;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> coord(2, 12);
  POSFORMAT r;
  while (r.num < n) {
    const int p = MAKEPOS(coord(rng), coord(rng));
    const int side = getSIDE(r.num);
    if (g.Cell(p) != EmptyPoint || g.PointCode(side, p) == FMP_5 || g.PointCode(side, p) == FMP_L)
      continue;
    g.XlPutStone(p, side);
    r.pos[r.num++] = static_cast<uint8_t>(p);
  }
  return r;
}

// Argument 1: with the segment tables of the search set-up; 0: direct evaluation.
void BM_PutRemoveStone(benchmark::State& state) {
  static GameInfo cached;
  GameInfo direct;
  GameInfo& g = state.range(0) ? cached : direct;
  if (state.range(0)) g.XlInitialize();
  const POSFORMAT r = RandomRecord(40, 1);
  g.XlLoadPosFormat(r);
  // The empty points near the stones, where a search places them.
  std::vector<int> points;
  for (int p = 0; p < 256; ++p)
    if (PosInBoard(p) && g.Cell(p) == EmptyPoint && POSX(p) >= 3 && POSX(p) <= 11 && POSY(p) >= 3 &&
        POSY(p) <= 11)
      points.push_back(p);
  size_t i = 0;
  for (auto _ : state) {
    g.XlPutStone(points[i], getSIDE(g.StoneCount()));
    g.XlRemoveStone();
    if (++i == points.size()) i = 0;
  }
  benchmark::ClobberMemory();
}
BENCHMARK(BM_PutRemoveStone)->ArgName("tables")->Arg(0)->Arg(1);

void BM_CheckLastMove60(benchmark::State& state) {
  GameInfo g;
  g.SetForbid(true);
  const POSFORMAT r = RandomRecord(60, 2);
  for (auto _ : state) benchmark::DoNotOptimize(g.XlCheckLastMove(r));
}
BENCHMARK(BM_CheckLastMove60);

void BM_ForbiddenScan(benchmark::State& state) {
  GameInfo g;
  g.SetForbid(true);
  // The first seeded position with at least two forbidden points.
  auto count = [&g] {
    int n = 0;
    for (int p = 0; p < 256; ++p) n += g.XlIsF(p);
    return n;
  };
  for (unsigned seed = 3; g.XlLoadPosFormat(RandomRecord(50, seed)), count() < 2; ++seed) {
  }
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (int y = 0; y < BW; ++y)
      for (int x = 0; x < BW; ++x) found += g.XlIsF(MAKEPOS(x, y));
    benchmark::DoNotOptimize(found);
  }
  state.counters["forbidden"] = found;
}
BENCHMARK(BM_ForbiddenScan);

}  // namespace
}  // namespace gomoku

BENCHMARK_MAIN();
