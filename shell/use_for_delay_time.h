// The host object on which delayed calls run. The application keeps one for
// its whole life and calls Frame once per frame with the frame clock's time;
// tests do the same after advancing a ManualClock.
//
// Within one Frame the host first resumes every call whose timed wait is over
// (in the order the calls were started), then, at the end of the frame, every
// call waiting for the end of the frame. A wait that begins during a frame is
// looked at in later passes only: a timed wait from the next frame on, an
// end-of-frame wait at the end of this frame if it began before the
// end-of-frame pass, otherwise at the end of the next frame. Between frames,
// the time is that of the last frame.
//
// Destroying or deactivating a host ends every call on it. Frame thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shell/delay_routine.h"

namespace gomoku {

class UseForDelayTime {
 public:
  // start_seconds is the frame clock's time when the host is created; waits
  // started before the first frame count from it.
  explicit UseForDelayTime(double start_seconds = 0.0);
  ~UseForDelayTime();

  UseForDelayTime(const UseForDelayTime&) = delete;
  UseForDelayTime& operator=(const UseForDelayTime&) = delete;

  // The first host created that is still alive, or null.
  static UseForDelayTime* Instance();

  bool IsActive() const { return active_; }
  // Deactivating ends every call on the host; an inactive host starts nothing
  // and its Frame does nothing until it is activated again.
  void SetActive(bool active);

  // One frame step at the given frame time (seconds, never going back).
  void Frame(double frame_time_seconds);

  // The time of the last frame (or the start time before the first frame).
  double Now() const { return now_; }

  // Starts a routine made by one of the DelayCall building blocks and runs its
  // first step at once. Returns false, and runs nothing, when the host is
  // inactive or the routine is empty, already started or already stopped.
  bool Start(const DelayHandle& routine);

  // Ends a routine running on this host; any other handle is ignored.
  void Stop(const DelayHandle& routine);
  void StopAll();

 private:
  friend class DelayCall;

  void Resume(const DelayHandle& routine);

  bool active_ = true;
  bool destroying_ = false;
  double now_;
  uint64_t frame_ = 0;      // frames run so far
  uint64_t eof_round_ = 0;  // end-of-frame passes run so far
  std::vector<DelayHandle> routines_;
  // Expires when the host is destroyed, so that holders of a plain pointer
  // can tell.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace gomoku
