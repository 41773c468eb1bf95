/*
 * Lets the player choose a level, then a stage, and hands the chosen position to the match screen.
 * Start wires the buttons and shows the level list; showStageInLevel loads the level's answers,
 * builds its buttons on the first visit and fills them from the store. m_nSelectLevel decides what
 * going back does and which level a stage is read from. Pass and lock marks are recomputed from
 * the store rather than kept here, and the chosen position travels to the match through GameSave,
 * which must be filled before the match screen opens.
 */
#include "match/challenge_page.h"

#include <algorithm>
#include <iostream>

#include "match/game_data.h"
#include "persistence/store_keys.h"
#include "shell/ui_manager.h"

namespace gomoku {

namespace {

constexpr const char* kLevelList = "SelectLevel";
constexpr const char* kStageList = "Scroll_View";
constexpr const char* kPanels = "Scroll_View/Viewport/Panel";
constexpr const char* kAnswerCount = "answerBg/text_answer_count";
constexpr const char* kTitle = "title/Text";
constexpr const char* kPageTitle = "闯关挑战";
constexpr const char* kStageProblem = "关卡文件无法读取，请选择其他关卡：\n";
constexpr const char* kAnswerProblem = "答案文件有误，部分关卡无法查看答案：\n";
constexpr int kAiLevelChallenge = 4;
constexpr float kStageButtonWidth = 318;
constexpr float kStageButtonHeight = 132;
constexpr float kPanelMargin = 15;

// L and s both count from 0 here, while buttons, file names and playStage count stages from 1. The
// stage shown as 1 therefore has s = 0 in its keys.
std::string StageKey(int L, int s, std::string_view suffix) {
  return std::string(keys::kChallengeStagePrefix) + std::to_string(L) + "_" + std::to_string(s) +
         std::string(suffix);
}

std::string LevelPath(int L) { return std::string(kLevelList) + "/btn_level_" + std::to_string(L); }

std::string PanelPath(int L) { return std::string(kPanels) + "/Panel" + std::to_string(L); }

}  // namespace

// ---------------------------------------------------------------------------
// BtnStage

void BtnStage::Show(int stageIndex, bool passed, bool locked) {
  m_nStageIndex = stageIndex;
  m_bIsPassed = passed;
  m_bIsLocked = locked;
  Node& n = node();
  // A locked button is disabled as well as marked, since playStage itself does not check the lock.
  n.enabled = !locked;
  if (auto* text = n.FindAs<Label>("Text_stage")) {
    text->text = "第" + std::to_string(stageIndex) + "关";
  }
  if (Node* pass = n.Find("spr_pass")) pass->visible = passed;
  if (Node* lock = n.Find("spr_locked")) lock->visible = locked;
}

// ---------------------------------------------------------------------------
// ChallengePage

ChallengePage* ChallengePage::Instance = nullptr;

void ChallengePage::Register() {
  UIManager::RegisterPage(kName, [](Node& page, const PageContext& context) {
    page.AddBehaviour<ChallengePage>(context);
  });
}

ChallengePage::ChallengePage(const PageContext& context) : Page(context) { Instance = this; }

ChallengePage::~ChallengePage() {
  // Cleared only while it still points here, so that destroying an old page does not wipe the
  // pointer of a newer one.
  if (Instance == this) Instance = nullptr;
}

void ChallengePage::Start() {
  for (int L = 0; L < challenge::kLevelCount; ++L) {
    OnClick(LevelPath(L), [this, L] { showStageInLevel(L); });
    SetText(LevelPath(L) + "/text_title", GameData::str_challengeLevel[L]);
  }
  OnClick("btn_go_back", [this] { goBack(); });
  ShowLevelList();
  RefreshAnswerCount();
  // A pass changes both the marks and the unlocked stages, so the built buttons are recomputed at
  // once.
  stage_passed_ = events().Subscribe<StagePassed>([this](const StagePassed&) {
    refreshStageInfo();
    RefreshAnswerCount();
  });
}

void ChallengePage::Update(float) {
  GameSave& save = this->save();
  // GameSave carries this request as a flag, polled on each update. It is cleared before the
  // refresh, so one request causes one refresh.
  if (!save.m_bNeedRefreshStageInfo) return;
  save.m_bNeedRefreshStageInfo = false;
  refreshStageInfo();
  RefreshAnswerCount();
}

void ChallengePage::Close() {
  if (Instance == this) Instance = nullptr;
  Page::Close();
}

std::string ChallengePage::DataDir() const {
  const TemplateLibrary* templates = services().templates;
  return templates ? templates->DataDir() : std::string();
}

void ChallengePage::ShowLevelList() {
  // -1 marks the level list: goBack then closes the page, and getNowLevelStageCount returns 0.
  m_nSelectLevel = -1;
  if (Node* levels = Find(kLevelList)) levels->visible = true;
  if (Node* stages = Find(kStageList)) stages->visible = false;
  SetText(kTitle, kPageTitle);
  // Each level button shows how many of its stages are passed.
  KvStore& store = save().Store();
  for (int L = 0; L < challenge::kLevelCount; ++L) {
    int passed = 0;
    for (int s = 0; s < challenge::StageCount(L); ++s)
      passed += store.GetInt(StageKey(L, s, keys::kChallengePassSuffix), 0) == 1;
    if (Label* progress = node().FindAs<Label>(LevelPath(L) + "/text_progress"))
      progress->text = std::to_string(passed) + "/" + std::to_string(challenge::StageCount(L));
  }
}

void ChallengePage::showStageInLevel(int L) {
  if (L < 0 || L >= challenge::kLevelCount) return;
  std::clog << "select level " << L << "\n";
  m_nSelectLevel = L;
  save().m_nChallengeLevel = L;
  if (Node* levels = Find(kLevelList)) levels->visible = false;
  if (Node* stages = Find(kStageList)) stages->visible = true;
  SetText(kTitle, GameData::str_challengeLevel[L]);
  // The level panels share one scroll area, so the others are hidden.
  for (int other = 0; other < challenge::kLevelCount; ++other)
    if (Node* panel = node().Find(PanelPath(other))) panel->visible = other == L;
  LoadAnswers(L);
  // Buttons are built once per level and reused. This must come before the scroll height is set
  // below, because BuildStageButtons gives the panel its height.
  if (m_vecStageBtns[L].empty()) BuildStageButtons(L);
  refreshStageInfo();
  if (auto* scroll = node().FindAs<ScrollView>(kStageList)) {
    if (Node* panel = node().Find(PanelPath(L))) scroll->contentHeight = panel->rect.h;
    scroll->offset = 0;
  }
}

void ChallengePage::LoadAnswers(int L) {
  GameSave& save = this->save();
  if (save.challengeAnswer.size() < challenge::kLevelCount)
    save.challengeAnswer.resize(challenge::kLevelCount);
  // A non-empty list counts as loaded. A file that could not be read leaves the list empty, so it
  // is tried again, with its message, the next time the level is chosen. A file with only some bad
  // stages is kept, and its message is not repeated.
  if (!save.challengeAnswer[L].empty()) return;
  std::vector<std::string> problems;
  save.challengeAnswer[L] = challenge::ReadAnswers(DataDir(), L, &problems);
  if (problems.empty()) return;
  for (const std::string& p : problems)
    std::clog << "data folder " << DataDir() << ": " << p << "\n";
  // Only the first problem is shown to the player; the log above has them all.
  ui().showMessage(kAnswerProblem + problems.front(), 0, nullptr, nullptr, 0, true);
}

void ChallengePage::BuildStageButtons(int L) {
  Node* panel = Find(PanelPath(L));
  if (!panel) return;
  const int count = challenge::StageCount(L);
  panel->rect.w = kPanelWidth;
  // Two buttons share a row, hence half a row height per stage: 20 stages give 20 * 155 * 0.5 + 30
  // = 1580. An odd count would need rounding up to a full row.
  panel->rect.h = count * kStageRowHeight * 0.5f + 30;
  for (int s = 0; s < count; ++s) {
    Node* button = ui().LoadPrefebs(kStagePrefab, panel);
    if (!button) break;
    button->SetName(std::string(kStagePrefab) + "_" + std::to_string(s + 1));
    // The gap is what the margins and two buttons leave of the width: 676 - 30 - 636 = 10. For s =
    // 3 the button stands in the right column of the second row, at x = 15 + 328 = 343 and y = 15
    // + 155 = 170.
    const float gap = kPanelWidth - 2 * kPanelMargin - 2 * kStageButtonWidth;
    button->rect = {kPanelMargin + (s % 2) * (kStageButtonWidth + gap),
                    kPanelMargin + (s / 2) * kStageRowHeight, kStageButtonWidth,
                    kStageButtonHeight};
    BtnStage& stage = button->AddBehaviour<BtnStage>();
    stage.m_nStageIndex = s + 1;
    if (auto* b = dynamic_cast<Button*>(button))
      b->onClick = [this, &stage] { playStage(stage.m_nStageIndex); };
    // The position in this list is the 0-based stage number, which refreshStageInfo relies on.
    m_vecStageBtns[L].push_back(&stage);
  }
}

void ChallengePage::StageState(int L, int s, bool* passed, bool* locked) {
  KvStore& store = save().Store();
  // False for a negative stage, so asking about the one before the first is allowed.
  const auto pass = [&](int stage) {
    return stage >= 0 && store.GetInt(StageKey(L, stage, keys::kChallengePassSuffix), 0) == 1;
  };
  *passed = pass(s);
  if (s == 0) store.SetInt(StageKey(L, 0, keys::kChallengeLockedSuffix), 0);
  // A passed stage opens the next one for good.
  if (*passed && s + 1 < challenge::StageCount(L))
    store.SetInt(StageKey(L, s + 1, keys::kChallengeLockedSuffix), 0);
  // A missing key means locked. Even a stored lock gives way when this stage or the one before it
  // is passed, so the shown state does not depend on the key having been cleared.
  const bool stored = store.GetInt(StageKey(L, s, keys::kChallengeLockedSuffix), 1) == 1;
  *locked = stored && !*passed && s != 0 && !pass(s - 1);
}

void ChallengePage::refreshStageInfo() {
  for (int L = 0; L < challenge::kLevelCount; ++L) {
    const auto& buttons = m_vecStageBtns[L];
    for (size_t s = 0; s < buttons.size(); ++s) {
      bool passed = false, locked = true;
      // Stages are visited in ascending order, so a passed stage clears the next one's lock key
      // before that key is read.
      StageState(L, static_cast<int>(s), &passed, &locked);
      buttons[s]->Show(static_cast<int>(s) + 1, passed, locked);
    }
  }
}

int ChallengePage::getNowLevelStageCount() const { return challenge::StageCount(m_nSelectLevel); }

bool ChallengePage::readStageStep(int n, std::string* why) {
  challenge::StageStones stones;
  // The stones go into a local first, so a failed read leaves GameSave and the count as they were.
  if (!challenge::ReadStage(DataDir(), m_nSelectLevel, n, &stones, why)) return false;
  GameSave& save = this->save();
  // Every stone of the position: twice the Black stones, each two numbers.
  m_nEndGameInitCount = static_cast<int>(stones.black.size());
  // Black first, then White, the order InitialMoves expects. The count above must be taken before
  // this line moves the lists away.
  save.challengeInitStep = {std::move(stones.black), std::move(stones.white)};
  save.m_nChallengeStage = n;
  return true;
}

void ChallengePage::playStage(int n) {
  std::string why;
  // The position must be in GameSave before the match screen opens; on failure the page stays open
  // and no match starts.
  if (!readStageStep(n, &why)) {
    std::clog << "data folder " << DataDir() << ": " << why << "\n";
    ui().showMessage(kStageProblem + why, 0, nullptr, nullptr, 0, true);
    return;
  }
  GameSave& save = this->save();
  save.m_nChallengeLevel = m_nSelectLevel;
  ui().GetUI("GamePage", 0, MatchSetup::Challenge(kAiLevelChallenge, m_nSelectLevel, n));
}

void ChallengePage::goBack() {
  // From a stage list the first press returns to the levels; a second one closes the page.
  if (m_nSelectLevel >= 0) {
    ShowLevelList();
    return;
  }
  Close();
}

void ChallengePage::RefreshAnswerCount() {
  SetText(kAnswerCount, "答案次数 " + CountText(save().myGetAnswer.Get()));
}

std::string ChallengePage::CountText(int count) {
  // 99 gives "99", 100 gives "99+", and a negative count gives "0".
  return count >= 100 ? "99+" : std::to_string(std::max(0, count));
}

std::vector<int> ChallengePage::InitialMoves(const GameSave& save) {
  challenge::StageStones stones;
  // Without exactly two lists no position is loaded, and the result is an empty move list.
  if (save.challengeInitStep.size() == 2) {
    stones.black = save.challengeInitStep[0];
    stones.white = save.challengeInitStep[1];
  }
  return challenge::InitialMoves(stones);
}

}  // namespace gomoku
