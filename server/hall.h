// Hall: the hall server's service: the players' hall links by uid, random
// matching (two waiting players get a random-match room; a player alone past
// the matching time-out gets an AI opponent, whose game the player reports),
// friend rooms by number, the notice of a seat in a live room, nicknames, the
// real-name record and passwords. It runs on a strand of its own; its
// operations may be called from any thread.
//
//   hall.Open(link)                   // a hall link with a valid token (its uid set)
//   hall.Closed(link)                 // that link ended
//   hall.Message(link, type, body)    // one message from the link's uid
//   hall.Tick(nowMs)                  // the matching time-out
#pragma once

#include <boost/asio/strand.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "online/message.h"
#include "server/ai_opponent.h"
#include "server/link.h"
#include "server/match_queue.h"
#include "server/room.h"
#include "server/server_context.h"

namespace gomoku::server {

class Hall {
 public:
  explicit Hall(ServerContext& ctx);

  void Open(std::shared_ptr<Link> link);
  void Closed(std::shared_ptr<Link> link);
  void Message(std::shared_ptr<Link> link, std::string type, online::Json body);
  void Tick(int64_t nowMs);

 private:
  // On the strand:
  std::string Handle(const std::shared_ptr<Link>& link, const std::string& type,
                     const online::Json& body);
  std::string Match(const std::shared_ptr<Link>& link);
  std::string CreateRoom(const std::shared_ptr<Link>& link, const online::Json& body);
  std::string JoinRoom(const std::shared_ptr<Link>& link, const online::Json& body);
  std::string Report(const std::shared_ptr<Link>& link, const online::Json& body);
  std::string UpdateNickname(const std::shared_ptr<Link>& link, const online::Json& body);
  std::string RealName(const std::shared_ptr<Link>& link, const online::Json& body);
  std::string UpdatePass(const std::shared_ptr<Link>& link, const online::Json& body);
  std::string RefuseReconnection(const std::shared_ptr<Link>& link);
  // "RECONNECTION_S2C" when uid sits in a live room; false when it sits in none.
  bool NoticeSeat(const std::shared_ptr<Link>& link);
  void SendTo(const std::string& uid, const std::string& text);
  std::optional<Seat> SeatFor(const std::string& uid);

  ServerContext& ctx_;
  boost::asio::strand<boost::asio::io_context::executor_type> strand_;
  std::map<std::string, std::weak_ptr<Link>> links_;  // uid -> its hall link
  InMemoryMatchQueue queue_;
  std::map<std::string, AiOpponent> aiGames_;  // uid -> the AI it was given, until reported
};

}  // namespace gomoku::server
