// HallManager: the hall client. After a login it keeps the player's link to
// the hall server (the hall address + the token): random matching with the
// fallback to an opponent the local AI plays, friend rooms by number, the
// reconnection to a room the player still sits in, nickname changes, the
// real-name record, the report of a game against the AI fallback, the notice
// that online play is not allowed now and the invalid-login notice. It hands
// the player over to the room client by storing the room's address and
// number. It owns the login client while one lives (loginInstance) and runs
// the 5-second reconnection timer of the hall link and the room link.
//
//   Connection ... connectHall, StartConnect, Relogin
//   Requests ..... askMatchGame, askCancleMatch, askCreateFriendRoom,
//                  askJoinFriendRoom, askChangeNickName, sendRealnameInfo,
//                  sendMatchSwitchVSAI, askChangePassWord, askChangeHead,
//                  refuseToReconnect
//   Frame ........ FrameStep(dt): pump the hall, pump the login client when
//                  one lives, run the reconnection timer
//
// Frame thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/connection.h"
#include "online/game_manager.h"
#include "online/login_manager.h"
#include "online/message_manager.h"
#include "online/online_context.h"
#include "online/retired_connections.h"

namespace gomoku::online {

// A duration as the results show it: [-][d.]hh:mm:ss[.fffffff].
std::string DurationText(int64_t milliseconds);

class HallManager : public MessageManager {
 public:
  static constexpr float kReconnectSeconds = 5.0f;

  // room is the room client, which outlives this one.
  HallManager(OnlineContext& context, GameManager& room);
  ~HallManager() override;

  // ---- Connection ----
  void connectHall();
  void StartConnect();
  void Relogin();
  void FrameStep(float dt);
  Connection* GetConnection() override { return connection.get(); }
  bool IsReady() const { return connection && connection->IsReady(); }

  // Makes the login client (which connects at once) and keeps it.
  LoginManager& CreateLoginClient();
  // Ends the login client: closes its link; the object goes at the next frame
  // step, so this may run inside its own handlers.
  void DropLoginClient();

  // ---- Requests ----
  void askMatchGame();
  void askCancleMatch();
  void askCreateFriendRoom(int nLimit, int round, bool bCanBack, bool bNoForbid, bool bShowForbid);
  void askJoinFriendRoom(const std::string& strRoomID);
  void askChangeNickName(const std::string& strNickName);
  void sendRealnameInfo();
  // Reports the game against the AI fallback with the result in the match
  // settings (nIsWinner; a loss by a forbidden move counts as a loss);
  // nOverType, the way it ended, is not sent.
  void sendMatchSwitchVSAI(int nOverType);
  void askChangePassWord(const std::string& strOldPass, const std::string& strNewPass);
  void askChangeHead(const std::string& strHead);
  void refuseToReconnect();

  // ---- State ----
  std::unique_ptr<Connection> connection;
  std::unique_ptr<LoginManager> loginInstance;
  bool loggedIn = false;
  bool m_bNeedCloseGame = false;
  bool m_bNeedReconnect = false;
  float reconnectIntervalElapsed = 0.0f;
  bool m_bIsNetUseAI = false;
  // When the game against the AI fallback started (Unix milliseconds) and
  // whether I moved first in it: set by the match page as the game starts.
  int64_t math2AIStartTime = 0;
  bool math2AIMeFirst = false;

 private:
  void OnConnectionOpen(Connection& connection) override;
  void OnConnectionClose(Connection& connection, int32_t code) override;
  void OnConnectionError(Connection& connection, const std::string& error) override;

  void Send(const Json& envelope);
  void Register(const char* type, const char* prefix, void (HallManager::*handler)(const Json&),
                void (HallManager::*onError)(const std::string&));
  void ShowOnLoginLine(const std::string& error);
  void ShowAsMessage(const std::string& error);
  void ShowSystemError(const std::string& error);

  void matchTimeOut(const Json& body);
  void matchSuccess(const Json& body);
  void createFriendSuccess(const Json& body);
  void joinFriendSuccess(const Json& body);
  void reconnectionLink(const Json& body);
  void updataNickName(const Json& body);
  void realnameUpdate(const Json& body);
  void match2AIResult(const Json& body);

  OnlineContext& context_;
  GameManager& room_;
  RetiredConnections retired_;
  std::vector<std::unique_ptr<LoginManager>> retiredLogins_;
};

}  // namespace gomoku::online
