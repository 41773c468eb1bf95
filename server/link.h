// Link: one client's WebSocket connection as the services see it, whatever
// carries it (ws or wss): the route it came by, the uid it acts for once its
// token was checked, and two operations safe from any thread. Texts are sent
// in order, one write in flight; Close sends what is queued, then closes.
//
// LinkHandler is what a link reports to: its opening (after the upgrade),
// each whole message, its end (once, for an opened link), and the clock.
//
//   link->Send(text);  link->Close();  link->Route(); link->Uid(); link->Address();
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "server/link_route.h"

namespace gomoku::server {

class Link : public std::enable_shared_from_this<Link> {
 public:
  virtual ~Link() = default;
  virtual void Send(std::string text) = 0;
  virtual void Close() = 0;

  const LinkRoute& Route() const { return route_; }
  const std::string& Uid() const { return uid_; }
  const std::string& Address() const { return address_; }
  uint64_t Id() const { return id_; }
  int64_t LastActiveMs() const { return lastActiveMs_.load(); }

  // True the first time only: the idle check closes a link once.
  bool TakeIdleClose() { return !idleClosed_.exchange(true); }

  // Set by the handler in OnOpen, before the link is handed to other threads.
  void SetUid(std::string uid) { uid_ = std::move(uid); }

 protected:
  LinkRoute route_;
  std::string uid_;
  std::string address_;
  uint64_t id_ = 0;
  std::atomic<int64_t> lastActiveMs_{0};
  std::atomic<bool> idleClosed_{false};
};

class LinkHandler {
 public:
  virtual ~LinkHandler() = default;
  virtual int64_t NowMs() const = 0;
  virtual void OnOpen(const std::shared_ptr<Link>& link) = 0;
  virtual void OnMessage(const std::shared_ptr<Link>& link, std::string_view text) = 0;
  virtual void OnClosed(const std::shared_ptr<Link>& link) = 0;
  // A link that broke a limit (the reason goes to the log).
  virtual void OnLimit(const std::shared_ptr<Link>& link, std::string_view why) = 0;
};

struct LinkLimits {
  size_t maxMessageBytes = 16 * 1024;
  int messagesPerSecond = 30;
  size_t maxQueuedTexts = 1024;  // a reader this far behind is closed
};

}  // namespace gomoku::server
