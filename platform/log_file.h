// The game's log file: plain text lines appended to
// $XDG_STATE_HOME/gomoku/gomoku.log (or ~/.local/state/gomoku/gomoku.log),
// each stamped with the time. Lines may come from any thread (the AI worker
// logs too); each is written whole and flushed.
//
//   std::string why;
//   auto log = LogFile::Open(LogFile::DefaultPath(), &why);  // null: why says
//   log->Line("HelloWorld::AIPlay() is go");
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "platform/clock.h"

namespace gomoku {

class LogFile {
 public:
  // Empty when neither XDG_STATE_HOME (absolute) nor HOME gives a place.
  static std::string DefaultPath();
  // Opens path for appending, making its folder; null with why on failure.
  // A path that is not a regular file (or absent) is refused untouched.
  static std::shared_ptr<LogFile> Open(const std::string& path, std::string* why,
                                       const Clock& clock = Clock::Real());
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void Line(const std::string& line);
  const std::string& Path() const { return path_; }

 private:
  LogFile(std::FILE* file, std::string path, const Clock& clock)
      : file_(file), path_(std::move(path)), clock_(clock) {}

  std::mutex mutex_;
  std::FILE* file_;
  std::string path_;
  const Clock& clock_;
};

}  // namespace gomoku
