// RoomHost: one game room on the server: the room's logic (server/room.h) on
// a strand of its own, with the links of its seated players. Everything
// reaches the room through the strand, so its state is touched by one thread
// at a time; what the room says goes to the seated uid's current room link,
// its settlements go to the account store, and a dissolved room leaves the
// registry and closes its links.
//
//   host->Join(seat, done)            // done(true) when seated (already seated counts)
//   host->Attach(link)                // a room link of a seated uid; others are refused
//   host->Detach(link)                // that link ended
//   host->Message(link, type, body)   // one message from the link's uid
//   host->Leave(uid)                  // uid gives up its seat (as its own exit would)
//   host->Tick(nowMs)                 // deadlines
//   host->Id(); host->RoomType(); host->RoomState(); host->Summary()
#pragma once

#include <atomic>
#include <boost/asio/strand.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/message.h"
#include "server/link.h"
#include "server/room.h"
#include "server/server_context.h"

namespace gomoku::server {

class RoomHost : public std::enable_shared_from_this<RoomHost> {
 public:
  RoomHost(ServerContext& ctx, std::string roomId, int roomType, RoomRules rules,
           std::string homeOwner, int64_t nowMs);

  void Join(Seat seat, std::function<void(bool)> done);
  void Attach(std::shared_ptr<Link> link);
  void Detach(std::shared_ptr<Link> link);
  void Message(std::shared_ptr<Link> link, std::string type, online::Json body);
  void Leave(std::string uid);
  void Tick(int64_t nowMs);

  const std::string& Id() const { return id_; }
  int RoomType() const { return roomType_; }
  // The room's phase ("roomState" of "RECONNECTION_S2C": 0 waiting, 1 playing, ...).
  int RoomState() const { return state_.load(); }
  bool InGame() const { return inGame_.load(); }

 private:
  // After every step of the room: its texts out, its scores stored, its seats
  // and state published, a dissolved room removed.
  void Flush();

  ServerContext& ctx_;
  boost::asio::strand<boost::asio::io_context::executor_type> strand_;
  const std::string id_;
  const int roomType_;
  Room room_;
  std::vector<std::string> members_;                  // uids given a seat, in joining order
  std::map<std::string, std::weak_ptr<Link>> links_;  // uid -> its current room link
  std::atomic<bool> inGame_{false};
  std::atomic<int> state_{0};
  bool removed_ = false;
};

}  // namespace gomoku::server
