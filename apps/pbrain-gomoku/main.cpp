// pbrain-gomoku: the engine as a Gomocup brain on stdin/stdout, for Gomoku
// managers (Piskvork, tournament judges, analysis boards).
//
//   pbrain-gomoku [--log]
//   pbrain-gomoku bench [NODES]
//
// stdout carries only the protocol's answers. The engine's own log lines are
// dropped, or written to stderr with --log. "bench" searches the engine's
// fixed positions at a node budget (default 20000) and prints the total of
// the nodes searched (the signature) and the nodes per second.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "brain/gomocup_brain.h"
#include "engine/engine_log.h"
#include "engine/game_info.h"
#include "engine/signature_bench.h"

namespace {

int Bench(int argc, char** argv) {
  gomoku::SetEngineLogSink([](const std::string&) {});
  unsigned long nodes = 20'000;
  if (argc > 2) {
    char* end = nullptr;
    nodes = std::strtoul(argv[2], &end, 10);
    if (*end != '\0' || nodes < 1000 || nodes > 10'000'000) {
      std::fprintf(stderr, "pbrain-gomoku bench: NODES is a budget from 1000 to 10000000\n");
      return 2;
    }
  }
  gomoku::GameInfo engine;
  engine.XlInitialize();
  const gomoku::SignatureBench r = gomoku::RunSignatureBench(engine, static_cast<uint32_t>(nodes));
  std::printf("positions %llu\nnodes searched %llu\nnodes/second %.0f\nseconds %.3f\n",
              static_cast<unsigned long long>(r.positions),
              static_cast<unsigned long long>(r.nodes), r.NodesPerSecond(), r.seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "bench") return Bench(argc, argv);
  bool log = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--log") {
      log = true;
    } else {
      std::fprintf(
          stderr,
          "usage: pbrain-gomoku [--log]\n  speaks the Gomocup brain protocol on stdin/stdout\n"
          "       pbrain-gomoku bench [NODES]\n  searches fixed positions, prints the node "
          "signature\n");
      return 2;
    }
  }
  if (log)
    gomoku::SetEngineLogSink(
        [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  else
    gomoku::SetEngineLogSink([](const std::string&) {});

  gomoku::GomocupBrain brain(std::cout);
  gomoku::LineReader reader(std::cin);
  return brain.Run([&](std::string& line) { return reader.Next(line); });
}
