// Search benchmarks: the one-time set-up from cold, and the four-threat search
// on a deep win (eight fours) and on a large refutation, each with the
// four-threat table emptied before every run so nothing is answered from it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <sstream>
#include <string>

#include "engine/game_info.h"

namespace gomoku {
namespace {

void Lay(GameInfo& g, const std::string& stones, int attacker) {
  g.XlReset();
  std::istringstream in(stones);
  std::string tok;
  while (in >> tok) {
    const auto comma = tok.find(',');
    g.XlPutStone(MAKEPOS(std::stoi(tok.substr(1, comma - 1)), std::stoi(tok.substr(comma + 1))),
                 tok[0] == 'A' ? attacker : OPP(attacker));
  }
}

void BM_InitializeFromCold(benchmark::State& state) {
  for (auto _ : state) {
    GameInfo g;
    g.XlInitialize();
    benchmark::DoNotOptimize(g.Initialized());
  }
}
BENCHMARK(BM_InitializeFromCold)->Unit(benchmark::kMillisecond);

void RunFourThreat(benchmark::State& state, const char* stones, int attacker, int expected) {
  static GameInfo g;
  g.XlInitialize();
  g.SetForbid(true);
  Lay(g, stones, attacker);
  uint32_t nodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g.ClearVc4Tables();
    g.SetVc4Limit(MAX_VC4_NODE);
    const uint32_t before = g.Vc4Nodes();
    state.ResumeTiming();
    const int r = g.QVC4(attacker, nullptr);
    if ((r == INF) != (expected == INF)) state.SkipWithError("unexpected verdict");
    nodes = g.Vc4Nodes() - before;
  }
  state.counters["nodes"] = nodes;
}

// Black wins with eight fours at the least.
void BM_FourThreatDeepWin(benchmark::State& state) {
  RunFourThreat(state,
                "A11,6 D7,4 A6,10 D11,7 A5,11 D8,7 A8,5 D3,4 A3,10 D10,11 A3,5 D6,4 A7,11 A10,4 "
                "A4,3 A5,6 A3,9 A5,5 A10,7 A9,7 A7,6",
                Black, INF);
}
BENCHMARK(BM_FourThreatDeepWin)->Unit(benchmark::kMicrosecond);

// Black has many fours and no win.
void BM_FourThreatRefutation(benchmark::State& state) {
  RunFourThreat(state,
                "A7,8 D3,11 A5,10 D7,7 A9,9 D8,11 A5,7 D8,8 A6,10 D8,7 A8,4 D5,3 A10,8 D4,6 A7,4 "
                "D11,4 A10,4 D4,10 A4,4 D3,7 A10,5 D7,10 A7,9 A3,5 A5,11 A11,8",
                Black, -INF);
}
BENCHMARK(BM_FourThreatRefutation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gomoku

BENCHMARK_MAIN();
