#include "shell/use_for_delay_time.h"

#include <exception>
#include <iostream>

namespace gomoku {

namespace {

UseForDelayTime* g_instance = nullptr;

}  // namespace

UseForDelayTime::UseForDelayTime(double start_seconds) : now_(start_seconds) {
  if (g_instance == nullptr) g_instance = this;
}

UseForDelayTime::~UseForDelayTime() {
  destroying_ = true;
  active_ = false;
  if (g_instance == this) g_instance = nullptr;
  alive_.reset();
  StopAll();
}

UseForDelayTime* UseForDelayTime::Instance() { return g_instance; }

void UseForDelayTime::SetActive(bool active) {
  if (destroying_) return;
  active_ = active;
  if (!active_) StopAll();
}

bool UseForDelayTime::Start(const DelayHandle& routine) {
  if (!routine || routine->started_ || routine->ended_ || !active_ || destroying_) return false;
  routine->started_ = true;
  routine->host_ = this;
  routines_.push_back(routine);
  Resume(routine);
  return true;
}

void UseForDelayTime::Stop(const DelayHandle& routine) {
  if (routine && routine->host_ == this) routine->End();
}

void UseForDelayTime::StopAll() {
  // Ending a call releases its callback, which may stop further calls; an
  // index walk stays valid if the list grows meanwhile.
  for (size_t i = 0; i < routines_.size(); ++i) {
    DelayHandle routine = routines_[i];
    if (routine->host_ == this) routine->End();
  }
  std::erase_if(routines_, [](const DelayHandle& r) { return r->ended_; });
}

void UseForDelayTime::Frame(double frame_time_seconds) {
  if (!active_) return;
  now_ = frame_time_seconds;
  ++frame_;

  // Timed waits that began before this frame and are due now. Calls started
  // during the pass sit beyond `count` and wait for a later frame.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count && active_; ++i) {
    DelayHandle routine = routines_[i];
    if (routine->host_ == this && routine->wait_ == DelayRoutine::Wait::kSeconds &&
        routine->wait_mark_ < frame_ && routine->due_ <= now_) {
      Resume(routine);
    }
  }

  // End of the frame: every end-of-frame wait that began before this pass,
  // including those begun by the timed pass above.
  ++eof_round_;
  const size_t eof_count = routines_.size();
  for (size_t i = 0; i < eof_count && active_; ++i) {
    DelayHandle routine = routines_[i];
    if (routine->host_ == this && routine->wait_ == DelayRoutine::Wait::kEndOfFrame &&
        routine->wait_mark_ < eof_round_) {
      Resume(routine);
    }
  }

  std::erase_if(routines_, [](const DelayHandle& r) { return r->ended_; });
}

void UseForDelayTime::Resume(const DelayHandle& routine) {
  using Wait = DelayRoutine::Wait;
  Wait next = Wait::kDone;
  routine->running_ = true;
  try {
    next = routine->MoveNext();
  } catch (const std::exception& e) {
    // A failing callback ends its own call only.
    std::clog << "DelayCall callback failed: " << e.what() << '\n';
  } catch (...) {
    std::clog << "DelayCall callback failed\n";
  }
  routine->running_ = false;

  if (routine->ended_) {
    // Stopped from inside its own callback, or its host went inactive.
    routine->ReleaseCallback();
    return;
  }
  switch (next) {
    case Wait::kSeconds:
      routine->wait_ = Wait::kSeconds;
      routine->due_ = now_ + static_cast<double>(routine->DelaySeconds());
      routine->wait_mark_ = frame_;
      break;
    case Wait::kEndOfFrame:
      routine->wait_ = Wait::kEndOfFrame;
      routine->wait_mark_ = eof_round_;
      break;
    case Wait::kNone:
    case Wait::kDone: routine->End(); break;
  }
}

}  // namespace gomoku
