// The engine's log lines captured for a test, from any thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/engine_log.h"

namespace gomoku::test {

class CapturedLog {
 public:
  CapturedLog() {
    SetEngineLogSink([this](const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~CapturedLog() { SetEngineLogSink(nullptr); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // Some line starts with prefix.
  bool Has(const std::string& prefix) {
    std::lock_guard lock(mutex_);
    for (const auto& l : lines_)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace gomoku::test
