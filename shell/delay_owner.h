// The delayed calls of one owner: a page, a match session, a counter. Calls
// started through the owner are recorded, and StopAll() or the owner's
// destruction stops every one of them, so no callback reaches a closed page
// and nothing left over from one match fires in the next.
//
//   class MatchSession {
//     DelayOwner delays_;  // declared last: stopped before the other members go
//     void StartClock() { tick_ = delays_.Interval(1000, [this] { Tick(); }); }
//     void Restart() { delays_.StopAll(); ... }
//   };
//
// The calls run on DelayCall::Context(). Frame thread only.
#pragma once

#include <functional>
#include <vector>

#include "shell/delay_routine.h"

namespace gomoku {

class DelayOwner {
 public:
  DelayOwner() = default;
  ~DelayOwner();
  DelayOwner(const DelayOwner&) = delete;
  DelayOwner& operator=(const DelayOwner&) = delete;

  // As DelayCall::Timeout and DelayCall::Interval, recorded by this owner.
  DelayHandle Timeout(int millseconds, std::function<void()> callback);
  DelayHandle Interval(int millseconds, std::function<void()> callback);

  // Stops one call (an empty or ended handle is ignored) and forgets it.
  void Stop(const DelayHandle& handle);
  // Stops every call this owner started that is still running.
  void StopAll();

  // How many of this owner's calls are still running.
  size_t ActiveCount() const;

 private:
  DelayHandle Record(DelayHandle handle);

  std::vector<DelayHandle> handles_;
};

}  // namespace gomoku
