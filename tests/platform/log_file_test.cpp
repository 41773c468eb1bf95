// The log file: whole lines from several threads, appended across runs, and
// a path that is not a file refused.
#include "platform/log_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace gomoku {
namespace {

namespace fs = std::filesystem;

// The process id keeps test runs at the same time apart. Both tests in one process get the same
// folder, so each removes it when done.
fs::path TempFolder() {
  return fs::temp_directory_path() / ("gomoku-log-" + std::to_string(::getpid()));
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LogFile, LinesFromManyThreadsArriveWholeAndAppendAcrossRuns) {
  const fs::path dir = TempFolder();
  // Neither folder on this path exists yet, so Open has to create both.
  const fs::path file = dir / "deeper" / "gomoku.log";
  ManualClock clock;
  std::string why;
  {
    // The scope closes this log before the second Open, which stands for a new run of the program.
    auto log = LogFile::Open(file.string(), &why, clock);
    ASSERT_NE(log, nullptr) << why;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
      writers.emplace_back([&log, t] {
        for (int i = 0; i < 100; ++i)
          log->Line("thread " + std::to_string(t) + " line " + std::to_string(i));
      });
    for (auto& w : writers) w.join();
  }
  auto log = LogFile::Open(file.string(), &why, clock);
  ASSERT_NE(log, nullptr);
  log->Line("second run");
  // The second log is still open here, so Line must have passed its text to the file by the time
  // it returned.
  const auto lines = Lines(file);
  // 4 threads times 100 lines, plus one from the second run. Lost or merged lines, or a file
  // truncated on reopening, would change the count; the order between threads is left open.
  ASSERT_EQ(lines.size(), 401u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.substr(0, 2), "20") << line;  // a date first
    EXPECT_TRUE(line.find(" thread ") != std::string::npos ||
                line.find(" second run") != std::string::npos)
        << line;
  }
  EXPECT_NE(lines.back().find("second run"), std::string::npos);
  fs::remove_all(dir);
}

TEST(LogFile, APathThatIsNotAFileIsRefusedUntouched) {
  const fs::path dir = TempFolder();
  fs::create_directories(dir / "folder");
  std::string why;
  EXPECT_EQ(LogFile::Open((dir / "folder").string(), &why), nullptr);
  EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_EQ(LogFile::Open("", &why), nullptr);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace gomoku
