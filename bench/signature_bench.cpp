// The engine's deterministic bench (engine/signature_bench.h): the fixed
// positions searched at the fixed node budget. The counter "signature" must
// not move for a change that keeps the engine's play; "nodes/s" is its speed.
#include "engine/signature_bench.h"

#include <benchmark/benchmark.h>

#include "engine/engine_log.h"
#include "engine/game_info.h"

namespace gomoku {
namespace {

void BM_Signature(benchmark::State& state) {
  SetEngineLogSink([](const std::string&) {});
  GameInfo engine;
  engine.XlInitialize();
  SignatureBench last;
  double nodes = 0;
  for (auto _ : state) {
    last = RunSignatureBench(engine);
    nodes += static_cast<double>(last.nodes);
  }
  state.counters["signature"] = static_cast<double>(last.nodes);
  state.counters["nodes/s"] = benchmark::Counter(nodes, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Signature)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace gomoku

BENCHMARK_MAIN();
