// The online log's lines while a test runs; the sink is restored afterwards.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "online/online_log.h"

namespace gomoku::online::testing {

class LogCapture {
 public:
  LogCapture() {
    SetOnlineLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { SetOnlineLogSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // How many lines start with prefix.
  int Count(std::string_view prefix) const {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  bool Has(std::string_view line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Whether any line holds text.
  bool Contains(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  std::vector<std::string> lines;
};

}  // namespace gomoku::online::testing
