// pbrain-gomoku: the engine as a Gomocup brain on stdin/stdout, for Gomoku
// managers (Piskvork, tournament judges, analysis boards).
//
//   pbrain-gomoku [--log]
//
// stdout carries only the protocol's answers. The engine's own log lines are
// dropped, or written to stderr with --log.
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/engine_log.h"
#include "engine/gomocup_brain.h"

int main(int argc, char** argv) {
  bool log = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--log") {
      log = true;
    } else {
      std::fprintf(
          stderr,
          "usage: pbrain-gomoku [--log]\n  speaks the Gomocup brain protocol on stdin/stdout\n");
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
