// The AI driver: the worker's answer through the watch, the time-out and its
// quick-AI fallback, a set-up failure, leaving, and overlapping requests.
// The watch is ticked by hand; a table allocator that waits on a gate holds
// the worker in its set-up for as long as a case needs.
#include "engine/ai_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_log.h"
#include "engine/level_player.h"
#include "tests/engine/captured_log.h"
#include "tests/engine/position.h"

namespace gomoku {
namespace {

// Holds every table allocation until opened.
class Gate {
 public:
  void Wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return open_; });
  }
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }
  GameInfo::TableAllocator Allocator() {
    return [this](size_t bytes) {
      Wait();
      return std::calloc(bytes, 1);
    };
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

class Driver : public ::testing::Test {
 protected:
  Driver() {
    // Black h8-ish opening with a few stones each; White (the AI) to move.
    record = test::RecordOf(test::ParsePoints("7,7 8,8 8,7 6,7 9,6 10,5 7,6"));
    EXPECT_TRUE(engine.LoadMatchRecord(record));
    request.record = record;
    request.limits = SearchLimits::ForLevel(3, false);
    request.playerIsBlack = true;
  }
  ~Driver() override { gate.Open(); }

  void WaitForWorker() {
    while (driver.WorkerRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  bool Empty(int x, int y) const { return engine.MapCell(MAKEPOS(x, y)) == EmptyPoint; }

  test::CapturedLog log;
  Gate gate;
  GameInfo engine;
  POSFORMAT record;
  AiRequest request;
  std::atomic<bool> exitFlag{false};
  AiDriver driver{engine, 17};
};

TEST_F(Driver, SearchAnswerIsHandedOverOnTheThirdTick) {
  driver.SetExitFlag(&exitFlag);
  request.limits.depthCap = 8;  // one iteration keeps the sanitizer runs short
  const uint64_t id = driver.threadStart(request);
  WaitForWorker();
  EXPECT_FALSE(driver.updataNowPlayTime());
  EXPECT_FALSE(driver.updataNowPlayTime());
  const auto answer = driver.updataNowPlayTime();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->id, id);
  EXPECT_FALSE(answer->fallback);
  EXPECT_TRUE(Empty(answer->x, answer->y));
  // The same search on an engine of its own gives the same move.
  GameInfo fresh;
  SearchLimits limits = SearchLimits::ForLevel(3, false);
  limits.depthCap = 8;
  fresh.PrepareSearch(limits);
  EXPECT_EQ(fresh.XlSearch(record), MAKEPOS(answer->x, answer->y));
  EXPECT_FALSE(driver.Active());
  EXPECT_FALSE(driver.updataNowPlayTime()) << "one answer per request";
  EXPECT_TRUE(log.Has("HelloWorld::AIPlay() is go"));
  EXPECT_TRUE(log.Has("ai think 3"));
}

TEST_F(Driver, TimeOutStopsTheSearchAndTheQuickAiAnswersOnce) {
  driver.SetTableAllocator(gate.Allocator());
  driver.m_nAIThinkTimeMax = 10;
  driver.threadStart(request);
  int answers = 0, answeredAt = 0;
  AiAnswer answer;
  for (int tick = 1; tick <= 60; ++tick) {
    if (auto a = driver.updataNowPlayTime()) {
      ++answers;
      answeredAt = tick;
      answer = *a;
    }
    if (tick == 15) {
      EXPECT_FALSE(driver.m_bTimeTooLongReset);
    }
    if (tick == 16) {
      EXPECT_TRUE(driver.m_bTimeTooLongReset) << "the search is stopped at +6";
    }
  }
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(answeredAt, 10 + kTimeOutFallbackTicks);
  EXPECT_TRUE(answer.fallback);
  EXPECT_TRUE(Empty(answer.x, answer.y));
  EXPECT_TRUE(log.Has("think time out,change low ai get put x is "));
  // The stopped worker unwinds and never answers afterwards.
  gate.Open();
  WaitForWorker();
  for (int tick = 0; tick < 10; ++tick) EXPECT_FALSE(driver.updataNowPlayTime());
  EXPECT_FALSE(driver.m_bIsThreadOver);
}

TEST_F(Driver, SetUpFailureFallsBackToTheQuickAiAtOnce) {
  driver.SetTableAllocator([](size_t) -> void* { return nullptr; });
  driver.threadStart(request);
  WaitForWorker();
  EXPECT_TRUE(log.Has("Not enough memory."));
  EXPECT_FALSE(driver.updataNowPlayTime());
  EXPECT_FALSE(driver.updataNowPlayTime());
  const auto answer = driver.updataNowPlayTime();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->fallback);
  EXPECT_TRUE(Empty(answer->x, answer->y));
}

TEST_F(Driver, LeavingEndsTheRequestWithoutAnAnswer) {
  driver.SetExitFlag(&exitFlag);
  driver.SetTableAllocator(gate.Allocator());
  driver.threadStart(request);
  EXPECT_FALSE(driver.updataNowPlayTime());
  exitFlag = true;  // the player leaves the match
  EXPECT_FALSE(driver.updataNowPlayTime());
  EXPECT_FALSE(driver.Active()) << "the timer stops on this tick";
  gate.Open();
  WaitForWorker();
  for (int tick = 0; tick < 30; ++tick) EXPECT_FALSE(driver.updataNowPlayTime());
  EXPECT_FALSE(driver.m_bIsThreadOver);
  EXPECT_TRUE(exitFlag) << "the worker never clears the player's stop flag";
}

TEST_F(Driver, NewRequestStopsAndWaitsForTheOldOne) {
  // Budgets that would keep the first two searches going.
  AiRequest endless = request;
  endless.limits.nodes = 1u << 30;
  endless.limits.depthCap = MAX_DEPTH;
  const uint64_t first = driver.threadStart(endless);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  driver.Cancel();
  EXPECT_FALSE(driver.WorkerRunning()) << "Cancel waits for the worker";
  EXPECT_FALSE(driver.Active());

  const uint64_t second = driver.threadStart(endless);
  EXPECT_GT(second, first);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const uint64_t third = driver.threadStart(request);  // stops and joins the second
  EXPECT_GT(third, second);
  WaitForWorker();
  std::optional<AiAnswer> answer;
  for (int tick = 0; tick < 3 && !answer; ++tick) answer = driver.updataNowPlayTime();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->id, third);
  EXPECT_FALSE(driver.updataNowPlayTime());
}

}  // namespace
}  // namespace gomoku
