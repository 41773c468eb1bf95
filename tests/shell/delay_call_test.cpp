/*
 * Checks in which frame delayed and repeating calls fire, how they are stopped, and what happens
 * to them when their host is deactivated or destroyed. Time moves only when a test steps the
 * driver or passes an absolute time in seconds to Frame, so nothing here sleeps. The fixture tests
 * share the pattern of starting calls, stepping frames and checking the locals their callbacks
 * changed. The host tests create their own hosts and count on none being left alive by an earlier
 * test, since calls without an explicit host go to the first live one.
 */
#include "shell/delay_call.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/shell/frame_driver.h"

namespace gomoku {
namespace {

using testing::FrameDriver;

// Delays are single precision (100 ms is a little over 0.1 s), so the tests
// use delays and frame steps that are exact binary fractions: 125 ms, 0.125 s.
class DelayCallTest : public ::testing::Test {
 protected:
  // Runs `count` frames of `step` seconds and returns the frame numbers
  // (1-based) in which `fired` grew.
  std::vector<int> FramesFired(const int& fired, int count, double step) {
    std::vector<int> frames;
    for (int frame = 1; frame <= count; ++frame) {
      // Comparing before and after each step records a frame once, even if the count grew by more
      // than one in it.
      const int before = fired;
      driver_.Step(step);
      if (fired != before) frames.push_back(frame);
    }
    return frames;
  }

