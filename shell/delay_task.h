// An awaitable task for coroutines that wait on delayed calls:
//
//   DelayTask Blink() {
//     co_await DelayCall::Wait(500);
//     ...
//   }
//
// A DelayTask is both what DelayCall::Wait and DelayCall::NextFrame return and
// the return type of such a coroutine. A coroutine returning DelayTask starts
// at once, runs until its first wait and goes on from the frame loop; its task
// completes when it returns, and can be awaited or polled with IsCompleted().
// Nobody needs to keep the task for the coroutine to go on.
//
// A task whose delayed call ends without firing (stopped, or its host
// destroyed or deactivated) is canceled: every coroutine suspended on it is
// destroyed, releasing its locals, which cancels the coroutine's own task in
// turn. A coroutine that awaits a task already canceled is destroyed there.
// An exception escaping a coroutine completes its task, and awaiting that
// task rethrows it; if nothing awaits the task at that moment, the failure is
// logged.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

namespace gomoku {

namespace detail {

struct DelayTaskState {
  bool completed = false;
  bool canceled = false;
  std::exception_ptr error;
  std::vector<std::coroutine_handle<>> waiters;

  // Both resume (or destroy) the waiting coroutines; only the first of the two calls counts.
  void Complete(std::exception_ptr failure = nullptr);
  void Cancel();
};

}  // namespace detail

class DelayTask {
 public:
  class promise_type;

  // True once the task has its result (or its coroutine's exception).
  bool IsCompleted() const { return state_->completed; }
  // True when the task will never complete.
  bool IsCanceled() const { return state_->canceled; }

  bool await_ready() const noexcept { return state_->completed; }
  void await_suspend(std::coroutine_handle<> awaiting) const;
  void await_resume() const;

 private:
  friend class DelayTaskSource;
  explicit DelayTask(std::shared_ptr<detail::DelayTaskState> state) : state_(std::move(state)) {}

  std::shared_ptr<detail::DelayTaskState> state_;
};

class DelayTask::promise_type {
 public:
  promise_type() = default;
  promise_type(const promise_type&) = delete;
  promise_type& operator=(const promise_type&) = delete;
  // Destroyed before it returned: its task will never complete.
  ~promise_type();

  DelayTask get_return_object() { return DelayTask(state_); }
  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<promise_type> self) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

 private:
  std::shared_ptr<detail::DelayTaskState> state_ = std::make_shared<detail::DelayTaskState>();
  std::exception_ptr error_;
};

// The writing side of a task, for code that completes a task from a callback.
// Dropping a source that has not completed cancels its task.
class DelayTaskSource {
 public:
  DelayTaskSource() = default;
  ~DelayTaskSource();
  DelayTaskSource(const DelayTaskSource&) = delete;
  DelayTaskSource& operator=(const DelayTaskSource&) = delete;

  DelayTask Task() const { return DelayTask(state_); }
  // Completes the task and resumes its waiters here; later calls do nothing.
  void SetResult();

 private:
  std::shared_ptr<detail::DelayTaskState> state_ = std::make_shared<detail::DelayTaskState>();
};

}  // namespace gomoku
