/*
 * Turns a level and a text into one UTC-stamped line and passes it to the sink, or to standard
 * error without one. The mutex covers both changing the sink and writing.
 */
#include "server/server_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace gomoku::server {

void ServerLog::SetSink(std::function<void(const std::string&)> sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

void ServerLog::Write(std::string_view level, std::string_view text) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  // Adding 1000 and cutting the first digit pads the milliseconds: 7 becomes "1007", then "007".
  std::string line = std::string(stamp) + "." + std::to_string(1000 + ms).substr(1) + "Z ";
  line.append(level).append(" ");
  // One event, one line: control characters a client sent cannot start a forged line.
  for (char c : text) line.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  std::lock_guard lock(mutex_);
  if (sink_) {
    // The sink gets no newline and runs under the lock, so it must not log through this object.
    sink_(line);
  } else {
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
}

}  // namespace gomoku::server