  // Each test gets a new fixture and so a new host, which is gone before the next test begins.
  FrameDriver driver_;
};

enum class Start { kTimeout, kImmediate, kInterval, kUpdate };

// One row of the timing table. The delay is ignored for kImmediate and kUpdate, and
// fired_in_frames holds 1-based frame numbers.
struct FiringCase {
  std::string name;
  Start start;
  int millseconds;
  double frame_step;
  int frames;
  std::vector<int> fired_in_frames;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
// messages.
void PrintTo(const FiringCase& c, std::ostream* os) { *os << c.name; }

class DelayCallFiringTest : public DelayCallTest,
                            public ::testing::WithParamInterface<FiringCase> {};

TEST_P(DelayCallFiringTest, FiresInTheExpectedFrames) {
  const FiringCase& c = GetParam();
  int fired = 0;
  auto count = [&fired] { ++fired; };
  DelayHandle handle;
  switch (c.start) {
    case Start::kTimeout: handle = DelayCall::Timeout(c.millseconds, count); break;
    case Start::kImmediate: handle = DelayCall::Immediate(count); break;
    case Start::kInterval: handle = DelayCall::Interval(c.millseconds, count); break;
    case Start::kUpdate: handle = DelayCall::Update(count); break;
  }
  ASSERT_TRUE(handle);
  EXPECT_EQ(fired, 0) << "nothing runs when the call starts";
  EXPECT_EQ(FramesFired(fired, c.frames, c.frame_step), c.fired_in_frames);
}

// A timed call runs in the first frame at or after its due time: with 0.25 s frames a 900 ms
// timeout is still early at 0.75 s in frame 3 and runs at 1.0 s in frame 4. Zero and negative
// delays still wait for the first frame.
INSTANTIATE_TEST_SUITE_P(
    Timing, DelayCallFiringTest,
    ::testing::Values(
        FiringCase{"TimeoutOnTheFrameAtItsDueTime", Start::kTimeout, 1000, 0.25, 8, {4}},
        FiringCase{"TimeoutOnTheFirstFrameAfterItsDueTime", Start::kTimeout, 900, 0.25, 8, {4}},
        FiringCase{"TimeoutShorterThanAFrame", Start::kTimeout, 10, 0.25, 4, {1}},
        FiringCase{"TimeoutOfZero", Start::kTimeout, 0, 0.25, 4, {1}},
        FiringCase{"TimeoutNegative", Start::kTimeout, -50, 0.25, 4, {1}},
        FiringCase{"IntervalFirstAfterOnePeriod", Start::kInterval, 1000, 0.25, 12, {4, 8, 12}},
        // Frames of 0.3 s: due at 1.0, runs at 1.2; next due 2.2, runs at 2.4;
        // next due 3.4, runs at 3.6. A drift-free timer would run at 1.2, 2.1, 3.0.
        FiringCase{"IntervalLatenessAddsUp", Start::kInterval, 1000, 0.3, 12, {4, 8, 12}},
        FiringCase{"IntervalOfZeroOncePerFrame", Start::kInterval, 0, 0.1, 3, {1, 2, 3}},
        FiringCase{"ImmediateOnceAtTheEndOfTheFrame", Start::kImmediate, 0, 0.1, 3, {1}},
        FiringCase{"UpdateEveryFrame", Start::kUpdate, 0, 0.1, 3, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<FiringCase>& info) { return info.param.name; });

TEST_F(DelayCallTest, IntervalThatStopsItselfIsAOneShot) {
  int fired = 0;
  DelayHandle handle;
  // The handle is captured by reference because it is assigned only after Interval returns; a copy
  // taken here would be empty, and stopping it would do nothing.
  handle = DelayCall::Interval(1000, [&] {
    ++fired;
    DelayCall::Stop(handle);
  });
  driver_.Step(0.5);
  EXPECT_EQ(fired, 0);
  driver_.Step(0.5);
  EXPECT_EQ(fired, 1);
  driver_.Steps(5, 1.0);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(handle->IsEnded());
}

TEST_F(DelayCallTest, StopIsHarmlessOnEmptyStoppedAndEndedHandles) {
  int other = 0;
  DelayHandle ticking = DelayCall::Interval(125, [&] { ++other; });
  DelayHandle pending = DelayCall::Timeout(500, [] { FAIL() << "stopped call ran"; });
  DelayHandle done = DelayCall::Timeout(0, [] {});
  // This frame ends the zero timeout and gives the ticking interval its first tick.
  driver_.Step(0.125);
  ASSERT_TRUE(done->IsEnded());

  DelayCall::Stop(DelayHandle{});
  DelayCall::Stop(driver_.host, DelayHandle{});
  DelayCall::Stop(pending);
  DelayCall::Stop(pending);
  DelayCall::Stop(driver_.host, pending);
  DelayCall::Stop(done);

  // Three more frames bring the time to 0.5 s, just when the stopped timeout would have been due,
  // and the interval from 1 tick to 4.
  driver_.Steps(3, 0.125);
  EXPECT_EQ(other, 4) << "stopping one call leaves the others running";
}

TEST_F(DelayCallTest, EmptyCallbacks) {
  DelayHandle timeout = DelayCall::Timeout(500, nullptr);
  DelayHandle interval = DelayCall::Interval(125, nullptr);
  DelayHandle interval_int = DelayCall::Interval(125, std::function<void(int)>{}, 7);
  DelayHandle update = DelayCall::Update(nullptr);
  ASSERT_TRUE(timeout && interval && interval_int && update);

  // At 0.375 s the 500 ms timeout still waits; the next step reaches its due time exactly.
  driver_.Step(0.375);
  EXPECT_FALSE(timeout->IsEnded());
  driver_.Step(0.125);
  EXPECT_TRUE(timeout->IsEnded()) << "a timeout without callback ends after its delay";

  driver_.Steps(20, 0.125);
  EXPECT_FALSE(interval->IsEnded()) << "repeating calls without callback keep running";
  EXPECT_FALSE(interval_int->IsEnded());
  EXPECT_FALSE(update->IsEnded());

  DelayCall::Stop(interval);
  DelayCall::Stop(interval_int);
  DelayCall::Stop(update);
  EXPECT_TRUE(interval->IsEnded() && interval_int->IsEnded() && update->IsEnded());
}

TEST_F(DelayCallTest, IntervalPassesItsArgument) {
  std::vector<int> ints;
  std::vector<std::string> texts;
  // The argument after the callback is kept with the call and passed again on each tick, here as
  // an int and below as a std::any holding a string.
  DelayCall::Interval(
      125, [&](int table) { ints.push_back(table); }, 3);
  DelayCall::Interval(
      125, [&](const std::any& arg) { texts.push_back(std::any_cast<std::string>(arg)); },
      std::any(std::string("coin")));
  driver_.Steps(2, 0.125);
  EXPECT_EQ(ints, (std::vector<int>{3, 3}));
  EXPECT_EQ(texts, (std::vector<std::string>{"coin", "coin"}));
}

TEST_F(DelayCallTest, CallsStartedInsideACallback) {
  // What a callback starts in a frame runs: Update/Immediate at the end of
  // that frame, a timed wait from the next frame on. Each entry is "name@frame".
  std::vector<std::string> log;
  int frame = 0;
  // The frame number is captured by reference, so each entry carries the frame in which the
  // callback ran, not the one in which it was started.
  auto note = [&](const std::string& what) { log.push_back(what + "@" + std::to_string(frame)); };

  DelayCall::Timeout(125, [&] {
    note("timeout");
    DelayCall::Timeout(0, [&] { note("timeout0"); });
    DelayCall::Immediate([&] {
      note("immediate");
      // Started while the end-of-frame calls are already running, so it waits for the end of frame
      // 2, where it comes after the older update call.
      DelayCall::Immediate([&] { note("nested-immediate"); });
    });
    DelayHandle update = DelayCall::Update([&] { note("update"); });
    // The handle is copied because the local one is gone when this runs. Started at 0.125 s, it is
    // due at 0.375 s in frame 3, and timed calls run before the update calls of a frame, so there
    // is no "update@3".
    DelayCall::Timeout(250, [&, update] { DelayCall::Stop(update); });
  });

  for (frame = 1; frame <= 4; ++frame) driver_.Step(0.125);
  EXPECT_EQ(log, (std::vector<std::string>{"timeout@1", "immediate@1", "update@1", "timeout0@2",
                                           "update@2", "nested-immediate@2"}));
}

TEST_F(DelayCallTest, CallsDueInOneFrameRunInStartOrderAndCanStopEachOther) {
  std::vector<int> order;
  DelayHandle third;
  // Started first but due last of the three; it still runs first, which shows that start order and
  // not due time decides within one frame.
  DelayCall::Timeout(300, [&] { order.push_back(1); });
  DelayCall::Timeout(125, [&] {
    order.push_back(2);
    // The third call is already due in this same frame, yet stopping it here keeps it from
    // running.
    DelayCall::Stop(third);
  });
  third = DelayCall::Timeout(200, [&] { order.push_back(3); });
  driver_.Step(1.0);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(DelayCallTest, AThrowingCallbackEndsOnlyItsOwnCall) {
  int healthy = 0;
  int failing = 0;
  DelayHandle bad = DelayCall::Interval(125, [&] {
    // The first tick returns normally and the second throws, so the count must stay at 2 through
    // the three frames that follow.
    if (++failing == 2) throw std::runtime_error("broken tick");
  });
  // Throws an int, so catching only std::exception in the frame loop would not be enough.
  DelayCall::Timeout(125, [] { throw 42; });
  DelayHandle good = DelayCall::Interval(125, [&] { ++healthy; });

  driver_.Steps(5, 0.125);
  EXPECT_EQ(failing, 2);
  EXPECT_TRUE(bad->IsEnded());
  EXPECT_EQ(healthy, 5);
  EXPECT_FALSE(good->IsEnded());
}

TEST_F(DelayCallTest, StopReleasesTheCallbackAtOnceAndSafelyFromInsideIt) {
  auto page = std::make_shared<int>(0);
  std::weak_ptr<int> watch = page;
  DelayHandle tick = DelayCall::Interval(125, [page] { ++*page; });
  DelayHandle self;
  // Its own handle is taken by reference, as it is still empty when the lambda is built, while the
  // page is shared by value.
  self = DelayCall::Interval(125, [page, &self] {
    // The callback that is running must survive its own stop.
    DelayCall::Stop(self);
    // Uses the captured page after the stop, so the closure must not be destroyed until it
    // returns.
    ++*page;
  });
  // From here only the two callbacks keep the page alive, so the weak pointer shows when both have
  // been released.
  page.reset();

  driver_.Step(0.125);
  // The second call has stopped itself and let go of its copy; the first still holds one.
  EXPECT_FALSE(watch.expired());
  // The release is expected inside Stop itself, with no further frame.
  DelayCall::Stop(tick);
  EXPECT_TRUE(watch.expired()) << "a stopped call keeps nothing of its page alive";
}

TEST_F(DelayCallTest, BuildingBlocksRunOnlyOnceStarted) {
  int fired = 0;
  // This only builds the call. Until a host starts it, frames pass it by, even well beyond its
  // delay.
  DelayHandle made = DelayCall::TimeoutAsync(125, [&] { ++fired; });
  driver_.Steps(3, 0.125);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(made->IsStarted());

  ASSERT_TRUE(driver_.host.Start(made));
  EXPECT_FALSE(driver_.host.Start(made)) << "a call starts once";
  driver_.Step(0.125);
  EXPECT_EQ(fired, 1);

  DelayHandle canceled = DelayCall::IntervalAsync(
      100, [&](int) { ++fired; }, 0);
  // Stopping a call that has no host yet must be remembered, so that a later Start refuses it.
  DelayCall::Stop(canceled);
  EXPECT_FALSE(driver_.host.Start(canceled)) << "a call stopped before it started never starts";
  EXPECT_FALSE(driver_.host.Start(DelayHandle{}));
}

// --- hosts -----------------------------------------------------------------

TEST(DelayHostTest, InstanceIsTheFirstLiveHost) {
  ASSERT_EQ(UseForDelayTime::Instance(), nullptr);
  {
    UseForDelayTime first;
    // Declared later and so destroyed first, which means the instance outlives it in this block.
    UseForDelayTime second;
    EXPECT_EQ(UseForDelayTime::Instance(), &first);
  }
  EXPECT_EQ(UseForDelayTime::Instance(), nullptr);
  UseForDelayTime third;
  EXPECT_EQ(UseForDelayTime::Instance(), &third);
}

TEST(DelayHostTest, DestroyingAHostEndsItsCallsAndReleasesThem) {
  auto page = std::make_shared<int>(0);
  std::weak_ptr<int> watch = page;
  DelayHandle interval;
  DelayHandle update;
  {
    UseForDelayTime host;
    interval = DelayCall::Interval(125, [page] { ++*page; });
    update = DelayCall::Update([page] { ++*page; });
    // Leaves the page owned by the two callbacks alone, so its release proves that the host
    // dropped both.
    page.reset();
    host.Frame(0.125);
  }
  // The handles outlive the host and can still be asked for their state.
  EXPECT_TRUE(interval->IsEnded());
  EXPECT_TRUE(update->IsEnded());
  EXPECT_TRUE(watch.expired());
  DelayCall::Stop(interval);  // a handle of a gone host stays harmless
  EXPECT_EQ(DelayCall::Context(), nullptr);
  EXPECT_FALSE(DelayCall::Timeout(125, [] {})) << "no host: the call does not start";
}

TEST(DelayHostTest, DeactivatingAHostEndsItsCalls) {
  UseForDelayTime host;
  int fired = 0;
  DelayHandle interval = DelayCall::Interval(125, [&] { ++fired; });
  host.Frame(0.125);
  ASSERT_EQ(fired, 1);

  host.SetActive(false);
  EXPECT_TRUE(interval->IsEnded());
  EXPECT_FALSE(DelayCall::Timeout(125, [&] { ++fired; })) << "an inactive host starts nothing";
  EXPECT_FALSE(DelayCall::Update(host, [&] { ++fired; }));
  // Frames while inactive and after reactivation both pass times at which the interval would have
  // ticked.
  host.Frame(0.25);
  host.SetActive(true);
  host.Frame(0.375);
  EXPECT_EQ(fired, 1) << "calls ended by deactivation do not come back";

  EXPECT_TRUE(DelayCall::Timeout(125, [&] { ++fired; }));
  // The new timeout was started after the frame at 0.375 s, so its 125 ms are up exactly here.
  host.Frame(0.5);
  EXPECT_EQ(fired, 2);
}

TEST(DelayHostTest, DeactivatingFromInsideACallbackStopsTheFrame) {
  UseForDelayTime host;
  int later = 0;
  // Both timeouts are due in the same frame; deactivating in the first must end the second before
  // its turn comes.
  DelayCall::Timeout(125, [&] { host.SetActive(false); });
  DelayHandle second = DelayCall::Timeout(125, [&] { ++later; });
  host.Frame(0.125);
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(second->IsEnded());
}

TEST(DelayHostTest, ContextFallsBackToTheInstance) {
  auto first = std::make_unique<UseForDelayTime>();
  EXPECT_EQ(DelayCall::Context(), first.get());

  first->SetActive(false);
  UseForDelayTime other;  // not the Instance: Context never moves to it
  // Being inactive does not cost the first host its place as the context, even with an active one
  // available.
  EXPECT_EQ(DelayCall::Context(), first.get());
  first.reset();
  // The other host is still alive here, but it is not promoted; only a host created afterwards
  // takes the empty place.
  EXPECT_EQ(DelayCall::Context(), nullptr);

  auto next = std::make_unique<UseForDelayTime>();
  EXPECT_EQ(DelayCall::Context(), next.get()) << "a destroyed host is replaced";
}

TEST(DelayHostTest, CallsOnAGivenHostRunInThatHostsFrames) {
  // Created first, so it is the instance and receives the calls that name no host.
  UseForDelayTime main_host;
  UseForDelayTime side;
  int on_side = 0;
  int on_main = 0;
  DelayHandle side_call = DelayCall::Interval(side, 125, [&] { ++on_side; });
  DelayCall::Interval(125, [&] { ++on_main; });
  main_host.Frame(0.125);
  EXPECT_EQ(on_side, 0);
  EXPECT_EQ(on_main, 1);
  side.Frame(0.125);
  EXPECT_EQ(on_side, 1);

  // Naming a host limits the stop to that host's calls, so this one does nothing to a call running
  // on the other.
  DelayCall::Stop(main_host, side_call);
  side.Frame(0.25);
  EXPECT_EQ(on_side, 2) << "stopping on another host leaves the call running";
  DelayCall::Stop(side_call);
  side.Frame(0.375);
  EXPECT_EQ(on_side, 2) << "the handle alone stops the call wherever it runs";
}

TEST(DelayHostTest, WaitsStartedBeforeTheFirstFrameCountFromTheStartTime) {
  // The clock starts at 100 s, so the 1000 ms timeout is due at 101. Counting from zero would fire
  // it already at 100.5, and counting from the first frame would delay it to 101.5.
  UseForDelayTime host(100.0);
  int fired = 0;
  DelayCall::Timeout(1000, [&] { ++fired; });
  host.Frame(100.5);
  EXPECT_EQ(fired, 0);
  host.Frame(101.0);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace gomoku
