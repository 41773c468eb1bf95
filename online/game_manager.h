// GameManager: the room client. It connects to the game-room server the hall
// named (address + token + "/" + room number) and carries one online room:
// the room's settings and players, readiness, the start of each round, moves,
// undo and draw requests and their answers, giving up, the settlement of a
// round with the score change, one more round, players leaving, the room's
// dissolution and the board sent again after a reconnection. What it learns
// it keeps for the match page, the friend-room pages and the results panel,
// and shows through their interfaces (OnlineContext's screens).
//
//   Connection ... StartConnect, connectGame, closeGameConnect, Relogin
//   Requests ..... sendReadyMsg, sendChessMsg, sendAskMoveBackMsg,
//                  sendAnswerMoveBackMsg, sendAskDrawMsg, sendAnswerDrawMsg,
//                  sendGiveUpMsg, sendAskOnceMore, sendAnswerOnceMore,
//                  sendExitRoomMsg
//   Frame ........ FrameStep(dt), from the match page while it exists: the
//                  connections ended last frame go, then the pump
//
// The room client never sets m_bNeedReconnect itself: the hall does, on its
// reconnection notice, and the hall's timer calls connectGame. Frame thread
// only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "online/connection.h"
#include "online/message_manager.h"
#include "online/online_context.h"
#include "online/retired_connections.h"

namespace gomoku::online {

// The opponent's rank on the online ladder (thresholds, ascending): the last
// threshold at or below score, scanning from the first; a score below the
// first keeps previous.
int RivalRankIndex(int score, int previous, const int* thresholds, int count);
int RivalRankIndex(int score, int previous);  // on the game's online ladder

class GameManager : public MessageManager {
 public:
  explicit GameManager(OnlineContext& context);
  ~GameManager() override;

  // ---- Connection ----
  void StartConnect();
  void connectGame();
  void closeGameConnect();
  void Relogin();
  Connection* GetConnection() override { return connection.get(); }
  void FrameStep(float dt);
  // Whether the room link still holds a WebSocket client.
  bool HasSocket() const;

  // ---- Requests ----
  void sendReadyMsg();
  void sendChessMsg(int chessIndex);
  void sendAskMoveBackMsg(int chessIndex);
  void sendAnswerMoveBackMsg(int chessIndex, int nResult);
  void sendAskDrawMsg();
  void sendAnswerDrawMsg(int nResult);
  void sendGiveUpMsg();
  void sendAskOnceMore();
  void sendAnswerOnceMore(int nAgree);
  void sendExitRoomMsg();

  // The hall's m_bIsNetUseAI: while it answers true no move leaves.
  std::function<bool()> isNetUseAI = [] { return false; };

  // ---- The room's state ----
  std::unique_ptr<Connection> connection;
  bool loggedIn = false;
  bool m_bNeedReconnect = false;
  std::string myUID = "0";
  std::string rivalUID = "1";
  std::string strRivalAccount;
  int rivalScore = 0;
  int rivalLevel = 0;
  int m_nRivalHeadIndex = 3;
  int m_nIntegralChange = 0;
  std::string m_strUseTime;
  bool bMyReadyState = false;
  int m_nNetFriendTime = 0;
  bool bInivite = false;
  std::string nHomeOwnerUid = "0";
  int nStepLimit = 60;
  int nRoundCount = 1;
  bool bCanMoveBack = true;
  bool bForbid = false;
  bool bShowForbid = true;
  bool bIsTotalOver = false;

 private:
  // IConnectionEvent
  void OnConnectionOpen(Connection& connection) override;
  void OnConnectionClose(Connection& connection, int32_t code) override;
  void OnConnectionError(Connection& connection, const std::string& error) override;

  void Send(const Json& envelope);
  // Runs read on the envelope's body; a failure is logged after prefix and,
  // when showOnLogin, put on the login page's message line.
  void Guarded(const char* prefix, bool showOnLogin, const Json& envelope,
               const std::function<void(const Json& body)>& read);

  void getRoomInfo(const Json& body);
  void ReadyInfo(const Json& body);
  void GameStartInfo(const Json& body);
  void NoticePlayerChess(const Json& body);
  void ChessPosition(const Json& body);
  void AskMoveBackInfo(const Json& body);
  void AnswerMoveBackInfo(const Json& body);
  void AskDrawInfo(const Json& body);
  void AnswerDrawInfo(const Json& body);
  void GiveUpInfo(const Json& body);
  void GetResultInfo(const Json& body);
  void AskRoundOnceMore(const Json& body);
  void AnswerRoundOnceMore(const Json& body);
  void ExitRoomInfo(const Json& body);
  void RoomDestroyInfo();
  void reconnectChessBoard(const Json& body);

  int64_t SecondsLeft(int64_t stampMs) const;

  OnlineContext& context_;
  RetiredConnections retired_;
};

}  // namespace gomoku::online
