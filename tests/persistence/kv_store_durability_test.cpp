// A writer process is killed with SIGKILL at random moments; every key it had
// reported saved must be in the file afterwards, and the file must be sound.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "platform/kv_store.h"
#include "tests/persistence/temp_dir.h"

namespace gomoku {
namespace {

std::string Key(int round, int32_t i) {
  return "round" + std::to_string(round) + "_" + std::to_string(i);
}

// The writer: stores key i with value i, saves, then reports i. Never returns.
[[noreturn]] void RunWriter(const std::string& path, int round, int report_fd) {
  auto store = KvStore::Open(path);
  if (!store->LastProblem().empty()) _exit(2);
  for (int32_t i = 0; i < 1'000'000; ++i) {
    // A longer text now and then, so some writes span several pages.
    if (!store->SetString(Key(round, i), std::string(static_cast<size_t>(i % 7) * 600, 'x')) ||
        !store->SetInt(Key(round, i), i) || !store->Save())
      _exit(3);
    if (write(report_fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
  }
  _exit(0);
}

bool ReadReport(int fd, int32_t& i) {
  size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&i);
  while (got < sizeof i) {
    const ssize_t n = read(fd, bytes + got, sizeof i - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

TEST(KvStoreDurability, EverySavedKeySurvivesTheWriterBeingKilled) {
  testing_support::TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  std::mt19937 rng(6101);
  std::map<std::string, int32_t> saved;

  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(path, round, fds[1]);
    }
    close(fds[1]);

    // Kill after a random number of reports, so the writer is somewhere inside
    // its next write, save or report.
    const int reports_before_kill = std::uniform_int_distribution<int>(1, 40)(rng);
    int32_t i = 0;
    for (int n = 0; n < reports_before_kill; ++n) {
      ASSERT_TRUE(ReadReport(fds[0], i)) << "the writer stopped early, round " << round;
      saved[Key(round, i)] = i;
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // Reports written before the kill count too.
    while (ReadReport(fds[0], i)) saved[Key(round, i)] = i;
    close(fds[0]);
  }

  auto store = KvStore::Open(path);
  EXPECT_EQ(store->LastProblem(), "");
  for (const auto& [key, value] : saved) EXPECT_EQ(store->GetInt(key, -1), value) << key;
  store.reset();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_GE(saved.size(), static_cast<size_t>(kRounds));
}

}  // namespace
}  // namespace gomoku
