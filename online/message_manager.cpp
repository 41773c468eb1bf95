/*
 * Delivers received messages to the handler registered for their type and watches the link with a
 * heartbeat, both driven by Pump. The heartbeat's answer takes the same path as other messages,
 * through the handler the constructor registers.
 */
#include "online/message_manager.h"

#include <exception>
#include <stdexcept>

#include "online/online_log.h"

namespace gomoku::online {

MessageManager::MessageManager() {
  // This takes the "HEART_S2C" key, so a derived client that registers it again gets the
  // exception.
  RegisterMyMessageType(
      "HEART_S2C", [this](const Json&) { _heartbeatSended = false; }, true);
}

void MessageManager::RegisterMyMessageType(const std::string& strKey, Action handler,
                                           bool usePool) {
  if (_messageHandlersById.count(strKey) != 0) {
    throw std::invalid_argument("RegisterMyMessageType: \"" + strKey + "\" already has a handler");
  }
  _messageHandlersById.emplace(strKey, MessageHandler{std::move(handler), usePool});
}

void MessageManager::UnregisterMessageType(const std::string& strKey) {
  _messageHandlersById.erase(strKey);
}

bool MessageManager::HasHandler(const std::string& strKey) const {
  return _messageHandlersById.count(strKey) != 0;
}

void MessageManager::SendMessage(const std::string& text) {
  // Only the logged copy is masked; the connection gets the text unchanged.
  OnlineLog("SendMessage:" + MaskSecrets(text));
  Connection* connection = GetConnection();
  if (connection && connection->IsReady()) connection->Send(text);
}

void MessageManager::OnConnectionMessage(Connection&, std::string_view msgBuffer) {
  OnlineLog("MessageManager get msgBuffer:" + MaskSecrets(msgBuffer));
  std::string why;
  const std::optional<Json> envelope = ParseEnvelope(msgBuffer, &why);
  if (!envelope) {
    OnlineLog("MessageManager skips a message: " + why);
    return;
  }
  const std::string type = MessageType(*envelope);
  const auto found = _messageHandlersById.find(type);
  if (found == _messageHandlersById.end()) return;
  if (type != "HEART_S2C") OnlineLog("now message is:" + type);
  // A copy: the handler may unregister itself.
  const Action action = found->second.action;
  try {
    if (action) action(*envelope);
  } catch (const std::exception& error) {
    // Handlers guard their own bodies; whatever still escapes ends this message only.
    OnlineLog("MessageManager handler of " + type + " failed: " + error.what());
  }
}

void MessageManager::Pump(float dt) {
  Connection* connection = GetConnection();
  if (!connection) return;
  // Runs before the timer is judged, so an answer already received clears _heartbeatSended in time
  // and does not count as a timeout.
  connection->DispatchReceived();
  // The handlers may have ended or replaced the connection.
  connection = GetConnection();
  if (!connection || !connection->IsReady()) return;
  _heartbeatTimer += dt;
  if (!(_heartbeatTimer > kHeartbeatInterval)) return;
  _heartbeatTimer = 0;
  if (_heartbeatSended) {
    // Both the flag and the timer are reset before the error is raised, so a following connection
    // is not blamed for the old heartbeat. The connection is not touched after RaiseError.
    _heartbeatSended = false;
    connection->RaiseError("Heartbeating timeout");
    return;
  }
  _heartbeatSended = true;
  SendMessage(ChangedInfo(MakeEnvelope("HEART_C2S")));
}

}  // namespace gomoku::online
