// ServerContext: what the hall and the rooms of one server share: the stores,
// the room registry, the log, the clock (Unix milliseconds; tests give a
// manual one), the addresses handed out and the settings.
//
//   ctx.NowMs()   ctx.accounts   ctx.rooms   ctx.log   ctx.hallPrefix   ctx.roomPrefix
#pragma once

#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <functional>
#include <string>

#include "server/account_store.h"
#include "server/room_registry.h"
#include "server/server_log.h"
#include "server/server_settings.h"

namespace gomoku::server {

struct ServerContext {
  boost::asio::io_context& io;
  AccountStore& accounts;
  RoomRegistry& rooms;
  ServerLog& log;
  std::function<int64_t()> clock;
  const ServerSettings& settings;
  std::string hallPrefix;  // "ws://host:port/gameHall/"
  std::string roomPrefix;  // "ws://host:port/gameRoom/"

  int64_t NowMs() const { return clock(); }
};

}  // namespace gomoku::server
