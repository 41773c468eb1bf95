// One delayed call: a small state machine that a UseForDelayTime host steps
// from its frame loop. Each step either calls the callback or not, and says
// what to wait for next: a number of seconds, the end of the frame, or
// nothing (the call is over).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace gomoku {

class UseForDelayTime;

class DelayRoutine {
 public:
  enum class Kind {
    kTimeout,    // one call after the delay
    kImmediate,  // one call at the end of the frame
    kInterval,   // a call every period, the first after one period
    kUpdate,     // a call at the end of every frame
  };

  // A routine that has not been started yet; UseForDelayTime::Start runs it.
  // The callback may be empty: the routine then waits as usual and calls nothing.
  DelayRoutine(Kind kind, int millseconds, std::function<void()> callback);

  DelayRoutine(const DelayRoutine&) = delete;
  DelayRoutine& operator=(const DelayRoutine&) = delete;

  Kind kind() const { return kind_; }
  int millseconds() const { return millseconds_; }

  // The delay of one wait, in seconds, in single precision.
  float DelaySeconds() const { return static_cast<float>(millseconds_) / 1000.0f; }

  bool IsStarted() const { return started_; }
  // True once the routine made its last call, was stopped, failed, or lost its host.
  bool IsEnded() const { return ended_; }
  // The host the routine runs on; null before it starts and after it ends.
  const UseForDelayTime* host() const { return host_; }

 private:
  friend class UseForDelayTime;
  friend class DelayCall;

  enum class Wait { kNone, kSeconds, kEndOfFrame, kDone };

  // Runs the next step (which may call the callback and may throw from it)
  // and returns what to wait for before the step after.
  Wait MoveNext();

  // Marks the routine over and lets go of the callback, unless the callback
  // is running right now; then the host lets go of it when it returns.
  void End();
  void ReleaseCallback();

  Kind kind_;
  int millseconds_;
  std::function<void()> callback_;
  int64_t step_ = 0;

  bool started_ = false;
  bool ended_ = false;
  bool running_ = false;
  UseForDelayTime* host_ = nullptr;

  Wait wait_ = Wait::kNone;
  double due_ = 0.0;        // for kSeconds: the frame time at which the wait is over
  uint64_t wait_mark_ = 0;  // the host's frame (or end-of-frame round) in which the wait began
};

// The handle of a delayed call, used to stop it. An empty handle is allowed
// everywhere and means "no call".
using DelayHandle = std::shared_ptr<DelayRoutine>;

}  // namespace gomoku
