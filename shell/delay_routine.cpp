#include "shell/delay_routine.h"

#include <utility>

namespace gomoku {

DelayRoutine::DelayRoutine(Kind kind, int millseconds, std::function<void()> callback)
    : kind_(kind), millseconds_(millseconds), callback_(std::move(callback)) {}

DelayRoutine::Wait DelayRoutine::MoveNext() {
  const int64_t step = step_++;
  switch (kind_) {
    case Kind::kTimeout:
    case Kind::kImmediate:
      if (step == 0) return kind_ == Kind::kTimeout ? Wait::kSeconds : Wait::kEndOfFrame;
      if (callback_) callback_();
      return Wait::kDone;
    case Kind::kInterval:
    case Kind::kUpdate:
      // An empty callback does not end a repeating call; it just keeps waiting.
      if (step > 0 && callback_) callback_();
      return kind_ == Kind::kInterval ? Wait::kSeconds : Wait::kEndOfFrame;
  }
  return Wait::kDone;
}

void DelayRoutine::End() {
  ended_ = true;
  host_ = nullptr;
  wait_ = Wait::kNone;
  if (!running_) ReleaseCallback();
}

void DelayRoutine::ReleaseCallback() {
  // Destroying the callback may release objects that stop or start other
  // calls, so it is moved out first and destroyed with the routine in a
  // consistent state.
  std::function<void()> released = std::move(callback_);
  callback_ = nullptr;
}

}  // namespace gomoku
