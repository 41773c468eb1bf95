/*
 * Draws a match and passes the player's input to it. Start builds the AI where the mode may need
 * one, then the session, which receives this page as its view: taps and buttons go into the
 * session, and the session calls back to place stones, marks, rings and texts. Placed stones are
 * kept in playing order, and several methods take the last as the newest. Challenge answers are
 * checked, paid for and shown here, using the counts and stage held in the shared save. The
 * session must exist before the buttons are bound, and must go before the AI it points to.
 */
#include "match/game_page.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "bridges/call_android.h"
#include "match/challenge_page.h"
#include "match/challenge_stage.h"
#include "shell/audio_manager.h"
#include "shell/ui_manager.h"

namespace gomoku {

namespace {

constexpr float kStoneSize = 46;
constexpr float kMarkSize = 40;
constexpr float kFlagSize = 12;
constexpr Color kNumberRed{230, 40, 30, 255};
constexpr Color kOnBlack{255, 255, 255, 255};
constexpr Color kOnWhite{0, 0, 0, 255};

// Keeps the text to three characters for large counts: 99 stays "99", 100 becomes "99+".
std::string Counter(int n) { return n >= 100 ? "99+" : std::to_string(n); }

// The buttons that open a menu, of which LayOutForMode shows one. Wiring and counters go through
// the whole list, so neither depends on the mode.
const char* kMenus[] = {"bg/btn_normal_more", "bg/btn_challenge_more", "bg/playVsNet/btn_net_more",
                        "bg/playVsNet/btn_net_level_more"};

}  // namespace

GamePage* GamePage::Instance = nullptr;

void GamePage::Register() {
  UIManager::RegisterPage(
      kName, [](Node& page, const PageContext& context) { page.AddBehaviour<GamePage>(context); });
}

GamePage::GamePage(const PageContext& context)
    : Page(context),
      engine_(GameInfo::Instance()),
      data_(GameData::Instance()),
      save_(ui().save()) {
  Instance = this;
  // Opened by name alone, the page plays what the match's state holds.
  if (const auto* setup = context.Args<MatchSetup>()) data_.Apply(*setup);
}

GamePage::~GamePage() {
  // A newer page may already have put itself in Instance, as the constructor does so
  // unconditionally; clearing it without this check would drop the newer page.
  if (Instance == this) Instance = nullptr;
  StopBlink();
  // The session stops its own delayed calls; the AI joins its worker.
  session_.reset();
  // The session was built with a raw pointer to this AI, so the AI is released after it.
  ai_.reset();
  // The engine outlives the page; the save it was pointed at may not.
  engine_.SetExitFlag(nullptr);
}

bool GamePage::IsOnline() const {
  return data_.nGameMode == kModeOnlineRandom || data_.nGameMode == kModeFriendRoom;
}

void GamePage::Start() {
  // Cleared before the engine and the AI get its address, so a true left from an earlier match is
  // not taken as a stop for this one.
  save_.g_bIsPlayerExit = false;
  engine_.SetExitFlag(&save_.g_bIsPlayerExit);
  board_ = Find("bg/chessBoardBg");
  frame_ = Find("bg/chessBoardBg/ChessShowFrame");
  flag_ = Find("bg/chessBoardBg/ChessShowFrame/spr_lastChessFlag");
  sure_black_ = FindButton("bg/chessBoardBg/ChessShowFrame/btn_blackSureChess");
  sure_white_ = FindButton("bg/chessBoardBg/ChessShowFrame/btn_whiteSureChess");
  // Without the board or frame nothing can be drawn, and session_ stays null. Methods that may run
  // on such a page therefore test session_ first.
  if (!board_ || !frame_) return;
  board_->image = "board_" + std::to_string(save_.UsedBoardStyle());
  board_->onTouchDown = [this](Vec2 at) { clickStart(at); };
  board_->onTouchUp = [this](Vec2 at) { clickEnd(at); };

  // The AI plays against the player, in challenges, and in a random match
  // that found no opponent in time.
  if (data_.nGameMode == kModeAI || data_.nGameMode == kModeChallenge ||
      data_.nGameMode == kModeOnlineRandom) {
    // The settings function dereferences session_, which is still null at this point. That works
    // because EngineMatchAi calls it on a request and not in its constructor, so no move may be
    // requested before the session is assigned. The clock value is just a seed, so cutting it to
    // 32 bits does no harm.
    ai_ = std::make_unique<EngineMatchAi>(
        engine_, [this] { return QuickAiSettingsOf(*session_, data_, save_); },
        static_cast<uint32_t>(services().clock->UnixMillis()), &save_.g_bIsPlayerExit);
  }
  session_ = std::make_unique<MatchSession>(engine_, data_, save_, *this, ai_.get());
  // The button callbacks use session_ without a null check, so they are connected only now that it
  // exists.
  BindButtons();
  LayOutForMode();
  ShowPanels();

  if (data_.nGameMode == kModeChallenge)
    session_->SetChallengePosition(ChallengePage::InitialMoves(save_));
  session_->initForGameType();
  if (!IsOnline()) session_->initForGameStart(true);
  RefreshCounters();
  move_numbers_ = events().Subscribe<MoveNumbersChanged>(
      [this](const MoveNumbersChanged&) { changeShowNums(); });
}

// Gives up Instance and the blink timer at once instead of leaving them to the destructor, which
// repeats both steps for a page destroyed without Close.
void GamePage::Close() {
  if (Instance == this) Instance = nullptr;
  StopBlink();
  Page::Close();
}

void GamePage::BindButtons() {
  if (sure_black_) sure_black_->onClick = [this] { session_->sureChessInCallBack(); };
  if (sure_white_) sure_white_->onClick = [this] { session_->sureChessInCallBack(); };
  OnClick("bg/selectColorFrame/btn_select_black", [this] { session_->selectBlackCallBack(); });
  OnClick("bg/selectColorFrame/btn_select_white", [this] { session_->selectWhiteCallBack(); });
  OnClick("bg/selectForbidFrame/btn_forbidOpen", [this] { session_->ForbidOnCallBack(); });
  OnClick("bg/selectForbidFrame/btn_forbidClose", [this] { session_->ForbidOffCallBack(); });
  for (const char* more : kMenus) {
    Node* menu = node().Find(std::string(more) + "/spr_package_bg");
    if (!menu) continue;
    OnClick(more, [this, more] { ToggleMenu(more); });
    const std::string at = std::string(more) + "/spr_package_bg/";
    // Each item closes the menu, then acts.
    auto item = [this, at, menu](const char* name, std::function<void()> act) {
      // A missing item gives null here and is skipped, so each menu can hold its own subset of the
      // items.
      if (Button* b = dynamic_cast<Button*>(node().Find(at + name))) {
        // The click handler outlives this pass of the loop, so it keeps its own copies of menu and
        // act. The menu is hidden first because act may leave the page.
        b->onClick = [menu, act] {
          menu->visible = false;
          act();
        };
      }
    };
    item("btn_leave", [this] { session_->goHomeCallBack(); });
    item("btn_move_back", [this] { session_->moveBackCallBack(); });
    item("btn_restart", [this] { session_->restartCallBack(); });
    item("btn_setting", [this] { ui().GetUI("SettingPage"); });
    item("btn_get_answer", [this] { getAnswerCallBack(); });
  }
}

void GamePage::ToggleMenu(const char* more) {
  if (Node* menu = node().Find(std::string(more) + "/spr_package_bg"))
    menu->visible = !menu->visible;
}

// Sets what depends on the mode: title, menu button and network group. PlayNextStage runs it again
// so that the title follows the stage number. The clamps keep a stored level inside the five
// names; a level of 7 would show the last one.
void GamePage::LayOutForMode() {
  std::string title;
  const char* menu = "bg/btn_normal_more";
  switch (data_.nGameMode) {
    case kModeAI: title = GameData::str_gameLevel[std::clamp(data_.m_nAILevel, 0, 4)]; break;
    case kModeTwoPlayers: title = "双人对弈"; break;
    case kModeChallenge:
      title = GameData::str_challengeLevel[std::clamp(save_.m_nChallengeLevel, 0, 4)] + " 第" +
              std::to_string(save_.m_nChallengeStage) + "关";
      menu = "bg/btn_challenge_more";
      break;
    case kModeOnlineRandom:
      title = "联网对战";
      menu = "bg/playVsNet/btn_net_level_more";
      break;
    case kModeFriendRoom:
      title = "好友对战";
      menu = "bg/playVsNet/btn_net_more";
      break;
  }
  SetText("bg/titleBg/text_title", title);
  for (const char* m : kMenus)
    if (Node* n = node().Find(m)) n->visible = std::string(m) == menu;
  // Two of the menu buttons are children of this node, so it has to be visible whenever one of
  // them is the chosen menu.
  if (Node* net = node().Find("bg/playVsNet")) net->visible = IsOnline();
}

void GamePage::ShowPanels() {
  const std::string nick = save_.strMyNick;
  const bool online = IsOnline();
  // Online play ranks by score and the other modes by experience, each with its own table of
  // names. Two players at one device have no rank, so the text is blanked below.
  const std::string my_level =
      online ? GameData::netLevelName[GameData::NetRankIndex(save_.m_nIntegral)]
             : GameData::singleLevelName[GameData::ExperienceRankIndex(save_.m_nExperience)];
  // No head chosen yet is picture 0, as on the home page.
  const int head = save_.FirstHeadIndex();
  if (Node* n = node().Find("bg/myInfo/bg_head/spr_head"))
    n->image = "head_" + std::to_string(head == GameSave::kNoHead ? 0 : head);
  std::string my_name = nick.empty() ? "游客" : nick;
  std::string rival_name, rival_level;
  std::string rival_head = "head_3";
  switch (data_.nGameMode) {
    case kModeAI:
    case kModeChallenge:
      rival_name = "电脑";
      rival_level = GameData::str_gameLevel[std::clamp(data_.m_nAILevel, 0, 4)];
      rival_head = "mode_ai";
      break;
    case kModeTwoPlayers:
      my_name = "黑方";
      rival_name = "白方";
      break;
    default: rival_name = "对手"; break;
  }
  SetText("bg/myInfo/text_name", my_name);
  SetText("bg/myInfo/text_level", data_.nGameMode == kModeTwoPlayers ? "" : my_level);
  SetText("bg/rivalInfo/text_name", rival_name);
  SetText("bg/rivalInfo/text_level", rival_level);
  if (Node* n = node().Find("bg/rivalInfo/bg_head/spr_head")) n->image = rival_head;
  if (rival_head == "mode_ai") {
    // The computer's face sits on a plain disc, not on a player's picture.
    if (Node* n = node().Find("bg/rivalInfo/bg_head")) {
      n->image.clear();
      n->fill = true;
      n->radius = 60;
      n->color = {78, 154, 107, 255};
    }
  }
  // The colours are fixed here: Black on the player's own panel, White on the rival's.
  // ShowSideToMove relies on the same arrangement when it lights a ring.
  if (data_.nGameMode == kModeTwoPlayers) {
    if (Node* n = node().Find("bg/myInfo/spr_colour")) n->image = "stone_black";
    if (Node* n = node().Find("bg/rivalInfo/spr_colour")) n->image = "stone_white";
  }
}

void GamePage::Update(float dt) {
  // The ring of the side to move breathes.
  pulse_ += dt;
  // The scale swings between 0.94 and 1.06. The factor 4 makes one full breath last 2π / 4, about
  // 1.57, in the units of dt.
  const float s = 1.0f + 0.06f * std::sin(pulse_ * 4.0f);
  for (const char* ring : {"bg/myInfo/spr_turnRing", "bg/rivalInfo/spr_turnRing"})
    if (Node* n = node().Find(ring)) n->scale = s;
  // Read again on each update, so credits spent or granted elsewhere appear without an event.
  RefreshCounters();
}

void GamePage::RefreshCounters() {
  const std::string undo = Counter(save_.myMoveBack);
  const std::string answers = Counter(save_.myGetAnswer);
  for (const char* more : kMenus) {
    const std::string at = std::string(more) + "/spr_package_bg/";
    if (auto* l = dynamic_cast<Label*>(node().Find(at + "btn_move_back/text_moveBackCount")))
      l->text = undo;
    if (auto* l = dynamic_cast<Label*>(node().Find(at + "btn_get_answer/text_answerCount")))
      l->text = answers;
  }
}

// ---------------------------------------------------------------------------
// Geometry and touch

GamePage::Point GamePage::PointAt(Vec2 canvas) const {
  // The canvas position is turned into an offset from the board's centre in unscaled board units,
  // the reverse of CanvasOf.
  const Rect r = board_->WorldRect();
  // A scale of zero would make the divisions below meaningless, so 1 stands in for it.
  const float s = board_->WorldScale() > 0 ? board_->WorldScale() : 1.0f;
  const float lx = (canvas.x - (r.x + r.w / 2)) / s;
  const float ly = ((r.y + r.h / 2) - canvas.y) / s;  // y grows upwards
  auto axis = [](float v) {
    // The shift puts the first grid line at 0, the clamp pulls a tap beyond the grid to its edge
    // line, and the division counts in steps. A tap 1.4 steps from the first line rounds to 1, one
    // at 1.6 steps to 2.
    const float u = std::clamp(v + kGridHalf, 0.0f, 2 * kGridHalf);
    return static_cast<int>(std::lround(u / kPointStep));
  };
  return {axis(lx), axis(ly)};
}

Vec2 GamePage::CanvasOf(int x, int y) const {
  const Rect r = board_->WorldRect();
  const float s = board_->WorldScale();
  return {r.x + r.w / 2 + s * (kPointStep * x - kGridHalf),
          r.y + r.h / 2 - s * (kPointStep * y - kGridHalf)};
}

// Centres a node on a packed point in the board's own unscaled units, unlike CanvasOf. The low
// four bits are x and the rest is y: p = 37 is x = 5, y = 2. Rect y grows downwards while board y
// grows upwards, hence the subtraction for cy. Half the width serves both axes, so the board must
// be square.
void GamePage::PlaceOnBoard(Node& n, int p, float size) const {
  const float half = board_->rect.w / 2;
  const float cx = half + kPointStep * (p & 15) - kGridHalf;
  const float cy = half - (kPointStep * (p >> 4) - kGridHalf);
  n.rect = {cx - size / 2, cy - size / 2, size, size};
}

// A press is accepted or refused here, and clickEnd acts only on an accepted one. A press inside
// the gap leaves last_tap_ unchanged, so quick tapping does not keep pushing the next accepted
// press further away.
void GamePage::clickStart(Vec2) {
  armed_ = false;
  if (!session_ || !session_->AcceptsTap()) return;
  const double now = services().clock->Seconds();
  const double gap = (IsOnline() ? kOnlineTapGapMs : kTapGapMs) / 1000.0;
  if (now - last_tap_ < gap) return;
  last_tap_ = now;
  armed_ = true;
}

void GamePage::clickEnd(Vec2 at) {
  if (!armed_) return;
  // Cleared before acting, so one press gives at most one tap. The point comes from where the
  // finger is lifted, which lets the player slide to correct the aim.
  armed_ = false;
  const Point p = PointAt(at);
  session_->OnBoardTap(p.x, p.y);
}

// ---------------------------------------------------------------------------
// Stones

Node* GamePage::MakeStone(int colour, int number) {
  // The prefab's name also serves as the stone's colour later: StonePlaced and RecolourStepNumbers
  // compare it, so a renamed prefab has to be changed there too.
  Node* stone = ui().LoadPrefebs(colour == Black ? "BlackChessPieces" : "WhiteChessPieces", frame_);
  if (!stone) return nullptr;
  if (auto* label = stone->FindAs<Label>("text_step")) label->text = std::to_string(number);
  return stone;
}

// Stones do not carry their point, so it is worked out from the node's centre by reversing
// PlaceOnBoard; rounding absorbs small float errors. Gives null when no placed stone is there. The
// pending stone is not in the list and is not found.
Node* GamePage::StoneAt(int p) const {
  const int x = p & 15, y = p >> 4;
  for (Node* s : allChessPieces) {
    const Vec2 c{s->rect.x + s->rect.w / 2, s->rect.y + s->rect.h / 2};
    const float half = board_->rect.w / 2;
    const int sx = static_cast<int>(std::lround((c.x - half + kGridHalf) / kPointStep));
    const int sy = static_cast<int>(std::lround((half - c.y + kGridHalf) / kPointStep));
    if (sx == x && sy == y) return s;
  }
  return nullptr;
}

void GamePage::ShowPendingStone(int p, int colour, int number) {
  // An existing pending stone is moved, not rebuilt, so colour and number count just on creation.
  // StonePlaced corrects both when the move is made.
  if (!nowStepChessPieces) nowStepChessPieces = MakeStone(colour, number);
  if (!nowStepChessPieces) return;
  nowStepChessPieces->visible = false;  // shown once placed
  PlaceOnBoard(*nowStepChessPieces, p, kStoneSize);
}

void GamePage::HidePendingStone() {
  if (nowStepChessPieces) nowStepChessPieces->Destroy();
  nowStepChessPieces = nullptr;
}

void GamePage::ShowConfirmButton(int p, int colour) {
  Button* shown = colour == Black ? sure_black_ : sure_white_;
  Button* other = colour == Black ? sure_white_ : sure_black_;
  if (other) other->visible = false;
  if (!shown) return;
  PlaceOnBoard(*shown, p, kStoneSize);
  shown->visible = true;
  // Moved to the end of its siblings so that stones added earlier do not cover it.
  shown->SetAsLastSibling();
}

void GamePage::HideConfirmButtons() {
  if (sure_black_) sure_black_->visible = false;
  if (sure_white_) sure_white_->visible = false;
}

void GamePage::StonePlaced(int p, int colour, int number) {
  Node* stone = nowStepChessPieces;
  // The pending stone is about to become a placed one. Dropping the pointer first keeps a later
  // HidePendingStone from destroying a stone that is on the board.
  nowStepChessPieces = nullptr;
  // The reused stone may have been made for the other side; then it is replaced by one of the
  // right colour.
  if (stone && stone->name() != (colour == Black ? "BlackChessPieces" : "WhiteChessPieces")) {
    stone->Destroy();
    stone = nullptr;
  }
  if (!stone) stone = MakeStone(colour, number);
  if (!stone) return;
  if (auto* label = stone->FindAs<Label>("text_step")) label->text = std::to_string(number);
  PlaceOnBoard(*stone, p, kStoneSize);
  stone->visible = true;
  // Adding at the end keeps the list in playing order, which the red number and BlinkFive depend
  // on.
  allChessPieces.push_back(stone);
  if (flag_) flag_->SetAsLastSibling();
}

void GamePage::StoneRemoved(int p) {
  Node* stone = StoneAt(p);
  if (!stone) return;
  stone->Destroy();
  // The order of the remaining stones is kept, so after an undo the last entry is again the newest
  // move.
  std::erase(allChessPieces, stone);
}

void GamePage::ClearStones() {
  // The blink timer holds pointers to these stones, so it is stopped before they are destroyed.
  StopBlink();
  for (Node* s : allChessPieces) s->Destroy();
  allChessPieces.clear();
  HidePendingStone();
}

void GamePage::ShowLastMoveFlag(int p, int tint) {
  if (!flag_) return;
  if (tint < 0) {
    flag_->visible = false;
    return;
  }
  PlaceOnBoard(*flag_, p, kFlagSize);
  // At the stone's upper right, clear of its number.
  flag_->rect.x += kStoneSize * 0.34f;
  // Rect y grows downwards, so subtracting moves the flag up. Each shift is 46 * 0.34 = 15.64
  // board units.
  flag_->rect.y -= kStoneSize * 0.34f;
  flag_->color = tint == Black ? Color{20, 20, 20, 255} : Color{255, 255, 255, 255};
  // With step numbers on for all stones the red number already marks the newest move, so the flag
  // stays hidden.
  flag_->visible = save_.ISShowStep != 1;
  flag_->SetAsLastSibling();
}

void GamePage::HideLastMoveFlag() {
  if (flag_) flag_->visible = false;
}

void GamePage::RecolourStepNumbers() {
  // The newest number is red; every other keeps its stone's own contrast
  // colour (which is what the previous one's complement of its old colour is).
  const bool all = save_.ISShowStep == 1;
  for (size_t i = 0; i < allChessPieces.size(); ++i) {
    Node* s = allChessPieces[i];
    auto* label = s->FindAs<Label>("text_step");
    if (!label) continue;
    // With three stones, index 2 is the newest. Comparing i + 1 with the size avoids subtracting
    // from an unsigned count.
    const bool newest = i + 1 == allChessPieces.size();
    label->textColor =
        newest ? kNumberRed : (s->name() == "BlackChessPieces" ? kOnBlack : kOnWhite);
    label->visible = all || newest;
  }
}

void GamePage::changeShowNums() {
  RecolourStepNumbers();
  // On an empty board the flag is left alone; switching it on would show it at the point of an
  // earlier move.
  if (flag_ && !allChessPieces.empty()) flag_->visible = save_.ISShowStep != 1;
}

// Replaces the whole set of marks, so an empty list simply clears them.
void GamePage::ShowForbiddenMarks(const std::vector<int>& points) {
  for (Node* m : forbid_markers_) m->Destroy();
  forbid_markers_.clear();
  for (int p : points) {
    Node* mark = ui().LoadPrefebs("spr_forbidPoint", frame_);
    if (!mark) break;
    mark->SetName(std::to_string(p));
    PlaceOnBoard(*mark, p, kMarkSize);
    forbid_markers_.push_back(mark);
  }
  if (flag_) flag_->SetAsLastSibling();
}

// Checks run from free to costly: no second use in one attempt, only on the player's turn, then a
// readable answer, then a credit. The credit is taken last, once nothing above can still refuse.
void GamePage::getAnswerCallBack() {
  if (m_bIsUseAnswer || !session_ || !session_->m_bIsMyTurn) return;
  // An answer that cannot be read costs nothing and says why.
  std::string why;
  if (StageAnswer(&why).empty()) {
    ShowMessage(kTextAnswerMissing + why);
    return;
  }
  if (save_.myGetAnswer <= 0) {
    // A watched video grants one credit (the host's answer), then asks again.
    AskConfirm(kTextAnswerVideo, WhileOpen([this] {
                 // After the video the whole method runs again, so turn, answer and credit are
                 // tested afresh and not assumed from before.
                 CallAndroid::showVideoForAndroid(WhileOpen([this] { getAnswerCallBack(); }), 1);
               }));
    return;
  }
  save_.myGetAnswer -= 1;
  session_->restartGame();  // which ends any earlier attempt's use of the answer
  // Set after the restart because ClearAnswerMarks resets this flag; set earlier, it would be lost
  // and the same attempt could pay twice.
  m_bIsUseAnswer = true;
  delays_.Timeout(kAnswerDelayMs, [this] { showAnswerStep(); });
}

// Gives the current stage's answer as packed points in playing order, or an empty list. When there
// is none, the reason goes to why, which may be null. Stages count from 1 in the save and from 0
// in the lists, hence the minus 1.
std::vector<int> GamePage::StageAnswer(std::string* why) {
  // The stored answer of a stage is its points as x, y pairs.
  const int level = save_.m_nChallengeLevel, stage = save_.m_nChallengeStage - 1;
  // A function and not a saved pointer, because the code below may resize or replace the lists;
  // calling it again finds the new data. It also covers a level or stage outside what has been
  // loaded.
  auto stored = [&]() -> const std::vector<int>* {
    if (level < 0 || level >= static_cast<int>(save_.challengeAnswer.size()) || stage < 0 ||
        stage >= static_cast<int>(save_.challengeAnswer[level].size()))
      return nullptr;
    return &save_.challengeAnswer[level][stage];
  };
  if (!stored() || stored()->empty()) {
    // Not read yet, or read with a fault: read the level's file again, to
    // play its answer or to name the fault.
    std::vector<std::string> problems;
    const TemplateLibrary* templates = services().templates;
    auto answers = challenge::ReadAnswers(templates ? templates->DataDir() : "", level, &problems);
    if (stage >= 0 && stage < static_cast<int>(answers.size()) && !answers[stage].empty()) {
      if (save_.challengeAnswer.size() < challenge::kLevelCount)
        save_.challengeAnswer.resize(challenge::kLevelCount);
      // The whole level is kept, so its other readable stages need no further reading of the file.
      if (level >= 0 && level < challenge::kLevelCount) save_.challengeAnswer[level] = answers;
    } else if (why) {
      // The colon is part of the tag so that "stage 1: " does not match a message about "stage 12:
      // ".
      const std::string tag = "stage " + std::to_string(stage + 1) + ": ";
      *why = challenge::AnswerFile("", level).generic_string() + ": " + tag + "no answer";
      // Prefers the reader's own message to the general "no answer": either one about this stage,
      // or one naming no stage, which concerns the whole file, such as a missing one.
      for (const std::string& p : problems)
        if (p.find(tag) != std::string::npos || p.find("stage ") == std::string::npos) *why = p;
      std::clog << "challenge answer: " << *why << "\n";
    }
  }
  std::vector<int> points;
  // Each pair becomes x + 16 y: the list 7, 7, 8, 6 gives 119 and 104. The bound i + 1 leaves out
  // a last number without a partner.
  if (const std::vector<int>* xy = stored())
    for (size_t i = 0; i + 1 < xy->size(); i += 2)
      points.push_back(MAKEPOS((*xy)[i], (*xy)[i + 1]));
  return points;
}

void GamePage::showAnswerStep() {
  const std::vector<int> points = StageAnswer(nullptr);
  // Records whether there was an answer to show; an empty one still removes the old marks through
  // the call below.
  data_.m_bIsShowPromptAnswer = !points.empty();
  showAnswerStep(points);
}

void GamePage::showAnswerStep(const std::vector<int>& points) {
  RemoveAnswerMarks();
  int n = 0;
  for (int p : points) {
    Node* mark = ui().LoadPrefebs("answerText", frame_);
    if (!mark) break;
    // The name holds the packed point, which is how ClearAnswerMark finds the marks of a played
    // point.
    mark->SetName(std::to_string(p));
    if (auto* label = mark->FindAs<Label>("Text")) label->text = std::to_string(++n);
    PlaceOnBoard(*mark, p, kMarkSize);
    allAnswerText.push_back(mark);
  }
}

void GamePage::ClearAnswerMark(int p) {
  const std::string name = std::to_string(p);
  // Decided before the marks are removed, since afterwards the list could no longer tell. A point
  // listed twice has two marks, and both go.
  const bool marked = std::any_of(allAnswerText.begin(), allAnswerText.end(),
                                  [&](Node* m) { return m->name() == name; });
  // Playing on a marked point ends this attempt's use of the answer.
  if (marked) m_bIsUseAnswer = false;
  for (Node* m : allAnswerText)
    if (m->name() == name) m->Destroy();
  std::erase_if(allAnswerText, [&](Node* m) { return m->name() == name; });
}

void GamePage::ClearAnswerMarks() {
  // The marks go with the attempt that used them (a restart, a new stage).
  RemoveAnswerMarks();
  m_bIsUseAnswer = false;
}

// Leaves m_bIsUseAnswer as it is. showAnswerStep calls this right after getAnswerCallBack has set
// the flag; using ClearAnswerMarks there would end the use just paid for.
void GamePage::RemoveAnswerMarks() {
  for (Node* m : allAnswerText) m->Destroy();
  allAnswerText.clear();
}

void GamePage::BlinkFive(const std::vector<int>& points) {
  StopBlink();
  for (int p : points)
    if (Node* s = StoneAt(p)) blinkChess.push_back(s);
  // The newest stone blinks too, even when the given points do not include it or are empty; the
  // search avoids listing it twice, since two toggles in one tick would cancel out.
  if (!allChessPieces.empty() &&
      std::find(blinkChess.begin(), blinkChess.end(), allChessPieces.back()) == blinkChess.end())
    blinkChess.push_back(allChessPieces.back());
  blink_toggles_ = 0;
  blink_ = delays_.Interval(kBlinkMs, [this] {
    ++blink_toggles_;
    for (Node* s : blinkChess) s->visible = !s->visible;
    // Checked after the loop because StopBlink empties the list being walked. It also makes the
    // stones visible, so an odd number of toggles cannot leave them hidden.
    if (blink_toggles_ >= kBlinkToggles) StopBlink();
  });
}

void GamePage::StopBlink() {
  if (blink_) delays_.Stop(blink_);
  blink_ = nullptr;
  // StoneRemoved does not touch this list, so an entry may already be destroyed; just the others
  // are shown again.
  for (Node* s : blinkChess)
    if (!s->IsDestroyed()) s->visible = true;
  blinkChess.clear();
  blink_toggles_ = 0;
}

void GamePage::PlayPlaceSound() {
  if (AudioManager* audio = services().audio) audio->playSound(AudioManager::kPutChess);
}

// ---------------------------------------------------------------------------
// Choosers, badges, texts

void GamePage::ShowColourChooser(bool shown) {
  if (Node* n = node().Find("bg/selectColorFrame")) n->visible = shown;
}

void GamePage::ShowForbidChooser(bool shown) {
  if (Node* n = node().Find("bg/selectForbidFrame")) n->visible = shown;
}

void GamePage::SetColourChoosersEnabled(bool enabled) {
  for (const char* b :
       {"bg/selectColorFrame/btn_select_black", "bg/selectColorFrame/btn_select_white"})
    if (Node* n = node().Find(b)) n->enabled = enabled;
}

void GamePage::SetForbidChoosersEnabled(bool enabled) {
  for (const char* b :
       {"bg/selectForbidFrame/btn_forbidOpen", "bg/selectForbidFrame/btn_forbidClose"})
    if (Node* n = node().Find(b)) n->enabled = enabled;
}

void GamePage::ShowForbidChoice(bool ruleOn) {
  if (Node* n = node().Find("bg/selectForbidFrame/spr_forbidOn")) n->visible = ruleOn;
  if (Node* n = node().Find("bg/selectForbidFrame/spr_forbidOff")) n->visible = !ruleOn;
}

void GamePage::ShowColourBadges(bool playerIsBlack) {
  if (Node* n = node().Find("bg/myInfo/spr_colour"))
    n->image = playerIsBlack ? "stone_black" : "stone_white";
  if (Node* n = node().Find("bg/rivalInfo/spr_colour"))
    n->image = playerIsBlack ? "stone_white" : "stone_black";
}

void GamePage::ShowTurn(bool myTurn) {
  if (Node* n = node().Find("bg/myInfo/spr_turnRing")) n->visible = myTurn;
  if (Node* n = node().Find("bg/rivalInfo/spr_turnRing")) n->visible = !myTurn;
}

void GamePage::ShowSideToMove(int side) {
  // Two players: Black's panel below, White's above.
  ShowTurn(side == Black);
}

void GamePage::ShowPlayTime(const std::string& text) { SetText("bg/text_time", text); }

void GamePage::ShowBanner(const std::string& text) {
  SetText("bg/banner/text_banner", text);
  if (Node* n = node().Find("bg/banner")) n->visible = true;
}

void GamePage::HideBanner() {
  if (Node* n = node().Find("bg/banner")) n->visible = false;
}

void GamePage::ShowGameCounter(const std::string& text) {
  SetText("bg/text_gameCounter", text);
  if (Node* n = node().Find("bg/text_gameCounter")) n->visible = true;
}

void GamePage::ShowMessage(const std::string& text) {
  ui().showMessage(text, 0, nullptr, nullptr, 0, true);
}

void GamePage::AskConfirm(const std::string& text, std::function<void()> onConfirm) {
  ui().showMessage(text, 0, std::move(onConfirm), nullptr, 0, true);
}

void GamePage::StartRewardedVideo(std::function<void()>) {
  // The host grants the undo credit when the video completes; the match's
  // own continuation would grant it a second time, so the screen's is the
  // undo itself, as the host's answer expects.
  CallAndroid::showVideoForAndroid(WhileOpen([this] { session_->moveBackCallBack(); }), 0);
}

void GamePage::OpenResults(int nIsWinner) {
  OverPage::Show(ui(), OverPageArgs{this, Liveness()}, nIsWinner);
}

// ---------------------------------------------------------------------------
// The results panel's side

int GamePage::MoveCount() const { return session_ ? session_->Record().num : 0; }

int GamePage::PlaySeconds() const { return session_ ? session_->m_nGameTime : 0; }

bool GamePage::PlayerFirst() const { return !session_ || session_->m_bIsFirst; }

bool GamePage::HasNextStage() const {
  // Stages count from 1: of 20 stages, 19 has a next and 20 has none. A level outside the range
  // has 0 stages and so no next.
  return save_.m_nChallengeStage < challenge::StageCount(save_.m_nChallengeLevel);
}

void GamePage::SetPlayerFirst(bool first) {
  if (session_) session_->m_bIsFirst = first;
}

void GamePage::SetMyTurn(bool myTurn) {
  if (session_) session_->m_bIsMyTurn = myTurn;
}

void GamePage::Restart() {
  if (session_) session_->restartGame();
}

void GamePage::GoHome() {
  if (session_) session_->goHomeCallBack();
}

// Reads the next stage before changing anything, so a faulty file shows its message and leaves the
// save and the match on the current stage. After that the save, the session's position, the title
// and the turn are all set before restartGame, which comes last so that it starts from the new
// stage.
void GamePage::PlayNextStage() {
  if (!session_ || !HasNextStage()) return;
  const int level = save_.m_nChallengeLevel, next = save_.m_nChallengeStage + 1;
  challenge::StageStones stones;
  std::string why;
  if (!challenge::ReadStage(services().templates->DataDir(), level, next, &stones, &why)) {
    ShowMessage(why);
    return;
  }
  // Black's list comes first, White's second.
  save_.challengeInitStep = {stones.black, stones.white};
  save_.m_nChallengeStage = next;
  session_->SetChallengePosition(challenge::InitialMoves(stones));
  LayOutForMode();
  m_bIsUseAnswer = false;
  data_.m_nGameState = kStateColourChosen;
  session_->m_bIsMyTurn = true;
  session_->restartGame();
}

void GamePage::RefreshStageList() {
  // Reports the stage the save holds at this moment. PlayNextStage advances it, so a pass has to
  // be published before moving on, or the next stage would be reported instead.
  events().Publish(StagePassed{save_.m_nChallengeLevel, save_.m_nChallengeStage});
}

void GamePage::CloseMatchScreen() { Close(); }

}  // namespace gomoku
