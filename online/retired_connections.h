// RetiredConnections: the connections a client ended during this frame,
// kept until its next frame step. A handler runs inside its connection's
// dispatch, and may end that very connection (leaving the room from a
// message, a new login from a login answer): the object must outlive the
// dispatch, so it is disconnected at once and destroyed later.
//
//   Retire(connection)  disconnects it and takes it over (null: nothing)
//   Clear               destroys the ones taken, outside any dispatch
#pragma once

#include <memory>
#include <vector>

#include "online/connection.h"

namespace gomoku::online {

class RetiredConnections {
 public:
  void Retire(std::unique_ptr<Connection>& connection) {
    if (!connection) return;
    connection->Disconnect();
    retired_.push_back(std::move(connection));
  }
  void Clear() { retired_.clear(); }

 private:
  std::vector<std::unique_ptr<Connection>> retired_;
};

}  // namespace gomoku::online
