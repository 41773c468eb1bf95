// The threat-space search (wins by threes and fours): FindWin on a fixed set
// of positions, each from a cold start (its own table and the four-threat
// tables emptied before every run) and once more answered from the table;
// and the root defences of a position where only a few moves hold.
//
// The set: a double three of White's (the rule on), White's win
// that forces Black onto a forbidden block, two played positions (a win
// three threats deep and its refutation after the defence), and a Black win
// four threats deep after White passes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_log.h"
#include "engine/game_info.h"
#include "engine/threat_space.h"

namespace gomoku {
namespace {

struct Position {
  const char* name;
  bool rule;
  const char* moves;  // "x,y" in playing order, Black first
  int side;           // the attacker, moving next
  int depth;
  bool wins;
};

const Position kPositions[] = {
    {"double_three_rule_on", true, "1,1 5,7 13,1 6,7 1,13 7,5 13,13 7,6", White, 1, true},
    {"forced_forbidden_block", true, "5,7 10,10 9,6 9,9 10,5 8,5 4,5 8,4", White, 1, true},
    {"three_threats_deep", false, "7,7 6,8 5,5 8,8 5,8 5,7 4,6 7,9 6,4 3,7 7,6", White, 3, true},
    {"refuted_after_the_defence", false, "7,7 6,8 5,5 8,8 5,8 5,7 4,6 7,9 6,4 3,7 9,7", White, 3,
     false},
    {"four_threats_deep", false, "7,7 5,6 5,9 8,5 6,9", Black, 4, true},
};

GameInfo& Engine() {
  static GameInfo* g = [] {
    SetEngineLogSink([](const std::string&) {});
    auto* e = new GameInfo;
    e->XlInitialize();
    return e;
  }();
  return *g;
}

ThreatSpaceSearch& Search() {
  static ThreatSpaceSearch* s = new ThreatSpaceSearch(Engine());
  return *s;
}

void Load(GameInfo& g, const Position& p) {
  g.XlReset();
  g.SetForbid(p.rule);
  std::istringstream in(p.moves);
  std::string tok;
  for (int i = 0; in >> tok; ++i) {
    const auto comma = tok.find(',');
    g.XlPutStone(MAKEPOS(std::stoi(tok.substr(0, comma)), std::stoi(tok.substr(comma + 1))),
                 getSIDE(i));
  }
}

void ForgetEverything(GameInfo& g, ThreatSpaceSearch& s) {
  s.ClearTable();
  g.ClearVc4Tables();
}

VctLimits Limits(int depth) {
  VctLimits l;
  l.depth = depth;
  l.nodes = 5'000'000;
  l.vc4Nodes = 20'000;
  return l;
}

// One FindWin per run, from a cold start.
void BM_FindWinCold(benchmark::State& state) {
  const Position& p = kPositions[state.range(0)];
  GameInfo& g = Engine();
  ThreatSpaceSearch& s = Search();
  Load(g, p);
  state.SetLabel(p.name);
  uint32_t nodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ForgetEverything(g, s);
    state.ResumeTiming();
    const VctResult r = s.Solve(p.side, Limits(p.depth));
    if ((r.verdict == VctVerdict::kWin) != p.wins) state.SkipWithError("unexpected verdict");
    nodes = r.nodes;
  }
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_FindWinCold)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The same question again: answered from the table.
void BM_FindWinFromTheTable(benchmark::State& state) {
  const Position& p = kPositions[state.range(0)];
  GameInfo& g = Engine();
  ThreatSpaceSearch& s = Search();
  Load(g, p);
  state.SetLabel(p.name);
  ForgetEverything(g, s);
  s.Solve(p.side, Limits(p.depth));
  for (auto _ : state) {
    const VctResult r = s.Solve(p.side, Limits(p.depth));
    if ((r.verdict == VctVerdict::kWin) != p.wins) state.SkipWithError("unexpected verdict");
  }
}
BENCHMARK(BM_FindWinFromTheTable)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Every Black move of the played position tried against White's win three
// threats deep: the root's full list of defences.
void BM_RootDefencesEveryMove(benchmark::State& state) {
  GameInfo& g = Engine();
  ThreatSpaceSearch& s = Search();
  Position p = kPositions[3];
  p.moves = "7,7 6,8 5,5 8,8 5,8 5,7 4,6 7,9 6,4 3,7";
  Load(g, p);
  size_t defences = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ForgetEverything(g, s);
    state.ResumeTiming();
    const VctDefences d = s.RootDefences(Black, Limits(3));
    if (d.threat != VctVerdict::kWin || d.moves.empty()) state.SkipWithError("unexpected answer");
    defences = d.moves.size();
  }
  state.counters["defences"] = static_cast<double>(defences);
}
BENCHMARK(BM_RootDefencesEveryMove)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace gomoku

BENCHMARK_MAIN();
