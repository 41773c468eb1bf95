// MessageManager: the part every online client shares (the login, hall and
// room clients derive from it): a registry of handlers keyed by message type,
// the sender, the delivery of received messages and the heartbeat that finds
// a dead link.
//
// Operations: RegisterMyMessageType (a second registration of a key is
// refused), UnregisterMessageType, ChangedInfo (an envelope's compact text),
// SendMessage (logged masked; dropped unless the link is open),
// OnConnectionMessage (logged masked; text that is not an envelope is logged
// and skipped; the handler of its type gets the whole envelope),
// reconnectSetHeartBeatRestart, Pump (the frame step, given the frame's
// seconds), GetConnection (each client's own connection).
//
// Heartbeat: while the link is open, Pump adds the frame time to a timer that
// starts at 5 s; past 10 s it sends "HEART_C2S", or, when the last one is
// still unanswered, raises "Heartbeating timeout" on the connection. So the
// first goes out after 5 s of open link, the next every 10 s, and a link
// silent for more than 10 s after one is dead. The timer and the flag are the
// client's: a new connection carries them on.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "online/connection.h"
#include "online/message.h"

namespace gomoku::online {

class MessageManager : public IConnectionEvent {
 public:
  using Action = std::function<void(const Json& envelope)>;
  struct MessageHandler {
    Action action;
    bool usePool = false;  // kept with the handler; delivery does not use it
  };

  static constexpr float kFirstHeartbeatTimer = 5.0f;  // the timer at construction
  static constexpr float kHeartbeatInterval = 10.0f;   // seconds between heartbeats

  MessageManager();
  ~MessageManager() override = default;

  virtual Connection* GetConnection() = 0;

  // Throws std::invalid_argument when strKey already has a handler (the first one stays).
  void RegisterMyMessageType(const std::string& strKey, Action handler, bool usePool);
  void UnregisterMessageType(const std::string& strKey);
  bool HasHandler(const std::string& strKey) const;

  std::string ChangedInfo(const Json& json) const { return Compact(json); }
  void SendMessage(const std::string& text);
  void OnConnectionMessage(Connection& connection, std::string_view msgBuffer) override;
  void reconnectSetHeartBeatRestart() { _heartbeatSended = false; }
  void Pump(float dt);

  float HeartbeatTimer() const { return _heartbeatTimer; }
  bool HeartbeatSended() const { return _heartbeatSended; }

 protected:
  float _heartbeatTimer = kFirstHeartbeatTimer;
  bool _heartbeatSended = false;
  std::map<std::string, MessageHandler, std::less<>> _messageHandlersById;
};

}  // namespace gomoku::online
