// DelayCall: callbacks on the frame thread after a delay in milliseconds,
// once, repeatedly or every frame. Every starting operation returns the handle
// of the new call, which Stop cancels. The forms without a host run on
// Context(); the forms with one run on the given host.
//
// Delays are millseconds / 1000 seconds in single precision, measured on the
// frame clock: a call fires on the first frame whose time is at or after its
// due time, so a delay shorter than a frame fires on the next frame. An
// interval's next period counts from the frame in which its callback ran, so
// frame lateness adds up over many periods.
//
// A callback that throws ends its own call only (the failure is logged). A
// call that cannot start, because there is no active host, returns an empty
// handle.
//
// Delayed calls outlive whoever started them. A page or match that starts
// calls should start them through a DelayOwner, which stops them when it is
// closed or reset.
#pragma once

#include <any>
#include <functional>

#include "shell/delay_routine.h"
#include "shell/delay_task.h"
#include "shell/use_for_delay_time.h"

namespace gomoku {

class DelayCall {
 public:
  DelayCall() = delete;

  // The host the forms without one run on. It is replaced by
  // UseForDelayTime::Instance() whenever it is empty, destroyed or inactive.
  // Null when there is no host at all.
  static UseForDelayTime* Context();

  // One call of callback() after the delay.
  static DelayHandle Timeout(int millseconds, std::function<void()> callback);
  static DelayHandle Timeout(UseForDelayTime& context, int millseconds,
                             std::function<void()> callback);

  // One call of callback() at the end of the current frame.
  static DelayHandle Immediate(std::function<void()> callback);
  static DelayHandle Immediate(UseForDelayTime& context, std::function<void()> callback);

  // callback() every millseconds, the first time after one period, until stopped.
  static DelayHandle Interval(int millseconds, std::function<void()> callback);
  static DelayHandle Interval(UseForDelayTime& context, int millseconds,
                              std::function<void()> callback);
  // As above, calling callback(arg).
  static DelayHandle Interval(int millseconds, std::function<void(int)> callback, int arg);
  static DelayHandle Interval(UseForDelayTime& context, int millseconds,
                              std::function<void(int)> callback, int arg);
  static DelayHandle Interval(int millseconds, std::function<void(const std::any&)> callback,
                              std::any arg);
  static DelayHandle Interval(UseForDelayTime& context, int millseconds,
                              std::function<void(const std::any&)> callback, std::any arg);

  // callback() at the end of every frame, from the current frame on, until stopped.
  static DelayHandle Update(std::function<void()> callback);
  static DelayHandle Update(UseForDelayTime& context, std::function<void()> callback);

  // Cancels the call wherever it runs. An empty handle, a call that has ended
  // and a handle stopped before are all ignored. A call made by one of the
  // building blocks and not started yet will never start.
  static void Stop(const DelayHandle& delayCor);
  // Cancels the call if it runs on the given host; otherwise does nothing.
  static void Stop(UseForDelayTime& context, const DelayHandle& delayCor);

  // A task that completes when a Timeout of that length fires on Context().
  static DelayTask Wait(int millseconds);
  // A task that completes at the end of the current frame on Context().
  static DelayTask NextFrame();

  // The building blocks: each makes the call without starting it;
  // UseForDelayTime::Start starts it.
  static DelayHandle TimeoutAsync(int millseconds, std::function<void()> callback);
  static DelayHandle ImmediateAsync(std::function<void()> callback);
  static DelayHandle IntervalAsync(int millseconds, std::function<void()> callback);
  static DelayHandle IntervalAsync(int millseconds, std::function<void(int)> callback, int arg);
  static DelayHandle IntervalAsync(int millseconds, std::function<void(const std::any&)> callback,
                                   std::any arg);
  static DelayHandle UpdateAsync(std::function<void()> callback);
};

}  // namespace gomoku
