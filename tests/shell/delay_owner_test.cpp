#include "shell/delay_owner.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shell/delay_call.h"
#include "tests/shell/frame_driver.h"

namespace gomoku {
namespace {

using testing::FrameDriver;

// A stand-in for a match: a move clock ticking every second and a pending
// AI move; restarting must leave nothing of the old match running.
struct Match {
  explicit Match(int id, std::vector<int>& events) : id(id), events(events) {
    delays.Interval(1000, [this] { this->events.push_back(this->id * 100 + ++ticks); });
    delays.Timeout(1500, [this] { this->events.push_back(-this->id); });
  }
  void Restart() { delays.StopAll(); }

  int id;
  std::vector<int>& events;
  int ticks = 0;
  DelayOwner delays;  // last: its calls stop before the fields they use go
};

TEST(DelayOwnerTest, StopAllCancelsEverythingStartedThroughIt) {
  FrameDriver driver;
  std::vector<int> events;
  Match first(1, events);
  driver.Step(1.0);
  EXPECT_EQ(events, (std::vector<int>{101}));

  first.Restart();
  EXPECT_EQ(first.delays.ActiveCount(), 0u);
  Match second(2, events);
  driver.Steps(2, 1.0);
  EXPECT_EQ(events, (std::vector<int>{101, 201, 202, -2}))
      << "nothing pending from the first match fires in the second";
}

TEST(DelayOwnerTest, DestroyingTheOwnerCancelsItsCalls) {
  FrameDriver driver;
  std::vector<int> events;
  auto page = std::make_unique<Match>(1, events);
  driver.Step(1.0);
  page.reset();  // ASan would catch a callback reaching the freed page
  driver.Steps(3, 1.0);
  EXPECT_EQ(events, (std::vector<int>{101}));
}

TEST(DelayOwnerTest, StopOneCallAndForgetEndedOnes) {
  FrameDriver driver;
  DelayOwner owner;
  int a = 0;
  int b = 0;
  DelayHandle ha = owner.Interval(250, [&] { ++a; });
  owner.Interval(250, [&] { ++b; });
  owner.Timeout(250, [] {});
  owner.Stop(DelayHandle{});
  EXPECT_EQ(owner.ActiveCount(), 3u);

  driver.Step(0.25);
  EXPECT_EQ(owner.ActiveCount(), 2u) << "the timeout ended by itself";
  owner.Stop(ha);
  owner.Stop(ha);
  driver.Step(0.25);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(owner.ActiveCount(), 1u);
}

TEST(DelayOwnerTest, StopAllFromInsideOneOfItsCallbacks) {
  FrameDriver driver;
  DelayOwner owner;
  int later = 0;
  owner.Interval(250, [&] { owner.StopAll(); });
  owner.Interval(250, [&] { ++later; });
  driver.Steps(3, 0.25);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(owner.ActiveCount(), 0u);
}

TEST(DelayOwnerTest, WithoutAHostNothingIsRecorded) {
  DelayOwner owner;
  EXPECT_FALSE(owner.Timeout(100, [] {}));
  EXPECT_FALSE(owner.Interval(100, [] {}));
  EXPECT_EQ(owner.ActiveCount(), 0u);
}

}  // namespace
}  // namespace gomoku
