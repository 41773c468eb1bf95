/*
 * Carries a login from an open link to the hand-over. The opened link starts a login with the
 * saved uid or, without one, a quick start; a successful answer fills the save and, when it names
 * a hall, sends the local AI statistics. The answer to those is merged level by level, and then
 * the home screen or the hall connection takes over. The shared state is the game save and its
 * key-value store, so what one handler writes there decides what the next login sends.
 */
#include "online/login_manager.h"

#include <array>
#include <utility>

#include "online/body_reading.h"
#include "online/message.h"
#include "online/online_log.h"
#include "persistence/store_keys.h"

namespace gomoku::online {

namespace {

// Levels run from 0 to 4; the number is both the position in the exchanged arrays and the suffix
// of the stored count keys.
constexpr int kAiLevels = 5;

std::string Key(std::string_view prefix, std::string_view suffix) {
  return std::string(prefix) + std::string(suffix);
}

// The entries of an array of ints (read through their text form); missing
// entries read 0.
std::array<int, kAiLevels> FiveInts(const Json& body, std::string_view key) {
  // Value-initialised, so a short array leaves zeros at its end, and entries past the fifth are
  // ignored: [3,1] gives 3,1,0,0,0.
  std::array<int, kAiLevels> values{};
  const std::vector<Json> entries = ReadArray(body, key);
  for (size_t i = 0; i < entries.size() && i < values.size(); ++i) {
    // ReadInt looks a value up by key in an object, so each entry is wrapped in a one-field object
    // first.
    Json holder = Json::object();
    holder[std::string(key)] = entries[i];
    values[i] = ReadInt(holder, key);
  }
  return values;
}

}  // namespace

LoginManager::LoginManager(OnlineContext& context, std::function<void()> connectHall)
    : LoginServiceUrl(context.loginServiceUrl),
      context_(context),
      connectHall_(std::move(connectHall)) {
  // Registers a handler so that it runs through RunGuarded; an error puts its text on the login
  // page and, for the login answer only, also leaves for the home screen. The prefix is captured
  // as a bare pointer, so it must be a string that outlives this client, as the literals below do.
  const auto reg = [this](const char* type, const char* prefix, bool goHome,
                          void (LoginManager::*handler)(const Json&)) {
    RegisterMyMessageType(
        type,
        [this, prefix, goHome, handler](const Json& envelope) {
          RunGuarded(
              prefix, envelope, [this, handler](const Json& body) { (this->*handler)(body); },
              [this, goHome](const std::string& error) {
                context_.screens.login->showMessageLine(error);
                if (goHome) context_.screens.login->goToHome();
              });
        },
        false);
  };
  reg("LOGIN_S2C", "OnLoginResultMessageS2C error:", true, &LoginManager::OnLoginResultMessageS2C);
  reg("REGISTER_S2C", "OnRegeistMessageS2C error:", false, &LoginManager::OnRegeistMessageS2C);
  reg("SYNCHRONIZE_DATA_S2C", "OnLoginResultMessageS2C error:", false,
      &LoginManager::OnCheckDateInfoS2C);
  // Comes last, so that every handler is registered before the link can deliver an answer.
  StartConnect();
}

LoginManager::~LoginManager() {
  if (connection) connection->Disconnect();
}

// ---- Connection ----

void LoginManager::StartConnect() {
  // The old link goes to retired_ and is cleared in FrameStep, so one of its own callbacks can
  // start a new connection without destroying the object it runs in.
  retired_.Retire(connection);
  g_bIsLoginServiceConnect = false;
  OnlineLog("开始连接登陆服务器" + LoginServiceUrl);
  connection = std::make_unique<Connection>(*this);
  connection->Connect(LoginServiceUrl);
}

// Clears only this client's loggedIn; save.g_bIsLogin, which OnConnectionOpen checks, keeps its
// value.
void LoginManager::Relogin() {
  loggedIn = false;
  StartConnect();
}

void LoginManager::closeLoginConnect() {
  g_bIsLoginServiceConnect = false;
  retired_.Retire(connection);
  GameSave& save = context_.save;
  // OnConnectionOpen lowers this flag, so the message appears only while a platform login is still
  // marked as waiting.
  if (save.m_bIsChannelLogin) {
    context_.screens.dialog->showMessage("登录服务器链接失败，即将尝试重新连接");
    context_.screens.login->setAccountField(save.m_strAccountID, "");
  }
}

void LoginManager::FrameStep(float dt) {
  // Clearing before the pump means a link retired during this step's callbacks lives until the
  // next step.
  retired_.Clear();
  Pump(dt);
}

void LoginManager::OnConnectionOpen(Connection&) {
  g_bIsLoginServiceConnect = true;
  GameSave& save = context_.save;
  if (save.m_bIsChannelLogin) {
    // Lowered before the login so that a later reopening does not repeat the platform login by
    // itself.
    save.m_bIsChannelLogin = false;
    context_.screens.login->loginAgain();
  } else if (!save.g_bIsLogin) {
    LoginByAccount(save.m_strAccountID);
  }
}

// A plain close keeps save.g_bIsLogin, so the player still counts as logged in; OnConnectionError
// resets it.
void LoginManager::OnConnectionClose(Connection&, int32_t code) {
  OnlineLog("OnConnectionClose: " + std::to_string(code));
  g_bIsLoginServiceConnect = false;
}

void LoginManager::OnConnectionError(Connection&, const std::string& error) {
  GameSave& save = context_.save;
  g_bIsLoginServiceConnect = false;
  save.g_bIsLogin = false;
  OnlineLog("OnConnectionError: " + error);
  if (save.m_bIsChannelLogin) {
    context_.screens.dialog->showMessage("登录服务器链接失败，即将尝试重新连接");
    context_.screens.login->setAccountField(save.m_strAccountID, "");
  }
}

// ---- Login ----

void LoginManager::LoginByAccount(const std::string& account) {
  // Stored first because sendLoginMsg reads the account from here, possibly later, when the page
  // retries.
  m_strGetAccount = account;
  if (g_bIsLoginServiceConnect)
    context_.screens.login->checkConnectAndLogin([this] { sendLoginMsg(); });
  else
    sendLoginMsg();
}

// Gives kNoHead when nothing is stored. sendLoginMsg sends that value as it is, while
// LoginByPlatform replaces it with a random head.
int LoginManager::SavedHead(const std::string& account) const {
  KvStore& store = context_.save.Store();
  const std::string key = Key(keys::kFirstHead, account);
  return store.HasKey(key) ? store.GetInt(key, GameSave::kNoHead) : GameSave::kNoHead;
}

void LoginManager::sendLoginMsg() {
  KvStore& store = context_.save.Store();
  const std::string uid = store.GetString(Key(keys::kSaveUidPrefix, m_strGetAccount), "");
  const int head = SavedHead(m_strGetAccount);
  Json message;
  // The saved uid alone decides: with one, the stored password goes along; without one, the server
  // is asked for a quick start, and OnLoginResultMessageS2C saves the uid it answers with.
  if (!uid.empty()) {
    const std::string pass = store.GetString(Key(keys::kSavePassPrefix, m_strGetAccount), "");
    message = MakeEnvelope("LOGIN_C2S", Json{{"uid", uid}, {"pass", pass}, {"headIndex", head}});
  } else {
    message = MakeEnvelope("QUICK_START_C2S", Json{{"headIndex", head}});
  }
  SendOrPlayOffline(ChangedInfo(message));
}

void LoginManager::LoginByPlatform(const std::string& account) {
  int head = SavedHead(account);
  if (head == GameSave::kNoHead) head = context_.RandomBelow(GameSave::kHeadCount);
  const Json message =
      MakeEnvelope("CHANNEL_LOGIN_S2C", Json{{"channelId", account},
                                             {"channelType", context_.save.m_strPlatformID},
                                             {"headIndex", head}});
  SendOrPlayOffline(ChangedInfo(message));
}

void LoginManager::SendOrPlayOffline(const std::string& text) {
  if (context_.hasNetwork()) {
    SendMessage(text);
    return;
  }
  OnlineLog("LoginByAccount check no net, g_bIsLogin set false");
  // While this is false, the next opened link logs in by itself.
  context_.save.g_bIsLogin = false;
  context_.screens.login->goToHome();
}

void LoginManager::RegeistByAccount(const std::string&, const std::string&) {
  SendMessage(ChangedInfo(MakeEnvelopeWithoutBody("QUICK_START_C2S")));
}

void LoginManager::checkDataInfo() {
  GameSave& save = context_.save;
  Json rounds = Json::array();
  Json wins = Json::array();
  for (int level = 0; level < kAiLevels; ++level) {
    rounds.push_back(save.getVSAiPlayCount(level));
    wins.push_back(save.getVSAiWinCount(level));
  }
  // Both lists travel as JSON text inside the body, not as arrays: counts 4,0,2,0,0 are sent as
  // one string.
  const Json body{{"numberOfSingleRounds", Compact(rounds)},
                  {"singleMachineWins", Compact(wins)},
                  {"experience", save.m_nExperience.Get()}};
  SendMessage(ChangedInfo(MakeEnvelope("SYNCHRONIZE_DATA_C2S", body)));
}

// ---- Handlers ----

void LoginManager::OnLoginResultMessageS2C(const Json& body) {
  GameSave& save = context_.save;
  KvStore& store = save.Store();
  const int code = ReadInt(body, "code");
  if (code == 0) {
    loggedIn = true;
    save.g_bIsLogin = true;
    save.strMyID = ReadText(body, "uid");
    const bool hallNamed = Has(body, "gameHall");
    save.strHallUrl = hallNamed ? ReadText(body, "gameHall") : std::string();
    save.strMyNick = ReadText(body, "nickName");
    save.strMyToken = Has(body, "token") ? ReadText(body, "token") : std::string(kDefaultToken);
    save.strMyPass = ReadText(body, "pass");
    save.strMyHead = ReadText(body, "head");
    const int realNames = ReadInt(body, "numberOfRealNames");
    store.SetInt(keys::kRealNameCount, realNames);
    // Without a real-name record the result stored earlier stays untouched.
    if (realNames > 0) store.SetInt(keys::kRealNameResult, ReadInt(body, "adult"));
    const std::string uidKey = Key(keys::kSaveUidPrefix, save.m_strAccountID);
    // The uid and password are written together, and only when no uid is stored, so the saved pair
    // always comes from one answer.
    if (store.GetString(uidKey, "").empty()) {
      store.SetString(uidKey, save.strMyID);
      store.SetString(Key(keys::kSavePassPrefix, save.m_strAccountID), save.strMyPass);
    }
    // With a hall the page is left only after the statistics come back, in OnCheckDateInfoS2C;
    // without one there is nothing to connect to, so the player goes home at once.
    if (hallNamed)
      checkDataInfo();
    else
      context_.screens.login->goToHome();
  } else if (code == 1) {
    context_.screens.login->goToHome();
    context_.screens.dialog->delayShowMessage("系统错误，只能进行单机游戏。联机请重开游戏", 0.6f);
  } else {
    save.strMyNick = "";
    save.strMyPass.clear();
    save.strMyHead.clear();
    store.SetInt(keys::kFirstHead, context_.RandomBelow(GameSave::kHeadCount));
    LoginByAccount(save.m_strAccountID);
  }
}

void LoginManager::OnRegeistMessageS2C(const Json& body) {
  if (ReadInt(body, "code") == 0)
    context_.screens.login->showRegisterResult(true, "");
  else
    context_.screens.login->showRegisterResult(false, "注册失败");
}

void LoginManager::OnCheckDateInfoS2C(const Json& body) {
  GameSave& save = context_.save;
  KvStore& store = save.Store();
  const std::array<int, kAiLevels> rounds = FiveInts(body, "numberOfSingleRounds");
  const std::array<int, kAiLevels> wins = FiveInts(body, "singleMachineWins");
  // Summed in 64 bits because five ints can exceed the int range: five times 2000000000 is
  // 10000000000, which is stored below as INT32_MAX.
  int64_t total = 0;
  for (int played : rounds) total += played;
  for (int level = 0; level < kAiLevels; ++level) {
    // The side with more games played wins the level, and rounds and wins are taken together.
    // Local 10 played and 6 won against 12 and 5 becomes 12 and 5; against 10 and 9 it stays as it
    // is.
    if (rounds[level] <= save.getVSAiPlayCount(level)) continue;
    store.SetInt(Key(keys::kVsAiCountPrefix, std::to_string(level)), rounds[level]);
    store.SetInt(Key(keys::kVsAiWinPrefix, std::to_string(level)), wins[level]);
  }
  save.m_nIntegral = ReadInt(body, "integral");
  // The online counts change only when the answer carries them, while the integral above is
  // overwritten each time.
  if (Has(body, "win")) {
    save.m_nNetGameWinCount = ReadInt(body, "win");
    save.m_nNetGameTotalCount = ReadInt(body, "total");
  }
  // Experience follows the larger total of games: a server sum of 30 against 25 local games
  // replaces both values, a sum of 25 or less leaves both.
  if (save.m_nLocalGameTotalCount < total) {
    save.m_nLocalGameTotalCount = static_cast<int>(std::min<int64_t>(total, INT32_MAX));
    save.m_nExperience = ReadInt(body, "experience");
  }
  // An open page goes home first; without one the hall connection starts directly, if a callback
  // was given.
  if (context_.screens.login->Exists())
    context_.screens.login->goToHome();
  else if (connectHall_)
    connectHall_();
}

}  // namespace gomoku::online
