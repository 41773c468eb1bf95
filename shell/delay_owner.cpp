#include "shell/delay_owner.h"

#include <algorithm>
#include <utility>

#include "shell/delay_call.h"

namespace gomoku {

DelayOwner::~DelayOwner() { StopAll(); }

DelayHandle DelayOwner::Timeout(int millseconds, std::function<void()> callback) {
  return Record(DelayCall::Timeout(millseconds, std::move(callback)));
}

DelayHandle DelayOwner::Interval(int millseconds, std::function<void()> callback) {
  return Record(DelayCall::Interval(millseconds, std::move(callback)));
}

DelayHandle DelayOwner::Record(DelayHandle handle) {
  // Calls that ended by themselves are dropped here, so a page that starts
  // many timeouts does not pile up handles.
  std::erase_if(handles_, [](const DelayHandle& h) { return h->IsEnded(); });
  if (handle) handles_.push_back(handle);
  return handle;
}

void DelayOwner::Stop(const DelayHandle& handle) {
  if (!handle) return;
  std::erase(handles_, handle);
  DelayCall::Stop(handle);
}

void DelayOwner::StopAll() {
  // Stopping a call releases its callback, and what that releases may start
  // new calls through this owner; those are stopped too.
  while (!handles_.empty()) {
    std::vector<DelayHandle> stopping = std::move(handles_);
    handles_.clear();
    for (const DelayHandle& handle : stopping) DelayCall::Stop(handle);
  }
}

size_t DelayOwner::ActiveCount() const {
  return static_cast<size_t>(std::count_if(handles_.begin(), handles_.end(),
                                           [](const DelayHandle& h) { return !h->IsEnded(); }));
}

}  // namespace gomoku
