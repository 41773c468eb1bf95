// ServerLog: the server's log, one line per event with its level and the UTC
// time ("2027-01-03T18:50:00.123Z INFO hall: ..."), written whole from any
// thread, control characters written as '?' (a client's text cannot start a
// line of its own). Lines go to standard error, or to a sink a test gives.
// Message texts are logged only in verbose mode, and always through
// MaskSecrets (the callers' part: no line carries a password or a token).
//
//   log.Info(text)  log.Warn(text)  log.Error(text)  log.Debug(text)   // Debug only when verbose
//   log.Verbose()   log.SetSink(fn)
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace gomoku::server {

class ServerLog {
 public:
  explicit ServerLog(bool verbose = false) : verbose_(verbose) {}
  void SetSink(std::function<void(const std::string&)> sink);
  bool Verbose() const { return verbose_; }

  void Debug(std::string_view text) {
    if (verbose_) Write("DEBUG", text);
  }
  void Info(std::string_view text) { Write("INFO", text); }
  void Warn(std::string_view text) { Write("WARN", text); }
  void Error(std::string_view text) { Write("ERROR", text); }

 private:
  void Write(std::string_view level, std::string_view text);

  bool verbose_;
  std::mutex mutex_;
  std::function<void(const std::string&)> sink_;
};

}  // namespace gomoku::server
