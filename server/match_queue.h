// MatchQueue: the players waiting for a random match, in the order they came,
// behind a narrow interface (InMemoryMatchQueue serves one process; a shared
// store lets several processes share one pool).
//
//   Add(uid, nowMs)             // the waiting player it is matched with (taken off), or
//                               // nullopt when uid now waits (once, however often it asks)
//   Remove(uid)                 // leaves the queue; false when it was not there
//   TakeWaitingSince(limitMs)   // takes off everyone who came at or before limitMs
//   Size()
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

namespace gomoku::server {

class MatchQueue {
 public:
  virtual ~MatchQueue() = default;
  virtual std::optional<std::string> Add(const std::string& uid, int64_t nowMs) = 0;
  virtual bool Remove(const std::string& uid) = 0;
  virtual std::vector<std::string> TakeWaitingSince(int64_t limitMs) = 0;
  virtual size_t Size() const = 0;
};

class InMemoryMatchQueue final : public MatchQueue {
 public:
  std::optional<std::string> Add(const std::string& uid, int64_t nowMs) override;
  bool Remove(const std::string& uid) override;
  std::vector<std::string> TakeWaitingSince(int64_t limitMs) override;
  size_t Size() const override { return waiting_.size(); }

 private:
  struct Waiting {
    std::string uid;
    int64_t sinceMs;
  };
  std::list<Waiting> waiting_;
};

}  // namespace gomoku::server
