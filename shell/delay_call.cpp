/*
 * Turns a callback and a delay into a routine and starts it on a host. The Async methods only
 * build routines; the other starting methods pass them through StartOn, either on the given host
 * or on the one Context finds. That host is cached in file-level state together with a weak
 * liveness token, so a destroyed host is noticed without touching it. Wait and NextFrame put a
 * task on top of the same calls.
 */
#include "shell/delay_call.h"

#include <iostream>
#include <memory>
#include <utility>

namespace gomoku {

namespace {

UseForDelayTime* g_context = nullptr;
std::weak_ptr<const bool> g_context_alive;

// When the host is null or refuses, the caller gets no handle, and the routine goes together with
// its callback once the last reference to it is dropped.
DelayHandle StartOn(UseForDelayTime* host, DelayHandle routine) {
  if (host == nullptr || !host->Start(routine)) {
    std::clog << "DelayCall: no active host, call not started\n";
    return nullptr;
  }
  return routine;
}

}  // namespace

UseForDelayTime* DelayCall::Context() {
  // The liveness token is checked before the pointer is touched.
  if (g_context == nullptr || g_context_alive.expired() || !g_context->IsActive()) {
    g_context = UseForDelayTime::Instance();
    // With no host the token is left empty, so the next call looks for one again.
    g_context_alive = g_context ? g_context->alive_ : nullptr;
  }
  return g_context;
}

DelayHandle DelayCall::TimeoutAsync(int millseconds, std::function<void()> callback) {
  return std::make_shared<DelayRoutine>(DelayRoutine::Kind::kTimeout, millseconds,
                                        std::move(callback));
}

DelayHandle DelayCall::ImmediateAsync(std::function<void()> callback) {
  return std::make_shared<DelayRoutine>(DelayRoutine::Kind::kImmediate, 0, std::move(callback));
}

DelayHandle DelayCall::IntervalAsync(int millseconds, std::function<void()> callback) {
  return std::make_shared<DelayRoutine>(DelayRoutine::Kind::kInterval, millseconds,
                                        std::move(callback));
}

DelayHandle DelayCall::IntervalAsync(int millseconds, std::function<void(int)> callback, int arg) {
  std::function<void()> bound;
  // An empty callback stays empty: wrapping it would give a function that looks valid and throws
  // std::bad_function_call when it fires.
  if (callback) bound = [callback = std::move(callback), arg] { callback(arg); };
  return IntervalAsync(millseconds, std::move(bound));
}

DelayHandle DelayCall::IntervalAsync(int millseconds, std::function<void(const std::any&)> callback,
                                     std::any arg) {
  std::function<void()> bound;
  if (callback) {
    // The argument moves into the closure, which lives as long as the routine's callback, and each
    // period passes the same stored value by const reference.
    bound = [callback = std::move(callback), arg = std::move(arg)] { callback(arg); };
  }
  return IntervalAsync(millseconds, std::move(bound));
}

DelayHandle DelayCall::UpdateAsync(std::function<void()> callback) {
  return std::make_shared<DelayRoutine>(DelayRoutine::Kind::kUpdate, 0, std::move(callback));
}

DelayHandle DelayCall::Timeout(int millseconds, std::function<void()> callback) {
  return StartOn(Context(), TimeoutAsync(millseconds, std::move(callback)));
}

DelayHandle DelayCall::Timeout(UseForDelayTime& context, int millseconds,
                               std::function<void()> callback) {
  return StartOn(&context, TimeoutAsync(millseconds, std::move(callback)));
}

DelayHandle DelayCall::Immediate(std::function<void()> callback) {
  return StartOn(Context(), ImmediateAsync(std::move(callback)));
}

DelayHandle DelayCall::Immediate(UseForDelayTime& context, std::function<void()> callback) {
  return StartOn(&context, ImmediateAsync(std::move(callback)));
}

DelayHandle DelayCall::Interval(int millseconds, std::function<void()> callback) {
  return StartOn(Context(), IntervalAsync(millseconds, std::move(callback)));
}

DelayHandle DelayCall::Interval(UseForDelayTime& context, int millseconds,
                                std::function<void()> callback) {
  return StartOn(&context, IntervalAsync(millseconds, std::move(callback)));
}

DelayHandle DelayCall::Interval(int millseconds, std::function<void(int)> callback, int arg) {
  return StartOn(Context(), IntervalAsync(millseconds, std::move(callback), arg));
}

DelayHandle DelayCall::Interval(UseForDelayTime& context, int millseconds,
                                std::function<void(int)> callback, int arg) {
  return StartOn(&context, IntervalAsync(millseconds, std::move(callback), arg));
}

DelayHandle DelayCall::Interval(int millseconds, std::function<void(const std::any&)> callback,
                                std::any arg) {
  return StartOn(Context(), IntervalAsync(millseconds, std::move(callback), std::move(arg)));
}

DelayHandle DelayCall::Interval(UseForDelayTime& context, int millseconds,
                                std::function<void(const std::any&)> callback, std::any arg) {
  return StartOn(&context, IntervalAsync(millseconds, std::move(callback), std::move(arg)));
}

DelayHandle DelayCall::Update(std::function<void()> callback) {
  return StartOn(Context(), UpdateAsync(std::move(callback)));
}

DelayHandle DelayCall::Update(UseForDelayTime& context, std::function<void()> callback) {
  return StartOn(&context, UpdateAsync(std::move(callback)));
}

// A call that has a host is stopped by that host. One that was built but not started has none, so
// it is ended here and cannot start later. One that was started and no longer has a host is left
// alone.
void DelayCall::Stop(const DelayHandle& delayCor) {
  if (!delayCor) return;
  if (delayCor->host_ != nullptr) {
    delayCor->host_->Stop(delayCor);
  } else if (!delayCor->started_) {
    delayCor->End();
  }
}

void DelayCall::Stop(UseForDelayTime& context, const DelayHandle& delayCor) {
  context.Stop(delayCor);
}

DelayTask DelayCall::Wait(int millseconds) {
  // The source lives in the callback: if the call ends without firing, the
  // callback goes, the source with it, and the task is canceled.
  auto source = std::make_shared<DelayTaskSource>();
  DelayTask task = source->Task();
  // If no host accepts the call, the routine and its callback are dropped at once; the source then
  // goes when this method returns, and the caller gets a task that is already canceled.
  Timeout(millseconds, [source] { source->SetResult(); });
  return task;
}

DelayTask DelayCall::NextFrame() {
  auto source = std::make_shared<DelayTaskSource>();
  DelayTask task = source->Task();
  // Same ownership as in Wait: the callback keeps the source alive until the end of the frame.
  Immediate([source] { source->SetResult(); });
  return task;
}

}  // namespace gomoku
