/*
 * Turns the room server's messages into room state, win tallies and calls on the screens, and the
 * player's actions into envelopes sent back. The constructor ties message types to handlers;
 * FrameStep pumps the link, and most bodies reach their handler through Guarded, so a reading
 * failure ends that one handler with a logged line. getRoomInfo settles which uid is mine and
 * which is the rival's, and later handlers compare against those two. A replaced connection is
 * retired first and let go at the next FrameStep.
 */
#include "online/game_manager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "online/board_cells.h"
#include "online/body_reading.h"
#include "online/message.h"
#include "online/online_log.h"
#include "shell/ranks.h"

namespace gomoku::online {

int RivalRankIndex(int score, int previous, const int* thresholds, int count) {
  int level = previous;
  // The loop stops at the first threshold above score. With thresholds 0, 100 and 300, a score of
  // 150 passes j = 0 and j = 1 and stops at 2, so the result is 1; a score of -5 passes none and
  // returns previous.
  for (int j = 0; j < count && score >= thresholds[j]; ++j) level = j;
  return level;
}

int RivalRankIndex(int score, int previous) {
  return RivalRankIndex(score, previous, ranks::kScoreNetLevel.data(),
                        static_cast<int>(ranks::kScoreNetLevel.size()));
}

GameManager::GameManager(OnlineContext& context) : context_(context) {
  // Wraps a member handler so that it receives the body rather than the whole envelope, with
  // failures logged under its prefix. The stored lambdas hold this, so the manager must stay at
  // the same address while they are registered.
  const auto reg = [this](const char* type, const char* prefix, bool show,
                          void (GameManager::*handler)(const Json&)) {
    RegisterMyMessageType(
        type,
        [this, prefix, show, handler](const Json& envelope) {
          Guarded(prefix, show, envelope,
                  [this, handler](const Json& body) { (this->*handler)(body); });
        },
        false);
  };
  reg("ROOM_INFO_S2C", "RoomInfoMessageS2C error:", true, &GameManager::getRoomInfo);
  reg("USER_READY_S2C", "ReadyMessageS2C error:", true, &GameManager::ReadyInfo);
  reg("GAME_START_S2C", "GameStartMessageS2C error:", true, &GameManager::GameStartInfo);
  reg("OWNER_CHANGE_S2C", "ChessInUIDMessageS2C error:", true, &GameManager::NoticePlayerChess);
  reg("PLAY_CHESS_S2C", "ChessPtMessageS2C error:", true, &GameManager::ChessPosition);
  reg("APPLY_BACK_STEP_S2C", "AskMoveBackMessageS2C error:", true, &GameManager::AskMoveBackInfo);
  reg("AGREE_BACK_STEP_S2C", "AnswerMoveBackMessageS2C error:", true,
      &GameManager::AnswerMoveBackInfo);
  reg("APPLY_DRAW_S2C", "AskDrawMessageS2C error:", true, &GameManager::AskDrawInfo);
  reg("AGREE_DRAW_S2C", "AnswerDrawMessageS2C error:", true, &GameManager::AnswerDrawInfo);
  reg("SURRENDER_S2C", "GiveUpMessageS2C error:", true, &GameManager::GiveUpInfo);
  reg("ROOM_SETTLE_S2C", "AnswerMoveBackMessageS2C error:", true, &GameManager::GetResultInfo);
  // An empty handler: the message is accepted and changes nothing. The result panel comes from
  // ROOM_SETTLE_S2C instead.
  RegisterMyMessageType(
      "ROOM_OVER_S2C", [](const Json&) {}, false);
  reg("ONE_MORE_ROUND_S2C", "AskRoundOnceMore error:", true, &GameManager::AskRoundOnceMore);
  reg("AGREE_ONE_MORE_ROUND_S2C", "AnswerRoundOnceMore error:", true,
      &GameManager::AnswerRoundOnceMore);
  reg("EXIT_GAME_S2C", "ExitRoomInfo error:", true, &GameManager::ExitRoomInfo);
  RegisterMyMessageType(
      "ROOM_DISSOLUTION_S2C", [this](const Json&) { RoomDestroyInfo(); }, false);
  // With show false, a board that cannot be read is logged but not put on the login page's message
  // line.
  reg("CHECKERBOARD_S2C", "reconnectChessBoard error:", false, &GameManager::reconnectChessBoard);
  RegisterMyMessageType(
      "JOIN_ROOM_ERROR_S2C", [](const Json&) {}, false);
}

GameManager::~GameManager() {
  // Disconnect makes no callback to its owner, so nothing calls back into the manager while it is
  // being destroyed.
  if (connection) connection->Disconnect();
}

// ---- Connection ----

void GameManager::StartConnect() {
  // The old connection may be the one whose callback is running now, so it is handed to retired_
  // instead of being destroyed here. This comes before the address check, so a call without an
  // address still gives up the old link.
  retired_.Retire(connection);
  const GameSave& save = context_.save;
  if (save.gameAddress.empty()) return;
  const std::string url = save.gameAddress + save.strMyToken + "/" + save.gameRoomID;
  // The url contains the login token, so the log gets the masked form.
  OnlineLog("开始连接游戏服务器" + MaskUrlToken(url, save.strMyToken));
  connection = std::make_unique<Connection>(*this);
  connection->Connect(url);
}

void GameManager::FrameStep(float dt) {
  // Clearing comes before the pump, when no callback of a retired connection is running; a
  // connection retired during this pump lasts until the next frame.
  retired_.Clear();
  Pump(dt);
}

bool GameManager::HasSocket() const { return connection && connection->HasSocket(); }

void GameManager::connectGame() {
  // A client that is still connecting counts as a socket too, so a repeated call does not cut off
  // an attempt under way. After a close or an error the Connection has forgotten its client, and a
  // new link is made.
  if (HasSocket())
    m_bNeedReconnect = false;
  else
    StartConnect();
}

void GameManager::closeGameConnect() {
  // With the flag left set, the hall's timer would call connectGame and open the room link again.
  m_bNeedReconnect = false;
  retired_.Retire(connection);
}

void GameManager::Relogin() {
  loggedIn = false;
  StartConnect();
}

void GameManager::OnConnectionOpen(Connection&) {
  OnlineLog("OnConnectionOpen");
  m_bNeedReconnect = false;
}

void GameManager::OnConnectionClose(Connection&, int32_t code) {
  OnlineLog("OnConnectionClose: " + std::to_string(code));
}

void GameManager::OnConnectionError(Connection&, const std::string& error) {
  OnlineLog("OnConnectionError: " + error);
}

// ---- Requests ----

void GameManager::Send(const Json& envelope) { SendMessage(ChangedInfo(envelope)); }

void GameManager::sendReadyMsg() { Send(MakeEnvelope("USER_READY_C2S", Json{{"ready", true}})); }

void GameManager::sendChessMsg(int chessIndex) {
  // In a game against the computer the hall's flag keeps moves off the wire. The other requests
  // have no such check.
  if (isNetUseAI()) return;
  Send(MakeEnvelope("PLAY_CHESS_C2S", Json{{"chessIndex", chessIndex}}));
}

void GameManager::sendAskMoveBackMsg(int chessIndex) {
  Send(MakeEnvelope("APPLY_BACK_STEP_C2S", Json{{"chessIndex", chessIndex}}));
}

void GameManager::sendAnswerMoveBackMsg(int chessIndex, int nResult) {
  Send(MakeEnvelope("AGREE_BACK_STEP_C2S", Json{{"chessIndex", chessIndex}, {"result", nResult}}));
}

void GameManager::sendAskDrawMsg() { Send(MakeEnvelopeWithoutBody("APPLY_DRAW_C2S")); }

void GameManager::sendAnswerDrawMsg(int nResult) {
  Send(MakeEnvelope("AGREE_DRAW_C2S", Json{{"result", nResult}}));
}

void GameManager::sendGiveUpMsg() { Send(MakeEnvelopeWithoutBody("SURRENDER_C2S")); }

void GameManager::sendAskOnceMore() { Send(MakeEnvelopeWithoutBody("ONE_MORE_ROUND_C2S")); }

void GameManager::sendAnswerOnceMore(int nAgree) {
  Send(MakeEnvelope("AGREE_ONE_MORE_ROUND_C2S", Json{{"result", nAgree}}));
}

void GameManager::sendExitRoomMsg() { Send(MakeEnvelopeWithoutBody("EXIT_GAME_C2S")); }

// ---- Handlers ----

void GameManager::Guarded(const char* prefix, bool showOnLogin, const Json& envelope,
                          const std::function<void(const Json& body)>& read) {
  RunGuarded(prefix, envelope, read, [&](const std::string& error) {
    if (showOnLogin) context_.screens.login->showMessageLine(error);
  });
}

int64_t GameManager::SecondsLeft(int64_t stampMs) const {
  return SecondsUntil(stampMs, context_.NowSeconds());
}

// Takes over the room's settings and both players. An entry whose uid equals the saved strMyID
// sets myUID, and another one becomes the rival. Until this has run, myUID and rivalUID hold their
// defaults "0" and "1", and the uid comparisons in the other handlers mean nothing.
void GameManager::getRoomInfo(const Json& body) {
  reconnectSetHeartBeatRestart();
  context_.match.SetGameStates(kStateOnline, kStateOnline);
  context_.save.gameRoomID = ReadText(body, "roomId");
  const Json& conf = ReadObject(body, "roomConf");
  bCanMoveBack = ReadBool(conf, "backOne");
  bForbid = ReadBool(conf, "noHands");
  bShowForbid = ReadInt(conf, "banState") == 1;
  nStepLimit = ReadInt(conf, "limitSound");
  nRoundCount = ReadInt(conf, "round");
  // A null owner leaves the previous nHomeOwnerUid in place.
  if (!IsNull(body, "homeOwner")) nHomeOwnerUid = ReadText(body, "homeOwner");
  FriendRoomPages& room = *context_.screens.friendRoom;
  for (const Json& player : ReadArray(body, "playerList")) {
    if (player.is_null()) continue;
    const std::string uid = ReadText(player, "uid");
    if (uid != context_.save.strMyID) {
      strRivalAccount = ReadText(player, "nickName");
      if (ReadBool(player, "isReady") && room.RoomPageExists()) room.showReady(false);
      rivalUID = uid;
      rivalScore = ReadInt(player, "integral");
      const int head = ReadInt(player, "headIndex");
      m_nRivalHeadIndex = head < 0 ? 0 : head;
      // The present level goes in as previous, so a score below the first threshold leaves the
      // rank as it was.
      rivalLevel = RivalRankIndex(rivalScore, rivalLevel);
    } else {
      myUID = uid;
      bMyReadyState = ReadBool(player, "isReady");
    }
  }
  // The pages are refreshed after the loop, once both players' fields are in place.
  if (room.RoomPageExists()) room.refreshRoom();
  if (context_.screens.match->Exists()) context_.screens.match->refreshRivalInfo();
}

void GameManager::ReadyInfo(const Json& body) {
  const std::string uid = ReadText(body, "uid");
  FriendRoomPages& room = *context_.screens.friendRoom;
  if (ReadBool(body, "isReady") && room.RoomPageExists()) room.showReady(uid == myUID);
}

void GameManager::GameStartInfo(const Json& body) {
  context_.match.SetGameStates(kStateOnline, kStateOnline);
  const std::string first = ReadText(body, "firstUserId");
  context_.screens.match->initForGameStart(first == myUID);
  if (context_.screens.friendRoom->RoomPageExists()) context_.screens.friendRoom->closeRoomPage();
  if (context_.screens.result->IsShown()) context_.screens.result->Close();
}

void GameManager::NoticePlayerChess(const Json& body) {
  const std::string uid = ReadText(body, "uid");
  context_.screens.match->setGameTime(SecondsLeft(ReadLong(body, "endTime")));
  context_.screens.match->changeChessPlayer(uid == myUID);
}

void GameManager::ChessPosition(const Json& body) {
  // A move under my own uid places no stone; this handler puts down the other player's.
  if (ReadText(body, "uid") == myUID) return;
  const int index = ReadInt(body, "chessIndex");
  // The check comes before unpacking, because four bits can hold 15 while the board's columns end
  // at 14. Index 119 gives x = 7, y = 7; index 127 gives x = 15 and is refused.
  if (!OnBoard(index)) {
    OnlineLog("ChessPosition ignores a move off the board: " + std::to_string(index));
    return;
  }
  context_.screens.match->resetSearchState();
  context_.screens.match->showChessOnBoard(index & 15, index >> 4, true);
}

void GameManager::AskMoveBackInfo(const Json& body) {
  const std::string target = ReadText(body, "tarUserId");
  const std::string asker = ReadText(body, "applyUserId");
  MatchScreen& screen = *context_.screens.match;
  if (target == myUID && asker != myUID) {
    // The request must name the step that is last on this board. For an older or newer step there
    // is nothing to agree to, so an open prompt is taken away instead. The asker gets the waiting
    // prompt without this comparison.
    if (ReadInt(body, "chessIndex") == context_.match.nLastStep())
      screen.showNetAnswerMoveBack(SecondsLeft(ReadLong(body, "limitTime")));
    else
      screen.hidePrompt();
  } else if (asker == myUID) {
    screen.showWaitRivalAnswerMoveBack();
  }
}

void GameManager::AnswerMoveBackInfo(const Json& body) {
  ReadInt(body, "agreeUserId");
  // Only 1 takes the move back; the prompt goes away whatever the answer.
  if (ReadInt(body, "result") == 1) context_.screens.match->moveBackCallBack();
  context_.screens.match->hidePrompt();
}

void GameManager::AskDrawInfo(const Json& body) {
  const std::string responder = ReadText(body, "respondUserId");
  const std::string asker = ReadText(body, "applyUserId");
  MatchScreen& screen = *context_.screens.match;
  if (responder == myUID && asker != myUID)
    screen.showNetAnswerDraw(SecondsLeft(ReadLong(body, "limitTime")));
  else if (asker == myUID)
    screen.showWaitRivalAnswerDraw();
}

void GameManager::AnswerDrawInfo(const Json& body) {
  ReadInt(body, "agreeUserId");
  if (ReadInt(body, "result") == 1) context_.screens.match->consultToDraw();
  context_.screens.match->hidePrompt();
}

void GameManager::GiveUpInfo(const Json& body) {
  context_.screens.match->netGiveUpToResult(ReadText(body, "uid") == myUID);
}

void GameManager::GetResultInfo(const Json& body) {
  GameSave& save = context_.save;
  // The two score members may be absent, and then the earlier values stay.
  if (Has(body, "integral")) save.m_nIntegral = ReadInt(body, "integral");
  if (Has(body, "integralChange")) m_nIntegralChange = ReadInt(body, "integralChange");
  save.m_nNetGameTotalCount += 1;
  const int64_t endTime = ReadLong(body, "endTime");
  const int64_t nowMs = context_.clock.UnixMillis();
  const int64_t left = endTime > nowMs ? (endTime - nowMs) / 1000 : 0;  // no overflow
  // The countdown to the next step is at least 5 seconds: an end 12500 ms ahead gives 12, while
  // one 3000 ms ahead or already past gives 5. The upper bound is applied before the cast, so a
  // distant stamp cannot wrap.
  m_nNetFriendTime = left <= 4 ? 5 : static_cast<int>(std::min<int64_t>(left, INT32_MAX));
  m_strUseTime = ReadText(body, "duration");
  bIsTotalOver = ReadBool(body, "over");
  MatchSettings& match = context_.match;
  // 1 means the first player won, 2 the second, 3 a draw. Another value leaves the winner and the
  // tallies alone, although the total count has already gone up.
  const int firstResult = ReadInt(body, "firstResult");
  if (firstResult == 1 || firstResult == 2) {
    const bool firstIsMe = ReadText(body, "firstUid") == myUID;
    if ((firstResult == 1) == firstIsMe) {
      save.m_nNetGameWinCount += 1;
      match.SetIsWinner(kWinnerMe);
      match.AddMyWin();
    } else {
      match.SetIsWinner(kWinnerRival);
      match.AddRivalWin();
    }
  } else if (firstResult == 3) {
    match.SetIsWinner(kWinnerDraw);
    match.AddDraw();
  }
  OnlineLog("get mes show gameover");
  // The panel is opened last, after the score, countdown, duration and winner have been stored.
  context_.screens.match->showResult();
}

// Handles both sides of a rematch request. From the rival it shows an invitation on the results
// panel; under another uid, such as my own, it closes the panel and goes to the friend room to
// wait. The next round's settings are taken over only while the panel is shown.
void GameManager::AskRoundOnceMore(const Json& body) {
  const std::string uid = ReadText(body, "uid");
  ResultPanel& result = *context_.screens.result;
  if (result.IsShown()) {
    context_.save.gameRoomID = ReadText(body, "roomId");
    nRoundCount = ReadInt(body, "round");
    bCanMoveBack = ReadBool(body, "backOne");
    bForbid = ReadBool(body, "noHands");
    nStepLimit = ReadInt(body, "limitSound");
    if (uid == rivalUID) {
      strRivalAccount = ReadText(body, "invitee");
      result.showNextRoundInvite(SecondsLeft(ReadLong(body, "endTime")));
    } else {
      result.Close();
    }
  }
  if (uid != rivalUID) {
    // Marks an invitation that is still unanswered. ExitRoomInfo reads it to report a refusal, and
    // AnswerRoundOnceMore clears it on any answer.
    bInivite = true;
    // The rival has not come back yet, so the name is emptied before the pages are refreshed.
    strRivalAccount.clear();
    context_.screens.match->showFriendRoom();
    if (context_.screens.friendRoom->RoomPageExists()) context_.screens.friendRoom->refreshRoom();
    if (context_.screens.match->Exists()) context_.screens.match->refreshRivalInfo();
  }
}

void GameManager::AnswerRoundOnceMore(const Json& body) {
  const int answer = ReadInt(body, "result");
  ResultPanel& result = *context_.screens.result;
  if (answer == 1 && result.IsShown()) {
    result.netOnceMoreInit();
    result.Close();
    context_.screens.match->showFriendRoom();
    if (context_.screens.friendRoom->RoomPageExists()) context_.screens.friendRoom->refreshRoom();
    if (context_.screens.match->Exists()) context_.screens.match->refreshRivalInfo();
  }
  bInivite = false;
}

// Three cases. With the room page open, the rival's place is emptied and a pending invitation
// counts as refused. Without it, the game goes home if the one leaving is not the rival or the
// whole match is over. Otherwise the rival left during a match, and only a message is shown.
void GameManager::ExitRoomInfo(const Json& body) {
  const std::string uid = ReadText(body, "uid");
  OnlineScreens& screens = context_.screens;
  if (screens.friendRoom->RoomPageExists()) {
    if (uid == rivalUID) {
      strRivalAccount.clear();
      screens.friendRoom->refreshRival();
    }
    if (bInivite) {
      bInivite = false;
      screens.dialog->showMessage("对手拒绝了邀请");
    }
  } else if (uid != rivalUID || bIsTotalOver) {
    // A dialog already on screen stays, and the page is not left underneath it.
    if (!screens.dialog->IsShown()) {
      if (screens.result->IsShown()) screens.result->Close();
      screens.match->goHomeCallBack();
    }
  } else {
    screens.dialog->showMessage("对手已离开房间");
  }
}

void GameManager::RoomDestroyInfo() {
  OnlineScreens& screens = context_.screens;
  // A dialog over the results panel is about a round that can no longer follow, so it is replaced
  // by the news that the opponent has gone.
  if (screens.dialog->IsShown() && screens.result->IsShown()) {
    screens.dialog->Remove();
    screens.dialog->showMessage("对手已退出房间");
  }
  if (screens.friendRoom->RoomPageExists()) {
    screens.dialog->showMessage("房间长时间无操作已自动退出");
    screens.friendRoom->closeRoomPage();
    screens.match->goHomeCallBack();
  }
}

void GameManager::reconnectChessBoard(const Json& body) {
  const int first = ReadInt(body, "firstUid");
  // The ids in this message are compared as integers, so my own saved text id is parsed. An id
  // that is not a number throws here, before the screen has been reset.
  const int me = ParseUid(context_.save.strMyID, "strMyID");
  MatchScreen& screen = *context_.screens.match;
  screen.initForGameStart(first == me);
  screen.setGameTime(SecondsLeft(ReadLong(body, "endTime")));
  std::vector<std::string> ignored;
  const std::vector<int> cells = BoardCells(ReadArray(body, "checkerboard"), &ignored);
  if (!ignored.empty()) {
    std::string line = "reconnectChessBoard ignores board entries:";
    for (const std::string& entry : ignored) line += " " + entry;
    OnlineLog(line);
  }
  // The turn stays off while the stones are put back, and is given at the end only if the message
  // names me as the player to move.
  screen.setMyTurn(false);
  screen.reconnectBoardInit(cells);
  if (ReadInt(body, "uid") == me) screen.setMyTurn(true);
}

}  // namespace gomoku::online
