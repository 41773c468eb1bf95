/*
 * Masks each line, then passes it to the one sink held here or to std::clog.
 */
#include "online/online_log.h"

#include <iostream>

#include "online/message.h"

namespace gomoku::online {

namespace {
OnlineLogSink& Sink() {
  static OnlineLogSink sink;
  return sink;
}
}  // namespace

void SetOnlineLogSink(OnlineLogSink sink) { Sink() = std::move(sink); }

void OnlineLog(std::string_view line) {
  // Masking an already masked line changes nothing, so callers may mask theirs too.
  const std::string masked = MaskSecrets(line);
  if (Sink()) {
    Sink()(masked);
  } else {
    std::clog << masked << '\n';
  }
}

}  // namespace gomoku::online
