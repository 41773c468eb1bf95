#include "shell/delay_task.h"

#include <iostream>
#include <utility>

namespace gomoku {

namespace detail {

void DelayTaskState::Complete(std::exception_ptr failure) {
  if (completed || canceled) return;
  completed = true;
  error = std::move(failure);
  std::vector<std::coroutine_handle<>> resumed = std::move(waiters);
  waiters.clear();
  for (std::coroutine_handle<> waiter : resumed) waiter.resume();
}

void DelayTaskState::Cancel() {
  if (completed || canceled) return;
  canceled = true;
  std::vector<std::coroutine_handle<>> dropped = std::move(waiters);
  waiters.clear();
  for (std::coroutine_handle<> waiter : dropped) waiter.destroy();
}

}  // namespace detail

void DelayTask::await_suspend(std::coroutine_handle<> awaiting) const {
  if (state_->canceled) {
    // Nothing will ever resume it; end it now instead of leaving it hanging.
    awaiting.destroy();
    return;
  }
  state_->waiters.push_back(awaiting);
}

void DelayTask::await_resume() const {
  if (state_->error) std::rethrow_exception(state_->error);
}

DelayTask::promise_type::~promise_type() {
  if (state_) state_->Cancel();
}

void DelayTask::promise_type::unhandled_exception() { error_ = std::current_exception(); }

namespace {

// A failure that no coroutine is waiting for would otherwise go unseen.
void LogUnawaitedFailure(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::clog << "DelayTask coroutine failed: " << e.what() << '\n';
  } catch (...) {
    std::clog << "DelayTask coroutine failed\n";
  }
}

}  // namespace

void DelayTask::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
  // The frame goes first, then the waiters run: nothing they do can reach it.
  std::shared_ptr<detail::DelayTaskState> state = std::move(self.promise().state_);
  std::exception_ptr error = std::move(self.promise().error_);
  self.destroy();
  if (error && state->waiters.empty()) LogUnawaitedFailure(error);
  state->Complete(std::move(error));
}

DelayTaskSource::~DelayTaskSource() { state_->Cancel(); }

void DelayTaskSource::SetResult() { state_->Complete(); }

}  // namespace gomoku
