/*
 * Runs the link to the hall server: matchmaking, friend rooms, profile changes, and the way back
 * into a room after a lost connection. Handlers store the game address and room number in the
 * save, and the room client builds its url from them. FrameStep pumps the hall link and the login
 * client, then retries a lost link at intervals. When matchmaking times out, m_bIsNetUseAI marks a
 * game against the computer, whose result is counted and reported from here. Clients that are
 * replaced are retired and destroyed a frame later.
 */
#include "online/hall_manager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "online/body_reading.h"
#include "online/message.h"
#include "online/online_log.h"
#include "persistence/store_keys.h"

namespace gomoku::online {

// Writes a span as [-][days.]hh:mm:ss, with a fraction when the milliseconds are not a whole
// second. 93784005 ms is 1 day, 2 h, 3 min, 4 s and 5 ms and gives "1.02:03:04.0050000". Negating
// in unsigned arithmetic keeps the lowest int64_t from overflowing.
std::string DurationText(int64_t milliseconds) {
  std::string text = milliseconds < 0 ? "-" : "";
  // Whole milliseconds from here on; a negative span shows its size.
  const uint64_t ms = milliseconds < 0 ? 0 - static_cast<uint64_t>(milliseconds)
                                       : static_cast<uint64_t>(milliseconds);
  const uint64_t days = ms / 86'400'000;
  char buffer[64];
  if (days > 0) text += std::to_string(days) + ".";
  std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", static_cast<unsigned>(ms / 3'600'000 % 24),
                static_cast<unsigned>(ms / 60'000 % 60), static_cast<unsigned>(ms / 1000 % 60));
  text += buffer;
  if (ms % 1000 != 0) {
    // Seven digits count units of 100 ns, so each millisecond is worth 10000 of them.
    std::snprintf(buffer, sizeof buffer, ".%07u", static_cast<unsigned>(ms % 1000 * 10'000));
    text += buffer;
  }
  return text;
}

HallManager::HallManager(OnlineContext& context, GameManager& room)
    : context_(context), room_(room) {
  // Lets the room client's sendChessMsg ask for the hall's flag without knowing the hall.
  room_.isNetUseAI = [this] { return m_bIsNetUseAI; };
  RegisterMyMessageType(
      "FORBIDDEN_TIME_S2C", [this](const Json&) { context_.save.g_bIsCanPlay = false; }, false);
  RegisterMyMessageType(
      "MATCH_S2C", [](const Json&) {}, false);
  Register("MATCH_TIME_OUT_S2C", "OnLoginResultMessageS2C error:", &HallManager::matchTimeOut,
           nullptr);
  Register("MATCH_SUCCESS_S2C", "OnLoginResultMessageS2C error:", &HallManager::matchSuccess,
           &HallManager::ShowAsMessage);
  Register("CREATE_ROOM_S2C", "createFriendSuccess error:", &HallManager::createFriendSuccess,
           &HallManager::ShowOnLoginLine);
  Register("JOIN_ROOM_S2C", "createFriendSuccess error:", &HallManager::joinFriendSuccess,
           &HallManager::ShowOnLoginLine);
  Register("RECONNECTION_S2C", "createFriendSuccess error:", &HallManager::reconnectionLink,
           &HallManager::ShowOnLoginLine);
  RegisterMyMessageType(
      "REFUSE_RECONNECTION_S2C",
      [this](const Json&) {
        // With an empty address the room client's StartConnect returns before making a link, so
        // the refused room is not joined again.
        context_.save.gameAddress.clear();
        context_.save.gameRoomID.clear();
      },
      false);
  Register("UPDATE_NICKNAME_S2C", "createFriendSuccess error:", &HallManager::updataNickName,
           &HallManager::ShowSystemError);
  Register("REAL_NAME_AUTHENTICATION_S2C", "realnameUpdate error:", &HallManager::realnameUpdate,
           nullptr);
  Register("RESULT_REPORT_S2C", "createFriendSuccess error:", &HallManager::match2AIResult,
           nullptr);
  RegisterMyMessageType(
      "LOGIN_FAILURE_S2C", [this](const Json&) { context_.screens.login->ExitAllPageAndRelogin(); },
      false);
}

HallManager::~HallManager() {
  // The room client outlives the hall, and its hook holds a pointer to the hall, so it is put back
  // to a plain false.
  room_.isNetUseAI = [] { return false; };
  if (connection) connection->Disconnect();
}

// Ties a message type to a handler of the body and to a way of showing a failure. A null onError
// means the failure is only logged, which RunGuarded does in either case.
void HallManager::Register(const char* type, const char* prefix,
                           void (HallManager::*handler)(const Json&),
                           void (HallManager::*onError)(const std::string&)) {
  RegisterMyMessageType(
      type,
      [this, prefix, handler, onError](const Json& envelope) {
        RunGuarded(
            prefix, envelope, [this, handler](const Json& body) { (this->*handler)(body); },
            [this, onError](const std::string& error) {
              if (onError) (this->*onError)(error);
            });
      },
      false);
}

void HallManager::ShowOnLoginLine(const std::string& error) {
  context_.screens.login->showMessageLine(error);
}
void HallManager::ShowAsMessage(const std::string& error) {
  context_.screens.dialog->showMessage(error);
}
void HallManager::ShowSystemError(const std::string&) {
  // The error text itself is already in the log; the player sees a fixed message.
  context_.screens.dialog->showMessage("系统错误，请重试");
}

// ---- Connection ----

void HallManager::connectHall() {
  if (context_.save.g_bIsLogin) StartConnect();
}

void HallManager::StartConnect() {
  // A reconnect can start while the old connection is still dispatching, so it is retired rather
  // than destroyed on the spot.
  retired_.Retire(connection);
  const GameSave& save = context_.save;
  const std::string url = save.strHallUrl + save.strMyToken;
  OnlineLog("开始连接大厅服务器" + MaskUrlToken(url, save.strMyToken));
  connection = std::make_unique<Connection>(*this);
  connection->Connect(url);
}

void HallManager::Relogin() {
  loggedIn = false;
  StartConnect();
}

// Replaces any present login client. The new one gets a callback to connectHall, which opens the
// hall link if the save says the player is logged in.
LoginManager& HallManager::CreateLoginClient() {
  DropLoginClient();
  loginInstance = std::make_unique<LoginManager>(context_, [this] { connectHall(); });
  return *loginInstance;
}

void HallManager::DropLoginClient() {
  if (!loginInstance) return;
  loginInstance->closeLoginConnect();
  // The call may come from one of the login client's own handlers, so the object is kept until the
  // next FrameStep. The move leaves loginInstance null, and a second call returns at once.
  retiredLogins_.push_back(std::move(loginInstance));
}

void HallManager::FrameStep(float dt) {
  retired_.Clear();
  retiredLogins_.clear();
  Pump(dt);
  // Checked after the pump, because opening the hall link inside it drops the login client.
  if (loginInstance) loginInstance->FrameStep(dt);
  if (!m_bNeedReconnect) return;
  // Time adds up only while a reconnect is wanted. Each time the interval is reached the count
  // restarts from zero and a new link replaces the last attempt; OnConnectionOpen clears the flag
  // and ends the retries.
  reconnectIntervalElapsed += dt;
  if (reconnectIntervalElapsed < kReconnectSeconds) return;
  reconnectIntervalElapsed = 0.0f;
  StartConnect();
  if (room_.m_bNeedReconnect) room_.connectGame();
}

void HallManager::OnConnectionOpen(Connection&) {
  OnlineLog("OnConnectionOpen");
  m_bNeedReconnect = false;
  loggedIn = true;
  OnlineScreens& screens = context_.screens;
  // A login client still present means this is the first opening since the login, so the player is
  // told. On a later reconnect it is gone and the message is not repeated.
  if (loginInstance) {
    if (screens.dialog->IsShown()) screens.dialog->Remove();
    screens.dialog->showMessage("服务器已连接，可以使用联网对战功能");
    DropLoginClient();
  }
  if (screens.match->Exists() && context_.match.GameState() == kStateOnline) {
    // An online game on screen when the hall opens is first taken as lost. reconnectionLink clears
    // the flag again if the server names a room to return to.
    m_bNeedCloseGame = true;
    screens.match->needClosePageAndPromptGameEnd();
  }
}

void HallManager::OnConnectionClose(Connection&, int32_t code) {
  OnlineLog("OnConnectionClose: " + std::to_string(code));
  m_bNeedReconnect = true;
}

void HallManager::OnConnectionError(Connection&, const std::string& error) {
  OnlineLog("OnConnectionError: " + error);
  m_bNeedReconnect = true;
}

// ---- Requests ----

void HallManager::Send(const Json& envelope) { SendMessage(ChangedInfo(envelope)); }

void HallManager::askMatchGame() { Send(MakeEnvelope("MATCH_C2S")); }

void HallManager::askCancleMatch() { Send(MakeEnvelope("CANCEL_MATCH_C2S")); }

void HallManager::askCreateFriendRoom(int nLimit, int round, bool bCanBack, bool bNoForbid,
                                      bool bShowForbid) {
  Send(MakeEnvelope("CREATE_ROOM_C2S", Json{{"limitSound", nLimit},
                                            {"round", round},
                                            {"backOne", bCanBack},
                                            {"noHands", bNoForbid},
                                            {"banState", bShowForbid}}));
}

void HallManager::askJoinFriendRoom(const std::string& strRoomID) {
  Send(MakeEnvelope("JOIN_ROOM_C2S", Json{{"roomId", strRoomID}}));
}

void HallManager::askChangeNickName(const std::string& strNickName) {
  Send(MakeEnvelope("UPDATE_NICKNAME_C2S", Json{{"nickName", strNickName}}));
}

void HallManager::sendRealnameInfo() {
  const std::string& birthday = context_.save.strBirthday;
  // The length is checked together with the digits, since the cuts below need exactly 8
  // characters: "20010305" becomes "2001-03-05".
  const bool digits =
      birthday.size() == 8 && birthday.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) {
    OnlineLog("sendRealnameInfo: the birthday is not 8 digits; nothing sent");
    return;
  }
  const std::string text =
      birthday.substr(0, 4) + "-" + birthday.substr(4, 2) + "-" + birthday.substr(6, 2);
  Send(MakeEnvelope("REAL_NAME_AUTHENTICATION_C2S", Json{{"birthday", text}}));
}

// Settles a game played against the computer: it raises the saved counts here, then reports the
// result to the hall. The new score comes back in RESULT_REPORT_S2C, which match2AIResult handles.
void HallManager::sendMatchSwitchVSAI(int) {
  GameSave& save = context_.save;
  char roomId[8];
  // A number below 1000000 has at most six digits, which fit the buffer with the terminator; 42
  // becomes "000042".
  std::snprintf(roomId, sizeof roomId, "%06d", context_.RandomBelow(1'000'000));
  save.m_nNetGameTotalCount += 1;
  int winner = context_.match.nIsWinner();
  // Whatever is neither my win nor a draw, kWinnerForbidden included, is reported as the rival's
  // win.
  if (winner != kWinnerMe && winner != kWinnerDraw) winner = kWinnerRival;
  if (winner == kWinnerMe) save.m_nNetGameWinCount += 1;
  const bool meFirst = math2AIMeFirst;
  const int firstResult = meFirst ? winner + 1 : winner == kWinnerDraw ? 3 : 2 - winner;
  const Json body{{"roomId", roomId},
                  {"startTime", math2AIStartTime},
                  {"uid", room_.rivalUID},
                  {"level", room_.rivalLevel},
                  {"firstUid", meFirst ? save.strMyID : room_.rivalUID},
                  {"firstResult", firstResult}};
  const std::string text = ChangedInfo(MakeEnvelope("RESULT_REPORT_C2S", body));
  OnlineLog("send msg:" + text);
  SendMessage(text);
  // Cleared after the report, so the room client sends moves again in the next game.
  m_bIsNetUseAI = false;
}

void HallManager::askChangePassWord(const std::string& strOldPass, const std::string& strNewPass) {
  Send(MakeEnvelope("UPDATE_PASS_C2S", Json{{"oldPass", strOldPass}, {"newPass", strNewPass}}));
}

void HallManager::askChangeHead(const std::string& strHead) {
  Send(MakeEnvelope("UPDATE_HEAD_C2S", Json{{"base64", strHead}}));
}

void HallManager::refuseToReconnect() { Send(MakeEnvelope("REFUSE_RECONNECTION_C2S")); }

// ---- Handlers ----

void HallManager::matchTimeOut(const Json& body) {
  // No room address comes with this message, only a profile for the opponent. The flag keeps the
  // moves of this game from being sent.
  m_bIsNetUseAI = true;
  room_.rivalUID = ReadText(body, "uid");
  room_.strRivalAccount = ReadText(body, "nickName");
  const int head = ReadInt(body, "headIndex");
  room_.m_nRivalHeadIndex = head < 0 ? 0 : head;
  const int64_t level = ReadInt(body, "level");  // 1-based; kept 0-based
  // Subtracting in 64 bits keeps the lowest int from overflowing, and the max brings it back into
  // range. Level 3 is stored as 2.
  room_.rivalLevel = static_cast<int>(std::max<int64_t>(level - 1, INT32_MIN));
  room_.nStepLimit = ReadInt(body, "limitSound");
  context_.screens.match->showMatchSuccess();
  context_.screens.match->refreshRivalInfo();
}

void HallManager::matchSuccess(const Json& body) {
  // A real opponent was found, so moves must reach the server again.
  m_bIsNetUseAI = false;
  context_.save.gameAddress = ReadText(body, "gameAddress");
  context_.save.gameRoomID = ReadText(body, "roomId");
  context_.screens.match->showMatchSuccess();
}

void HallManager::createFriendSuccess(const Json& body) {
  // Address and room number are saved before connectGameService, because the room client's url is
  // made from them.
  context_.save.gameAddress = ReadText(body, "gameAddress");
  context_.save.gameRoomID = ReadText(body, "roomId");
  context_.match.SetGameMode(kModeFriendRoom);
  MatchScreen& screen = *context_.screens.match;
  screen.openGamePage();
  screen.connectGameService();
  // Emptied before the friend room is shown, so that an earlier opponent's name does not appear in
  // a new room.
  room_.strRivalAccount.clear();
  screen.showFriendRoom();
  context_.screens.friendRoom->closeCreatePage();
}

void HallManager::joinFriendSuccess(const Json& body) {
  // A null address means there is no room to join; the saved address and the game mode stay as
  // they were.
  if (IsNull(body, "gameAddress")) {
    context_.screens.dialog->showMessage("输入的房间有误请确认");
    return;
  }
  context_.save.gameAddress = ReadText(body, "gameAddress");
  context_.save.gameRoomID = ReadText(body, "roomId");
  context_.match.SetGameMode(kModeFriendRoom);
  MatchScreen& screen = *context_.screens.match;
  screen.openGamePage();
  screen.connectGameService();
  screen.showFriendRoom();
}

// Returns to a room the server still holds. If the address is the saved one and the match page
// exists, connecting again is enough. Otherwise the page is opened anew, with the mode taken from
// roomInfo.
void HallManager::reconnectionLink(const Json& body) {
  m_bNeedCloseGame = false;
  reconnectSetHeartBeatRestart();
  room_.m_bNeedReconnect = true;
  GameSave& save = context_.save;
  MatchScreen& screen = *context_.screens.match;
  // Kept in a local first, because it has to be compared with the saved address before replacing
  // it.
  const std::string address = ReadText(body, "gameAddress");
  if (address == save.gameAddress && screen.Exists()) {
    screen.connectGameService();
    return;
  }
  // roomInfo is read before the save is written, so an unreadable one leaves the saved address
  // unchanged.
  const Json& info = ReadObject(body, "roomInfo");
  const int roomType = ReadInt(info, "roomType");
  const int roomState = ReadInt(info, "roomState");
  save.gameAddress = address;
  save.gameRoomID = ReadText(body, "roomId");
  if (roomType == 0 || roomType == 1)
    context_.match.SetGameMode(roomType + kModeRandomMatch);
  else
    OnlineLog("reconnectionLink ignores roomType " + std::to_string(roomType) +
              ": the game mode stays " + std::to_string(context_.match.nGameMode()));
  screen.openGamePage();
  screen.connectGameService();
  if (roomState <= 0) screen.showFriendRoom();
}

void HallManager::updataNickName(const Json&) {
  GameSave& save = context_.save;
  // The reply's body is not read: the new name is the text kept in strDialogGetString, which is
  // emptied once it has been taken over.
  save.strMyNick = save.strDialogGetString;
  save.strDialogGetString.clear();
  if (context_.screens.home->Exists()) context_.screens.home->showNickName();
  if (context_.screens.friendRoom->HomePageExists()) context_.screens.friendRoom->showNickName();
}

void HallManager::realnameUpdate(const Json&) {
  KvStore& store = context_.save.Store();
  const int count = store.GetInt(keys::kRealNameCount, 0);
  // The count stops at INT32_MAX instead of overflowing.
  if (count < INT32_MAX) store.SetInt(keys::kRealNameCount, count + 1);
}

// Fills the same result fields as the room client's GetResultInfo, but mostly from local values,
// since no room server settled this game. The saved total and win counts are not touched:
// sendMatchSwitchVSAI raised them before reporting.
void HallManager::match2AIResult(const Json& body) {
  GameSave& save = context_.save;
  if (Has(body, "integral")) save.m_nIntegral = ReadInt(body, "integral");
  if (Has(body, "integralChange")) room_.m_nIntegralChange = ReadInt(body, "integralChange");
  room_.m_nNetFriendTime = 5;
  room_.m_strUseTime = DurationText(context_.clock.UnixMillis() - math2AIStartTime);
  room_.bIsTotalOver = true;
  MatchSettings& match = context_.match;
  switch (match.nIsWinner()) {
    case kWinnerDraw: match.AddDraw(); break;
    case kWinnerRival:
    // A game ended by kWinnerForbidden goes to the rival's tally, in line with the result that was
    // reported.
    case kWinnerForbidden: match.AddRivalWin(); break;
    case kWinnerMe: match.AddMyWin(); break;
    default: break;
  }
  OnlineLog("get mes show gameover");
  context_.screens.match->showResult();
}

}  // namespace gomoku::online
