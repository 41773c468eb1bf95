// The alpha-beta searches on a fixed set of mid-game positions: the levels'
// nodes per second, the time of a level-3 and a level-4 move (median and
// worst over the set), the tournament search to a fixed depth (nodes, rate
// and move times), and the process's peak memory with the engine and its
// tables.
//
// The positions come from seeded games of the quick AI against itself, cut
// after 12..31 moves where nobody has a five point: the same set on every run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_log.h"
#include "engine/game_info.h"
#include "engine/level_player.h"
#include "engine/pvs_search.h"
#include "engine/referee.h"

namespace gomoku {
namespace {

const std::vector<POSFORMAT>& Positions() {
  static const std::vector<POSFORMAT> set = [] {
    SetEngineLogSink([](const std::string&) {});
    std::vector<POSFORMAT> out;
    for (uint32_t s = 1; out.size() < 24; ++s) {
      POSFORMAT rec = RandomOpening(s, 2);
      LevelPlayer a(2, false, s), b(2, false, s + 100);
      const int target = 12 + static_cast<int>((s * 7) % 20);
      GameInfo judge;
      bool five = false;
      while (rec.num < target && !five) {
        rec.pos[rec.num] = static_cast<uint8_t>((rec.num % 2 ? b : a).Choose(rec));
        ++rec.num;
        five = judge.XlCheckLastMove(rec) == kJudgeFive;
      }
      if (five) continue;
      judge.XlLoadPosFormat(rec);
      if (judge.HasWinningPoint(White) || judge.HasWinningPoint(Black)) continue;
      out.push_back(rec);
    }
    return out;
  }();
  return set;
}

GameInfo& Engine() {
  static GameInfo* g = [] {
    auto* e = new GameInfo;
    e->XlInitialize();
    return e;
  }();
  return *g;
}

// Peak resident memory of the process (VmHWM), in MiB.
double PeakMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void BM_SearchNodesPerSecond(benchmark::State& state) {
  GameInfo& g = Engine();
  SearchLimits limits = SearchLimits::ForLevel(4, false);
  limits.nodes = MAX_SEARCH_NODE;
  double nodes = 0, vc4 = 0;
  for (auto _ : state) {
    for (const POSFORMAT& rec : Positions()) {
      g.PrepareSearch(limits);
      benchmark::DoNotOptimize(g.XlSearch(rec));
      nodes += g.SearchNodes();
      vc4 += g.Vc4Nodes();
    }
  }
  state.counters["nodes/s"] = benchmark::Counter(nodes, benchmark::Counter::kIsRate);
  state.counters["vc4_nodes/s"] = benchmark::Counter(vc4, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SearchNodesPerSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

// One move per position at a level: median and worst time in ms.
void MoveTimes(benchmark::State& state, int level) {
  GameInfo& g = Engine();
  std::vector<double> ms;
  for (auto _ : state) {
    for (const POSFORMAT& rec : Positions()) {
      g.PrepareSearch(SearchLimits::ForLevel(level, false));
      const auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(g.XlSearch(rec));
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
  state.counters["positions"] = static_cast<double>(Positions().size());
}
void BM_Level3Move(benchmark::State& state) { MoveTimes(state, 3); }
void BM_Level4Move(benchmark::State& state) { MoveTimes(state, 4); }
BENCHMARK(BM_Level3Move)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Level4Move)->Unit(benchmark::kMillisecond)->Iterations(2);

// The tournament search to depth 6 on each position, on fresh tables: the
// total of its nodes (the same on every run while its play is the same),
// its rate, and the move times.
void BM_TournamentSearchDepth6(benchmark::State& state) {
  GameInfo& g = Engine();
  SearchLimits limits = SearchLimits::ForLevel(4, false);
  limits.clockDeepening = true;
  limits.depthCap = 6;
  double nodes = 0, vc4 = 0;
  std::vector<double> ms;
  for (auto _ : state) {
    PvsSearch search(g);
    for (const POSFORMAT& rec : Positions()) {
      g.PrepareSearch(limits);
      const auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(search.Search(rec));
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      nodes += static_cast<double>(search.Nodes());
      vc4 += g.Vc4Nodes();
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["nodes"] = nodes / static_cast<double>(state.iterations());
  state.counters["nodes/s"] = benchmark::Counter(nodes, benchmark::Counter::kIsRate);
  state.counters["vc4_nodes/s"] = benchmark::Counter(vc4, benchmark::Counter::kIsRate);
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_TournamentSearchDepth6)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PeakMemory(benchmark::State& state) {
  Engine();
  for (auto _ : state) benchmark::DoNotOptimize(PeakMiB());
  state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_PeakMemory)->Iterations(1);

}  // namespace
}  // namespace gomoku
BENCHMARK_MAIN();
