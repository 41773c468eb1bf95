/*
 * Wires the main menu: Start binds the buttons, fills the player labels, connects the hall and
 * starts a one-second tick, and the button handlers then open other pages through the page
 * manager. Friend play and challenges depend on two lock marks, which Start shows or hides and
 * unlockSelect hides, so the nodes themselves hold the lock state. Random and friend matches first
 * pass OnlineGuards. The menu and head buttons share nDebugClick, which counts a tap sequence.
 * Timers run through delays_, while the gold subscription is undone by hand in the destructor.
 */
#include "shell/home_page.h"

#include <initializer_list>
#include <iostream>

#include "bridges/call_android.h"
#include "persistence/store_keys.h"
#include "shell/audio_manager.h"
#include "shell/match_setup.h"
#include "shell/ranks.h"
#include "shell/rate_notice.h"
#include "shell/ui_manager.h"

namespace gomoku {

namespace {

constexpr const char* kLockFriend = "obj_players/bg/btn_friend/spr_lockFriend";
constexpr const char* kLockChallenge = "obj_singlePlayer/bg/btn_challenge/spr_lockChallenge";
constexpr const char* kMenuPanel = "btn_btnPackage/spr_packageBg";
constexpr int kDebugGold = 9'999'999;
constexpr const char* kHallDown = "大厅连接中断，请稍后重试";
// The records, which the player page will open, stand in for it until then.
constexpr const char* kRecordPage = "MyGameResult";
constexpr const char* kTextComingSoon = "敬请期待";

// Opens the first of the pages that exists; says that it is coming when none
// does. False then.
bool OpenOrSayComing(UIManager& ui, std::initializer_list<const char*> pages) {
  // The order of the list is the order of preference: a page that opens ends the search, so a
  // later name is only a fallback.
  for (const char* page : pages)
    if (ui.GetUI(page)) return true;
  ui.showMessage(kTextComingSoon, 0, nullptr, nullptr, 0, true);
  return false;
}

}  // namespace

HomePage* HomePage::Instance = nullptr;

void HomePage::Register() {
  UIManager::RegisterPage(
      kName, [](Node& page, const PageContext& context) { page.AddBehaviour<HomePage>(context); });
}

HomePage::HomePage(const PageContext& context) : Page(context) {
  if (!Instance) Instance = this;
}

HomePage::~HomePage() {
  if (Instance == this) Instance = nullptr;
  // gold_source_ is set only in Start, so a page destroyed before that has nothing to undo. The
  // subscribed lambda captures this, so it must be gone before the page is.
  if (gold_source_) gold_source_->RefreshGoldDisplays.Unsubscribe(gold_token_);
}

// True when the version held in the save equals the app's own; the rate locks and the health
// notice then stay away.
bool HomePage::ReviewMode() const { return save().QXVersion == GameSave::AppVersion(); }

void HomePage::Start() {
  GameSave& save = this->save();
  ShellServices& services = this->services();

  // 1. Tablet-like and tall screens get larger backgrounds.
  if (ui().g_bIsPad || ui().g_bIsLongScreen) {
    for (const char* bg : {"background", "obj_singlePlayer/background", "obj_players/background"})
      if (Node* n = node().Find(bg)) n->scale = 1.4f;
  }

  // 2. Elements and buttons.
  OnClick("btn_singlePlayer", [this] { showSinglePlayMode(true); });
  OnClick("btn_players", [this] { showPlayersMode(true); });
  OnClick("obj_singlePlayer/bg/btn_close", [this] { showSinglePlayMode(false); });
  OnClick("obj_players/bg/btn_close", [this] { showPlayersMode(false); });
  OnClick("obj_singlePlayer/bg/btn_vsAI", [this] { VsAiCallBack(); });
  OnClick("obj_singlePlayer/bg/btn_challenge", [this] { ChallengeCallBack(); });
  OnClick("panel_iosBtn/btn_longChallenge", [this] { ChallengeCallBack(); });
  OnClick("obj_players/bg/btn_online", [this] { OnlineCallBack(); });
  OnClick("obj_players/bg/btn_friend", [this] { FriendCallBack(); });
  OnClick("obj_players/bg/btn_local", [this] { LocalCallBack(); });
  // The iOS layout's set of the same five buttons.
  OnClick("obj_iosSet/btn_vsAI", [this] { VsAiCallBack(); });
  OnClick("obj_iosSet/btn_online", [this] { OnlineCallBack(); });
  OnClick("obj_iosSet/btn_friend", [this] { FriendCallBack(); });
  OnClick("obj_iosSet/btn_local", [this] { LocalCallBack(); });
  OnClick("obj_iosSet/btn_challenge", [this] { ChallengeCallBack(); });
  OnClick("btn_simulate", [this] { simulateCallBack(); });
  OnClick("btn_btnPackage", [this] { packageCallBack(); });
  OnClick(std::string(kMenuPanel) + "/btn_setting", [this] { ui().GetUI("SettingPage"); });
  OnClick(std::string(kMenuPanel) + "/btn_replay",
          [this] { OpenOrSayComing(ui(), {"ReplayPage"}); });
  OnClick(std::string(kMenuPanel) + "/btn_rule", [this] { ui().GetUI("ForbidInfoPage"); });
  OnClick("btn_shop", [this] { ui().GetUI("ShopPage"); });
  OnClick("btn_notice", [this] { ui().GetUI("NoticePage"); });
  OnClick("btn_oppoMore", [] { CallAndroid::callAndroidOppoMoreGame(); });
  OnClick("textBg/bg_head/spr_head", [this] { HeadCallBack(); });
  SetText("DebugText", "verson:" + save.QXVersion + "\nQXIrate:" + std::to_string(save.QXIrate) +
                           "\nQXIType:" + std::to_string(save.QXIType) +
                           "\nrealNameSwitch:" + std::to_string(save.realNameSwitch));
  if (Node* debug = node().Find("DebugText")) debug->visible = false;

  // 3. The layout of store channel 2.
  if (save.m_strPlatformID == "2") {
    if (Node* n = node().Find("obj_players/bg/btn_friend")) n->visible = false;
    if (Node* n = node().Find("obj_singlePlayer/bg/btn_challenge")) n->visible = false;
    if (Node* n = node().Find("panel_iosBtn")) n->visible = true;
    if (Node* n = node().Find("panel_iosBtn/btn_longChallenge")) n->visible = true;
    if (Node* n = node().Find("btn_oppoMore")) n->visible = true;
  }

  // 4. Rate-to-unlock marks.
  const bool locked = ui().AllowRating() && save.QXIType == 3 &&
                      save.Store().GetInt(keys::kRate, 0) == 0 && !ReviewMode();
  // These marks are more than pictures: LocksShown reads their visibility to decide whether a tap
  // opens the mode or the rate page. A nonzero stored rating, another QXIType or review mode is
  // each enough to leave them hidden.
  for (const char* lock : {kLockFriend, kLockChallenge})
    if (Node* n = node().Find(lock)) n->visible = locked;

  // 5. Logged in: the login server's part is done.
  if (save.g_bIsLogin) ui().online().CloseLoginConnection();

  // 6. The player.
  refreshNickName();
  refreshGold();
  refreshLevel();
  gold_token_ = save.RefreshGoldDisplays.Subscribe([this] { refreshGold(); });
  gold_source_ = &save;
  level_changed_ =
      events().Subscribe<LevelChanged>([this](const LevelChanged&) { refreshLevel(); });

  // The first board style is the player's from the first start.
  const std::string firstBoard = std::string(keys::kBuyBoardPrefix) + "0";
  if (save.Store().GetInt(firstBoard, 0) == 0) save.Store().SetInt(firstBoard, 1);

  // 7. The head picture: none chosen yet is picture 0; an index outside
  // 0..2 leaves it empty.
  int head = save.Store().GetInt(keys::kFirstHead, GameSave::kNoHead);
  // kNoHead is handled before the range test, so an unset choice shows head_0, while a stored 3
  // falls outside the range and gives an empty image name.
  if (head == GameSave::kNoHead) head = 0;
  if (Node* n = node().Find("textBg/bg_head/spr_head"))
    n->image = head >= 0 && head < GameSave::kHeadCount ? "head_" + std::to_string(head) : "";

  // 8..10. The hall, the play-time tick, the main tune.
  ui().online().ConnectHall();
  playTimeUpdate = delays_.Interval(1000, [this] { updataTime(); });
  if (AudioManager* audio = services.audio) audio->changeBgm(0);

  // 11. Minors: the evening curfew.
  const bool reachable = services.system && services.system->NetworkReachable();
  // A missing result reads as -1, not 0, so the curfew watch starts only for a stored 0.
  if (save.Store().GetInt(keys::kRealNameResult, -1) == 0 && save.g_bIsCanPlay && reachable)
    UnderAgeStrictLimitTime();
}

void HomePage::refreshGold() {
  SetText("goldTextBg/playerGold", std::to_string(save().simulateGold.Get()));
}

void HomePage::refreshNickName() {
  // Until a login names the player, the page greets a guest.
  const std::string nick = save().strMyNick;
  SetText("textBg/text_nickname", nick.empty() ? "游客" : nick);
}

void HomePage::refreshLevel() {
  SetText("textBg/text_level", ranks::NetRankName(save().m_nIntegral.Get()));
}

// One visible mark is enough to lock both friend play and challenges; a mark the template lacks
// counts as unlocked.
bool HomePage::LocksShown() const {
  const Node* friend_lock = node().Find(kLockFriend);
  const Node* challenge_lock = node().Find(kLockChallenge);
  return (friend_lock && friend_lock->visible) || (challenge_lock && challenge_lock->visible);
}

void HomePage::unlockSelect() {
  for (const char* lock : {kLockFriend, kLockChallenge})
    if (Node* n = node().Find(lock)) n->visible = false;
}

void HomePage::showSinglePlayMode(bool shown) {
  if (Node* n = node().Find("obj_singlePlayer")) n->visible = shown;
}

void HomePage::showPlayersMode(bool shown) {
  if (Node* n = node().Find("obj_players")) n->visible = shown;
}

// The first check that fails decides the message, so the order matters: the hall is not asked
// about until the network and the login hold. Only a missing login starts a remedy, Relogin, and
// even then the result is false, so the player has to tap again.
bool HomePage::OnlineGuards() {
  ShellServices& services = this->services();
  GameSave& save = this->save();
  if (!services.system || !services.system->NetworkReachable()) {
    ui().showMessage("您目前网络环境异常，只能游玩单机玩法。", 0, nullptr, nullptr, 0, true);
    return false;
  }
  if (!save.g_bIsLogin) {
    ui().showMessage("您当前尚未登录，重新登录中，请稍后重试", 0, nullptr, nullptr, 0, true);
    ui().online().Relogin();
    return false;
  }
  if (!ui().online().HallLoggedIn()) {
    ui().showMessage(kHallDown, 0, nullptr, nullptr, 0, true);
    return false;
  }
  return true;
}

void HomePage::OpenRatePage(int notice) { ui().GetUI("RatePage", 0, RateNotice{notice}); }

void HomePage::VsAiCallBack() { ui().GetUI("LevelChoose"); }

void HomePage::OnlineCallBack() {
  if (!OnlineGuards()) return;
  if (!ui().online().RequestRandomMatch()) {
    ui().showMessage(kHallDown, 0, nullptr, nullptr, 0, true);
    return;
  }
  ui().GetUI("GamePage", 0, MatchSetup::OnlineRandom());
}

void HomePage::FriendCallBack() {
  if (!OnlineGuards()) return;
  // The guards come before the lock, so a player who is offline sees the network message and not
  // the rate page.
  if (LocksShown()) {
    OpenRatePage(2);
    return;
  }
  ui().GetUI("NetFriendHomePage");
}

void HomePage::LocalCallBack() { ui().GetUI("GamePage", 0, MatchSetup::TwoPlayers()); }

void HomePage::ChallengeCallBack() {
  if (LocksShown()) {
    OpenRatePage(2);
    return;
  }
  ui().GetUI("ChallengeChoose");
}

void HomePage::simulateCallBack() {
  // The parlour tune plays only once the parlour is open.
  if (!OpenOrSayComing(ui(), {"SimulateIndoorPage"})) return;
  if (AudioManager* audio = services().audio) audio->changeBgm(1);
}

void HomePage::packageCallBack() {
  if (Node* panel = node().Find(kMenuPanel)) panel->visible = !panel->visible;
  const AppSettings& s = ui().services().settings;
  const int before = s.debugMenuTapsBefore;
  // With before = 2 and after = 3, last is 6: two menu taps give 2, the head tap 3, and three more
  // menu taps 6, which shows the debug text and adds the gold. A third menu tap in place of the
  // head tap finds the count at 2 and resets it to 0.
  const int last = before + 1 + s.debugMenuTapsAfter;
  // The sequence: `before` menu taps, one head tap, `after` menu taps.
  if (nDebugClick != before) {
    ++nDebugClick;
  } else {
    nDebugClick = 0;  // a menu tap where the head tap was due starts again
  }
  if (nDebugClick == last) {
    nDebugClick = 0;
    if (Node* debug = node().Find("DebugText")) debug->visible = true;
    save().simulateGold += kDebugGold;
  }
}

void HomePage::HeadCallBack() {
  // At exactly this count the head tap is a step of the sequence and opens nothing; at another
  // count it resets the sequence and opens a page.
  if (nDebugClick == ui().services().settings.debugMenuTapsBefore) {
    ++nDebugClick;
    return;
  }
  nDebugClick = 0;
  OpenOrSayComing(ui(), {"PlayerPage", kRecordPage});
}

bool HomePage::HealthNoticeOpen() const { return !ui().OpenPages("healthGameNotice").empty(); }

void HomePage::updataTime() {
  GameSave& save = this->save();
  save.m_nTodayPlayTime += 1;
  ShellServices& services = this->services();
  const bool reachable = services.system && services.system->NetworkReachable();
  // The conditions are tested again every second, so a notice that was closed comes back while
  // they still hold.
  if (!save.g_bIsCanPlay && !HealthNoticeOpen() && reachable && save.realNameSwitch == 1 &&
      !ReviewMode())
    ui().GetUI("healthGameNotice");
}

void HomePage::UnderAgeStrictLimitTime() {
  // curfew_ first names this one-shot timer, then the interval that it starts, so that
  // Stop(curfew_) below ends the interval.
  curfew_ = delays_.Timeout(1000, [this] {
    ShellServices& services = this->services();
    if (!services.timing) return;
    const LocalDateTime now = ToLocal(services.timing->GetNowTime());
    // The limit is 21:00 on the local day read here. For a page started at 20:59:50, the timeout
    // fires at about 20:59:51 and the checks run at about 20:59:54, 20:59:57 and 21:00:00; the
    // last is no longer below the limit and goes on to the notice.
    const int64_t curfew =
        services.timing->ConvertDateTimeToInt({now.year, now.month, now.day, 21, 0, 0});
    curfew_ = delays_.Interval(3000, [this, curfew] {
      ShellServices& s = ui().services();
      if (s.timing->GetNowTime() < curfew) return;
      GameSave& save = this->save();
      if (!HealthNoticeOpen() && save.realNameSwitch == 1 && !ReviewMode())
        ui().GetUI("healthGameNotice");
      // Stops after the first check at or past the limit even when no notice was opened, so the
      // watch acts at most once per page start.
      delays_.Stop(curfew_);
    });
  });
}

}  // namespace gomoku
