/*
 * Holds one shared sink, tested on each call, so an empty one selects stderr.
 */
#include "engine/engine_log.h"

#include <cstdio>

namespace gomoku {

namespace {
EngineLogSink& Sink() {
  // Constructed on first use, so even static initialisers can log.
  static EngineLogSink sink;
  return sink;
}
}  // namespace

void SetEngineLogSink(EngineLogSink sink) { Sink() = std::move(sink); }

void EngineLog(const std::string& line) {
  if (Sink()) {
    Sink()(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace gomoku
