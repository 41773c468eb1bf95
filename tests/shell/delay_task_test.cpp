/*
 * Checks coroutines that wait on the frame loop: when they resume, how results and exceptions
 * reach an awaiting coroutine, and how cancellation frees them. A coroutine here runs at once up
 * to its first unfinished await, then continues inside a later frame step. A canceled wait does
 * not resume its awaiter; the suspended coroutine is destroyed instead, and the cancellation
 * passes outwards to whatever awaits it.
 */
#include "shell/delay_task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/delay_call.h"
#include "tests/shell/frame_driver.h"

namespace gomoku {
namespace {

using testing::FrameDriver;

// Sets a flag when a coroutine's locals are released.
struct Released {
  explicit Released(bool& flag) : flag(flag) {}
  // Runs when the coroutine holding it as a local finishes or is destroyed while suspended, so it
  // also shows that an abandoned coroutine was not leaked.
  ~Released() { flag = true; }
  bool& flag;
};

// The log is held by reference across suspensions, so it must outlive the task.
DelayTask Blink(std::vector<std::string>& log, int millseconds) {
  log.push_back("start");
  co_await DelayCall::Wait(millseconds);
  log.push_back("after wait");
  co_await DelayCall::NextFrame();
  log.push_back("after frame");
}

TEST(DelayTaskTest, WaitAndNextFrameResumeTheCoroutineInTheFrameLoop) {
  FrameDriver driver;
  std::vector<std::string> log;
  DelayTask task = Blink(log, 500);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  EXPECT_FALSE(task.IsCompleted());

  driver.Step(0.25);
  EXPECT_EQ(log.size(), 1u);
  driver.Step(0.25);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "after wait", "after frame"}))
      << "NextFrame awaited from a timed callback completes at the end of that frame";
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.IsCanceled());
}

TEST(DelayTaskTest, WaitCanBePolled) {
  FrameDriver driver;
  DelayTask wait = DelayCall::Wait(250);
  DelayTask frame = DelayCall::NextFrame();
  EXPECT_FALSE(wait.IsCompleted());
  EXPECT_FALSE(frame.IsCompleted());
  // One step is enough for the next-frame task, while the 250 ms wait needs a second one.
  driver.Step(0.125);
  EXPECT_TRUE(frame.IsCompleted());
  EXPECT_FALSE(wait.IsCompleted());
  driver.Step(0.125);
  EXPECT_TRUE(wait.IsCompleted());
}

DelayTask Child(int& steps, bool fail) {
  co_await DelayCall::Wait(125);
  // Counted before the throw, so the total is 2 whether the child fails or not.
  ++steps;
  if (fail) throw std::runtime_error("child failed");
}

DelayTask Parent(int& steps, bool fail, std::string& outcome) {
  try {
    co_await Child(steps, fail);
    outcome = "done";
  } catch (const std::runtime_error& e) {
    outcome = e.what();
  }
  // Started before the next one, so it completes first in the same end-of-frame pass and its own
  // await below finds it ready.
  DelayTask earlier = DelayCall::NextFrame();
  co_await DelayCall::NextFrame();
  co_await earlier;  // completed first in the same pass: no suspension
  ++steps;
}

TEST(DelayTaskTest, AwaitingACoroutineResumesWhenItReturnsOrRethrows) {
  struct Case {
    bool fail;
    std::string outcome;
  };
  for (const Case& c : {Case{false, "done"}, Case{true, "child failed"}}) {
    FrameDriver driver;
    int steps = 0;
    std::string outcome;
    DelayTask parent = Parent(steps, c.fail, outcome);
    EXPECT_FALSE(parent.IsCompleted());
    // This single step finishes the child's wait, resumes the parent, and also completes both
    // next-frame tasks at its end.
    driver.Step(0.125);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(parent.IsCompleted());
  }
}

DelayTask Waiter(bool& released, int millseconds) {
  Released guard(released);
  co_await DelayCall::Wait(millseconds);
  // Reached only if a canceled wait resumes the coroutine, which must not happen.
  ADD_FAILURE() << "resumed after its wait was canceled";
}

DelayTask WaitsForWaiter(bool& released, bool& inner_released) {
  Released guard(released);
  co_await Waiter(inner_released, 1000);
  ADD_FAILURE() << "resumed after the awaited task was canceled";
}

TEST(DelayTaskTest, EndingTheHostCancelsWaitingCoroutinesAndReleasesThem) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    auto driver = std::make_unique<FrameDriver>();
    bool outer = false;
    bool inner = false;
    DelayTask task = WaitsForWaiter(outer, inner);
    // Half of the inner 1000 ms wait, so both coroutines are still suspended when the host ends.
    driver->Step(0.5);
    EXPECT_FALSE(inner);
    if (destroy) {
      driver.reset();
    } else {
      driver->host.SetActive(false);
    }
    EXPECT_TRUE(inner);
    EXPECT_TRUE(outer) << "the coroutine awaiting a canceled one goes too";
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(task.IsCompleted());
  }
}

TEST(DelayTaskTest, WaitWithoutAHostIsCanceledAndItsAwaiterReleased) {
  ASSERT_EQ(DelayCall::Context(), nullptr);
  EXPECT_TRUE(DelayCall::Wait(100).IsCanceled());
  EXPECT_TRUE(DelayCall::NextFrame().IsCanceled());
  bool released = false;
  // The wait is canceled from the start, so the coroutine is already destroyed and its guard has
  // run when this call returns.
  DelayTask task = Waiter(released, 100);
  EXPECT_TRUE(released);
  EXPECT_TRUE(task.IsCanceled());
}

TEST(DelayTaskTest, DroppingASourceCancelsItsTask) {
  auto source = std::make_unique<DelayTaskSource>();
  DelayTask task = source->Task();
  // Destroying a source that never got a result cancels the task handed out from it.
  source.reset();
  EXPECT_TRUE(task.IsCanceled());

  DelayTaskSource kept;
  DelayTask done = kept.Task();
  kept.SetResult();
  // A repeated result is accepted and leaves the task completed.
  kept.SetResult();
  EXPECT_TRUE(done.IsCompleted());
  EXPECT_FALSE(done.IsCanceled());
}

}  // namespace
}  // namespace gomoku
