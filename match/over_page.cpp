/*
 * Fills the results panel when a match ends and turns its buttons into the next step: another
 * game, another stage, a new opponent or home. Show opens the page and initWithType then picks the
 * panel for the game mode, writes the result line, hands over to that mode's Init method, and
 * updates the match statistics. The buttons act on the match only through the host, reached by
 * Host(), which falls back to an idle one when the match is gone. Scores and names come from the
 * shared GameData, the save and RoomResultState, so these must hold the finished match before the
 * page is shown.
 */
#include "match/over_page.h"

#include <algorithm>

#include "bridges/call_android.h"
#include "match/game_data.h"
#include "match/result_rules.h"
#include "match/time_text.h"
#include "shell/audio_manager.h"
#include "shell/ui_manager.h"

namespace gomoku {

namespace {

constexpr const char* kResultPanel = "bg";
constexpr const char* kChallengePanel = "challenge";
constexpr const char* kWinPicture = "result_win";
constexpr const char* kLosePicture = "result_lose";
// The computer as the match screen draws it: its face on a green disc.
constexpr const char* kAiPicture = "mode_ai";
constexpr Color kAiDisc{78, 154, 107, 255};
constexpr int kHeadPictures = 4;

// Out-of-range indexes are pulled to the nearest picture: -1 gives head_0 and 7 gives head_3.
std::string HeadPicture(int index) {
  return "head_" + std::to_string(std::clamp(index, 0, kHeadPictures - 1));
}

// Adds the plus that to_string leaves out; negative numbers already carry their minus and zero
// stays bare.
std::string Signed(int change) {
  return change > 0 ? "+" + std::to_string(change) : std::to_string(change);
}

std::string Path(const char* panel, const std::string& rest) {
  return std::string(panel) + "/" + rest;
}

}  // namespace

OverPage* OverPage::Instance = nullptr;

void OverPage::Register() {
  UIManager::RegisterPage(
      kName, [](Node& page, const PageContext& context) { page.AddBehaviour<OverPage>(context); });
}

// The host is not owned and may go before the page does. Once its alive token has expired, or if
// none was given, callers get a shared idle host and need no null check. Call this afresh in each
// handler instead of keeping the reference across a delay.
OverPageHost& OverPage::Host() const {
  static OverPageHost idle;
  return host_ && !host_alive_.expired() ? *host_ : idle;
}

// The arguments reach the constructor through GetUI, so the host is known before initWithType asks
// it anything. Returns null when the page could not be opened.
OverPage* OverPage::Show(UIManager& ui, const OverPageArgs& args, int nType) {
  Node* node = ui.GetUI(kName, 0, args);
  OverPage* page = node ? node->GetBehaviour<OverPage>() : nullptr;
  if (page) page->initWithType(nType);
  return page;
}

// Without arguments the host stays unset and Host() answers with the idle one.
OverPage::OverPage(const PageContext& context) : Page(context) {
  Instance = this;
  if (const auto* args = context.Args<OverPageArgs>()) {
    host_ = args->host;
    host_alive_ = args->hostAlive;
  }
}

OverPage::~OverPage() {
  // A newer page may have taken over Instance already; its pointer must survive the end of this
  // one.
  if (Instance == this) Instance = nullptr;
}

void OverPage::Start() {
  OnClick("bg/btn_close", [this] { closeAll(); });
  OnClick("bg/btn_home", [this] { closeAll(); });
  OnClick("bg/btn_goOn", [this] { netGoOn(); });
  OnClick("bg/btn_localOnceMore", [this] { localFriendOnceMore(); });
  OnClick("bg/friendRound/btn_nextRound", [this] { netFriendNextRound(); });
  OnClick("bg/friendTotal/btn_onceMore", [this] { netFriendOnceMore(); });
  OnClick("bg/friendTotal/btn_back", [this] { closeAll(); });
  OnClick("challenge/btn_chooseStage", [this] { chooseStage(); });
  OnClick("challenge/btn_replay", [this] { replayNowStage(); });
  OnClick("challenge/btn_next", [this] { toNextStage(); });
}

void OverPage::Shown(const std::string& path, bool shown) const {
  if (Node* n = Find(path)) n->visible = shown;
}

// Compares addresses, not text, so pass kResultPanel or kChallengePanel themselves and not an
// equal string literal.
void OverPage::ShowOnly(const char* panel) {
  Shown(kResultPanel, panel == kResultPanel);
  Shown(kChallengePanel, panel == kChallengePanel);
}

// The order matters: parts are hidden first, then the mode's Init method shows the ones it needs.
// Each call also counts a played match, so call it once per result.
void OverPage::initWithType(int nType) {
  GameData& data = GameData::Instance();
  GameSave& save = this->save();
  OverPageHost& host = Host();
  m_nType = nType;
  const int mode = data.nGameMode;

  // The mode's panels; everything else starts hidden.
  ShowOnly(mode == kModeChallenge ? kChallengePanel : kResultPanel);
  for (const char* part : {"aiInfo", "netInfo", "localInfo", "friendRound", "friendTotal",
                           "stepInfo", "btn_goOn", "btn_localOnceMore"})
    Shown(Path(kResultPanel, part), false);

  // The result line and its sound.
  const ResultLine line = ResultLineFor(mode, nType, host.PlayerFirst());
  const char* panel = mode == kModeChallenge ? kChallengePanel : kResultPanel;
  if (mode != kModeChallenge) {
    SetText(Path(panel, "text_result"), line.text);
    if (Node* picture = Find(Path(panel, "spr_result"))) {
      picture->visible = !line.hidePicture;
      picture->image = line.lossPicture ? kLosePicture : kWinPicture;
    }
  }
  if (AudioManager* audio = services().audio) audio->playSound(line.sound);

  switch (mode) {
    case kModeChallenge: InitChallenge(nType); break;
    case kModeAI: InitAgainstAi(nType); break;
    case kModeTwoPlayers: InitLocal(nType); break;
    case kModeOnlineRandom: InitOnlineRandom(nType); break;
    case kModeFriendRoom: InitFriendRoom(); break;
    default: break;
  }
  // Comes after the mode's Init method, so the titles are drawn from the save as that step left
  // it.
  if (mode != kModeTwoPlayers && mode != kModeChallenge) ShowPlayers(mode);
  Shown("bg/players", mode != kModeTwoPlayers);

  // The statistics and the rating prompt.
  CountPlayedMatch(save, mode);
  // The mode test stands first so that in mode 3 CountForRating is not called at all and its count
  // is left alone.
  if (mode != 3 && CountForRating(save, nType, ui().g_nRateCountLimit)) ui().GetUI("RatePage");

  // Against the AI, every second panel shows an interstitial.
  if (mode == kModeAI && CountInterstitial(save)) CallAndroid::showInterstitialForAndroid();
}

// Fills both player cards. Modes above 3 count as online: the rival's name, head and title come
// from the room, and the player's title from points instead of experience. Otherwise the rival is
// the computer, named after its level, with no title badge.
void OverPage::ShowPlayers(int mode) {
  GameSave& save = this->save();
  GameData& data = GameData::Instance();
  RoomResultState& room = RoomResultState::Instance();
  const bool online = mode > 3;

  const std::string nick = save.strMyNick;
  SetText("bg/players/my/text_name", nick.empty() ? "游客" : nick);
  const int head = save.FirstHeadIndex();
  // A save without a chosen head shows picture 0.
  if (Node* n = Find("bg/players/my/spr_head"))
    n->image = HeadPicture(head == GameSave::kNoHead ? 0 : head);
  SetText("bg/players/my/levelBg/text_level",
          online ? NetTitle(save.m_nIntegral) : ExperienceTitle(save.m_nExperience));

  if (Node* n = Find("bg/players/rival/spr_head"))
    n->image = online ? HeadPicture(room.m_nRivalHeadIndex) : kAiPicture;
  if (Node* n = Find("bg/players/rival/spr_frame"); n && !online) n->color = kAiDisc;
  if (online) {
    SetText("bg/players/rival/text_name", room.m_strRivalName);
    SetText("bg/players/rival/levelBg/text_level", NetTitle(room.m_nRivalIntegral));
  } else {
    // The clamp keeps a level outside 0 to 4 from indexing past the names.
    SetText("bg/players/rival/text_name",
            GameData::str_gameLevel[std::clamp(data.m_nAILevel, 0, 4)]);
  }
  Shown("bg/players/rival/levelBg", online);
}

void OverPage::ShowStepInfo() {
  const OverPageHost& host = Host();
  Shown("bg/stepInfo", true);
  SetText("bg/stepInfo/text_steps", "本局步数 " + std::to_string(host.MoveCount()));
  SetText("bg/stepInfo/text_time", "本局用时 " + switchSecondForShow(host.PlaySeconds(), true));
}

// The score is worked out from the result, the AI level and who moved first, so this must run
// before a button swaps the colours.
void OverPage::InitAgainstAi(int nType) {
  GameData& data = GameData::Instance();
  const AiScore score =
      ScoreAgainstAi(save(), nType, std::clamp(data.m_nAILevel, 0, 4), Host().PlayerFirst());
  Shown("bg/aiInfo", true);
  SetText("bg/aiInfo/text_exp", "经验 " + std::to_string(score.experience));
  SetText("bg/aiInfo/text_change", Signed(score.change));
  ShowStepInfo();
  Shown("bg/btn_goOn", true);
}

void OverPage::InitLocal(int nType) {
  ShowStepInfo();
  Shown("bg/localInfo", true);
  const bool draw = nType == kResultDraw;
  // A draw has no winner to carry the gold picture.
  Shown("bg/localInfo/spr_gold", !draw);
  if (draw) {
    SetText("bg/localInfo/text_winner", "和棋");
  } else {
    // The first character of the line ("黑" or "白", three bytes of UTF-8).
    const std::string line = ResultLineFor(kModeTwoPlayers, nType, true).text;
    SetText("bg/localInfo/text_winner", line.substr(0, 3) + "方");
  }
  Shown("bg/btn_localOnceMore", true);
}

// Level and stage are read from the save, so they must still name the stage just played. A loss
// offers a replay; a win offers the next stage if there is one, so winning the last stage shows
// neither button.
void OverPage::InitChallenge(int nType) {
  GameSave& save = this->save();
  OverPageHost& host = Host();
  const int level = std::clamp(save.m_nChallengeLevel, 0, 4);
  const int stage = save.m_nChallengeStage;
  const bool won = nType == kResultWin;
  SetText("challenge/text_stage", "第" + std::to_string(stage) + "关");
  SetText("challenge/text_level", GameData::str_challengeLevel[level]);
  SetText("challenge/text_result", won ? "挑战成功" : "挑战失败");
  if (Node* picture = Find("challenge/spr_result"))
    picture->image = won ? kWinPicture : kLosePicture;
  Shown("challenge/btn_replay", !won);
  Shown("challenge/btn_next", won && host.HasNextStage());
  // A failed stage must not be recorded as passed.
  if (!won) return;
  RecordStagePassed(save.Store(), level, stage);
  // The lists hear of it now that the pass is stored (the list's own frame
  // check of m_bNeedRefreshStageInfo may have run before it was).
  host.RefreshStageList();
}

void OverPage::InitOnlineRandom(int nType) {
  GameSave& save = this->save();
  const RoomResultState& room = RoomResultState::Instance();
  Shown("bg/stepInfo", true);
  SetText("bg/stepInfo/text_steps", "本局步数 " + std::to_string(Host().MoveCount()));
  SetText("bg/stepInfo/text_time", "本局用时 " + room.m_strUseTime);
  Shown("bg/netInfo", true);
  SetText("bg/netInfo/text_score", "积分 " + std::to_string(save.m_nIntegral.Get()));
  // Only a loss turns the sign: a room value of 10 shows as -10 after a loss and +10 after any
  // other result.
  const int change = nType == kResultLoss ? -room.m_nIntegralChange : room.m_nIntegralChange;
  SetText("bg/netInfo/text_change", Signed(change));
  Shown("bg/btn_goOn", true);
  // Tells listeners elsewhere that the player's points may have changed.
  events().Publish(LevelChanged{});
}

// Shows either the series total, when the room says the series is over, or the panel between
// rounds with its countdown. Both ways end by preparing the board for the next game.
void OverPage::InitFriendRoom() {
  GameData& data = GameData::Instance();
  RoomResultState& room = RoomResultState::Instance();
  // Counted before the texts are built, so the game just finished is included: after the first
  // game the lines get 1.
  room.m_nPlayedRound += 1;
  const std::string score = SeriesScore(data.netMyWinCount, data.netRivalWinCount);
  if (room.bIsTotalOver) {
    Shown("bg/btn_close", true);
    Shown("bg/btn_home", false);
    Shown("bg/friendTotal", true);
    Shown("bg/friendTotal/btn_back", true);
    // Only the room's owner can ask for another series.
    Shown("bg/friendTotal/btn_onceMore", room.nHomeOwnerUid == room.myUID);
    SetText("bg/friendTotal/text_score", score);
    SetText("bg/friendTotal/text_series", SeriesLine(room.m_nRoundTotal, room.m_nPlayedRound,
                                                     data.netMyWinCount, data.netRivalWinCount));
    // Cleared only after the series line has used it, so a new series counts from 0.
    room.m_nPlayedRound = 0;
  } else {
    // Between rounds the panel is left only by the next round.
    Shown("bg/btn_close", false);
    Shown("bg/btn_home", false);
    Shown("bg/friendRound", true);
    Shown("bg/friendRound/btn_nextRound", true);
    Shown("bg/stepInfo", true);
    SetText("bg/stepInfo/text_steps", "本局步数 " + std::to_string(Host().MoveCount()));
    SetText("bg/stepInfo/text_time", "本局用时 " + room.m_strUseTime);
    SetText("bg/friendRound/text_score", score);
    m_nNetFriendTime = room.m_nNetFriendTime;
    SetText("bg/friendRound/text_countdown",
            CountdownLine(m_nNetFriendTime, room.m_nPlayedRound, room.m_nRoundTotal));
    // Ends an earlier countdown if the panel is filled again, otherwise two timers would take
    // seconds off the same number.
    delays_.Stop(countdown_);
    countdown_ = delays_.Interval(kCountdownMs, [this] { CountdownTick(); });
  }
  // Kept last because it restarts the match; the step count above has to be read from the finished
  // game.
  netOnceMoreInit();
}

// Draws first and subtracts after. From 5 the panel shows 5, the first tick shows 5 again, and the
// sixth shows 0 and stops the timer.
void OverPage::CountdownTick() {
  const RoomResultState& room = RoomResultState::Instance();
  SetText("bg/friendRound/text_countdown",
          CountdownLine(m_nNetFriendTime, room.m_nPlayedRound, room.m_nRoundTotal));
  if (m_nNetFriendTime <= 0) delays_.Stop(countdown_);
  --m_nNetFriendTime;
}

void OverPage::closeAll() {
  closePage();
  Host().GoHome();
}

// Against a random opponent the match screen is closed and a new match requested after a short
// delay. In the other modes the same screen is restarted.
void OverPage::netGoOn() {
  OverPageHost& host = Host();
  if (GameData::Instance().nGameMode == kModeOnlineRandom) {
    host.CloseMatchScreen();
    // The delayed call belongs to this page, so the page stays open until it has run and closes
    // itself there, whether the request succeeded or not.
    delays_.Timeout(kNextMatchDelayMs, [this] {
      if (ui().online().RequestRandomMatch()) {
        ui().GetUI("GamePage", 0, MatchSetup::OnlineRandom());
      } else {
        ui().showMessage("大厅连接中断，请稍后重试", 0, nullptr, nullptr, 0, true);
      }
      closePage();
    });
    return;
  }
  // The next game, with the colours swapped.
  host.SetPlayerFirst(!host.PlayerFirst());
  host.Restart();
  closePage();
}

void OverPage::netFriendNextRound() { Shown("bg/friendRound/btn_nextRound", false); }

void OverPage::netFriendOnceMore() {
  RoomResultState::Instance().send("ONE_MORE_ROUND_C2S", 0);
  netOnceMoreInit();
}

void OverPage::localFriendOnceMore() {
  OverPageHost& host = Host();
  // State and turn are set before Restart, so the new game begins with the colour choice already
  // made and the local player to move.
  GameData::Instance().m_nGameState = kStateColourChosen;
  host.SetMyTurn(true);
  host.Restart();
  closePage();
}

void OverPage::chooseStage() {
  closePage();
  Host().GoHome();
}

void OverPage::replayNowStage() {
  OverPageHost& host = Host();
  GameData::Instance().m_nGameState = kStateColourChosen;
  host.SetMyTurn(true);
  host.Restart();
  closePage();
}

void OverPage::toNextStage() {
  Host().PlayNextStage();
  closePage();
}

// Asks the player to accept another series. Agreeing sends 1 and leaves the page open; refusing
// sends 2, closes the page and goes home.
void OverPage::showNextRoundInvite(float autoRefuseTime) {
  auto agree = [] { RoomResultState::Instance().send("AGREE_ONE_MORE_ROUND_C2S", 1); };
  // The dialog can outlast this page, so the refusal keeps its own copies of the host pointer and
  // its alive token instead of using the page, and closes the page only while it is still open.
  OverPageHost* host = host_;
  std::weak_ptr<bool> hostAlive = host_alive_;
  auto close = WhileOpen([this] { closePage(); });
  auto refuse = [close, host, hostAlive] {
    RoomResultState::Instance().send("AGREE_ONE_MORE_ROUND_C2S", 2);
    close();
    if (host && !hostAlive.expired()) host->GoHome();
  };
  ui().showMessage(kInviteText, 0, agree, refuse, autoRefuseTime, true);
}

// Readies the board for the next online game with the turn withheld from the player. It can run
// twice on one page: when the panel is filled and again when the owner asks for another series.
void OverPage::netOnceMoreInit() {
  OverPageHost& host = Host();
  GameData::Instance().m_nGameState = kStateColourChosen;
  host.SetMyTurn(false);
  host.Restart();
}

// Stops the countdown so that no tick writes to a closing page, and gives up Instance at once
// instead of waiting for the destructor, so nobody finds this page through it meanwhile.
void OverPage::closePage() {
  delays_.Stop(countdown_);
  if (Instance == this) Instance = nullptr;
  Page::Close();
}

}  // namespace gomoku
