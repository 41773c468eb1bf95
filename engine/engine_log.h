// The engine's log: plain text lines to a sink the application chooses
// (stderr until one is set). Standard library only.
#pragma once

#include <functional>
#include <string>

namespace gomoku {

using EngineLogSink = std::function<void(const std::string&)>;

// Replaces the sink; an empty function restores stderr. Not thread-safe: set it at start-up.
void SetEngineLogSink(EngineLogSink sink);
void EngineLog(const std::string& line);

}  // namespace gomoku
