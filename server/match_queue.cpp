/*
 * Pairs players first come, first served: Add matches a newcomer with whoever is at the front and
 * queues them only when nobody waits, so the list never holds more than one player.
 */
#include "server/match_queue.h"

#include <algorithm>

namespace gomoku::server {

std::optional<std::string> InMemoryMatchQueue::Add(const std::string& uid, int64_t nowMs) {
  for (const Waiting& w : waiting_)
    if (w.uid == uid) return std::nullopt;  // already waiting: keeps its place
  if (!waiting_.empty()) {
    // Copied out before pop_front destroys the entry.
    std::string partner = waiting_.front().uid;
    waiting_.pop_front();
    return partner;
  }
  waiting_.push_back({uid, nowMs});
  return std::nullopt;
}

bool InMemoryMatchQueue::Remove(const std::string& uid) {
  const auto before = waiting_.size();
  waiting_.remove_if([&](const Waiting& w) { return w.uid == uid; });
  return waiting_.size() != before;
}

std::vector<std::string> InMemoryMatchQueue::TakeWaitingSince(int64_t limitMs) {
  std::vector<std::string> taken;
  // The limit is inclusive: with limitMs 5000, an arrival at 5000 is taken and one at 5001 stays.
  while (!waiting_.empty() && waiting_.front().sinceMs <= limitMs) {
    taken.push_back(waiting_.front().uid);
    waiting_.pop_front();
  }
  return taken;
}

}  // namespace gomoku::server
