/*
 * Appends time-stamped lines to a text file. Open does the checks that can fail and builds the
 * object only around an open handle, so Line and the destructor use it without testing for null.
 * The clock is held by reference and must outlive the log.
 */
#include "platform/log_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace gomoku {

namespace fs = std::filesystem;

std::string LogFile::DefaultPath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative XDG_STATE_HOME is ignored and HOME is tried next.
  if (state && state[0] == '/') return std::string(state) + "/gomoku/gomoku.log";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/state/gomoku/gomoku.log";
  return {};
}

std::shared_ptr<LogFile> LogFile::Open(const std::string& path, std::string* why,
                                       const Clock& clock) {
  auto fail = [&](const std::string& what) {
    if (why) *why = what;
    return std::shared_ptr<LogFile>();
  };
  if (path.empty()) return fail("no place for a log file (neither HOME nor XDG_STATE_HOME is set)");
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Checked before fopen, since opening a FIFO for appending could block until a reader appears.
  if (fs::exists(status) && !fs::is_regular_file(status))
    return fail(path + " is not a regular file");
  const fs::path parent = fs::path(path).parent_path();
  // A failure here is not reported by itself; the fopen below then fails and its errno gives the
  // reason.
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (!file) return fail(path + ": " + std::strerror(errno));
  return std::shared_ptr<LogFile>(new LogFile(file, path, clock));
}

LogFile::~LogFile() { std::fclose(file_); }

void LogFile::Line(const std::string& line) {
  const std::time_t t = static_cast<std::time_t>(clock_.UnixMillis() / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  std::lock_guard<std::mutex> lock(mutex_);
  std::fprintf(file_, "%s %s\n", stamp, line.c_str());
  std::fflush(file_);
}

}  // namespace gomoku
