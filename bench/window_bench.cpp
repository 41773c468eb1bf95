// The window's benchmarks, offscreen with SDL's software renderer:
//   StartToFirstFrame  from nothing to the home page's first drawn frame: SDL
//                      and the window, the store, templates, art, text, the
//                      page manager's start-up and one frame
//   HomePageFrame      one frame of the home page: events, delayed calls,
//                      every page's step, drawing and presenting
// Run from a release build: build/release/bench/window_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "apps/gomoku/game_app.h"

namespace gomoku {
namespace {

GameOptions Options() {
  GameOptions o;
  o.offscreen = true;
  o.prefs = ":memory:";  // the benchmark keeps nothing
  o.width = 540;
  o.height = 960;
  return o;
}

void StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto app = std::make_unique<GameApp>(Options());
    std::string why;
    if (!app->Start(&why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    app->Frame();
    app->Present();
    state.PauseTiming();  // tearing down is not part of starting
    app.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void HomePageFrame(benchmark::State& state) {
  GameApp app(Options());
  std::string why;
  if (!app.Start(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (int i = 0; i < 10; ++i) app.Frame();  // art and text loaded
  for (auto _ : state) {
    app.Frame();
    app.Present();
  }
}
BENCHMARK(HomePageFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gomoku

BENCHMARK_MAIN();
