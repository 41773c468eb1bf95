// The window's benchmarks, offscreen with SDL's software renderer:
//   StartToFirstFrame  from nothing to the home page's first drawn frame: SDL
//                      and the window, the store, templates, art, text, the
//                      page manager's start-up and one frame
//   HomePageFrame      one frame of the home page: events, delayed calls,
//                      every page's step, drawing and presenting
//   MatchFrameWhileAiSearches
//                      one frame of the match screen at AI level 4 while the
//                      search runs on its worker (a new player move whenever
//                      the AI has answered); the frame thread must stay free
// Run from a release build: build/release/bench/window_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "apps/gomoku/game_app.h"
#include "match/game_data.h"
#include "match/game_page.h"
#include "shell/ui_manager.h"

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

void MatchFrameWhileAiSearches(benchmark::State& state) {
  GameApp app(Options());
  std::string why;
  if (!app.Start(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  GameData& data = GameData::Instance();
  data.nGameMode = kModeAI;
  data.m_nAILevel = 4;
  data.m_nGameState = data.m_nLastState = kStatePlayingAI;
  app.ui().save().ISMakeSure = 0;
  if (!app.ui().GetUI("GamePage") || !GamePage::Instance) {
    state.SkipWithError("no match screen");
    return;
  }
  MatchSession& session = GamePage::Instance->session();
  // The player's moves: the first empty point of a spiral around the centre.
  auto play = [&] {
    for (int r = 0; r < 8; ++r)
      for (int y = 7 - r; y <= 7 + r; ++y)
        for (int x = 7 - r; x <= 7 + r; ++x) {
          if (x < 0 || y < 0 || x > 14 || y > 14) continue;
          const int before = session.Record().num;
          session.showChessOnBoard(x, y, false);
          if (session.Record().num != before) return;
        }
  };
  int searching = 0, frames = 0;
  for (auto _ : state) {
    if (session.bGameOver) session.restartGame();
    if (session.m_bIsMyTurn && !session.IsAiThinking()) play();
    searching += session.IsAiThinking() ? 1 : 0;
    ++frames;
    app.Frame();
    app.Present();
  }
  state.counters["searching_frames_%"] = frames ? 100.0 * searching / frames : 0;
}
BENCHMARK(MatchFrameWhileAiSearches)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
}  // namespace gomoku

BENCHMARK_MAIN();
