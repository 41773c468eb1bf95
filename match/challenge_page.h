// ChallengePage: the challenge list ("ChallengeChoose"). The player picks one
// of five levels, then a stage; stages unlock one after the other and a
// passed stage is marked. Playing a stage reads its file, sets the challenge
// values of GameSave and GameData and opens the match screen ("GamePage").
//
//   Levels ........ "SelectLevel/btn_level_<L>" (titles from
//                   GameData::str_challengeLevel), showStageInLevel
//   Stages ........ one "btn_Stage" prefab (BtnStage) per stage in
//                   "Scroll_View/Viewport/Panel/Panel<L>", refreshStageInfo,
//                   getNowLevelStageCount
//   Playing ....... playStage, readStageStep; InitialMoves for the match screen
//   Back .......... "btn_go_back": stage list -> level list -> closed
//   Credits ....... "answerBg/text_answer_count" ("99+" from 100 on)
//
// Progress lives in the store: "qx_wzq_cj_<L>_<s>_pass" (1: passed) and
// "qx_wzq_cj_<L>_<s>_locked" (default 1), s from 0. The stage and answer files
// come from the data folder of the page templates (challenge_stage.h); a file
// that is missing or malformed says so in a message, and every other stage
// stays playable.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "match/challenge_stage.h"
#include "persistence/game_save.h"
#include "shell/page.h"

namespace gomoku {

// One stage button of the list (the "btn_Stage" prefab).
class BtnStage : public Behaviour {
 public:
  // Redraws the button: its "第n关" text, pass and lock marks, and whether it
  // can be pressed.
  void Show(int stageIndex, bool passed, bool locked);

  bool m_bIsPassed = false;
  int m_nStageIndex = 0;  // from 1
  bool m_bIsLocked = true;
};

class ChallengePage : public Page {
 public:
  static constexpr const char* kName = "ChallengeChoose";
  static constexpr const char* kStagePrefab = "btn_Stage";
  static constexpr float kStageRowHeight = 155;
  static constexpr float kPanelWidth = 676;
  static ChallengePage* Instance;
  static void Register();

  explicit ChallengePage(const PageContext& context);
  ~ChallengePage() override;

  void Start() override;
  void Update(float dt) override;
  void Close() override;

  void showStageInLevel(int L);
  // Recomputes every built button's pass and lock state from the store.
  void refreshStageInfo();
  // Stages of the selected level (0 before one is chosen).
  int getNowLevelStageCount() const;
  // Reads stage n (from 1) of the selected level and opens the match screen;
  // a stage that cannot be read stays here with a message.
  void playStage(int n);
  // Reads stage n into GameSave::challengeInitStep and m_nChallengeStage; the
  // stones of the position are counted in m_nEndGameInitCount. False (nothing
  // changed) with the fault in why when the file cannot be used.
  bool readStageStep(int n, std::string* why = nullptr);
  void goBack();
  void RefreshAnswerCount();

  // The starting stones of the stage GameSave holds as packed points in the
  // order the match lays them out: Black, White, Black, ...
  static std::vector<int> InitialMoves(const GameSave& save);
  // "99+" from 100 on.
  static std::string CountText(int count);

  // The selected level, -1 on the level list.
  int m_nSelectLevel = -1;
  // Stones of the position read last (both colours).
  int m_nEndGameInitCount = 0;
  // Built stage buttons per level.
  std::array<std::vector<BtnStage*>, challenge::kLevelCount> m_vecStageBtns;

 private:
  Subscription stage_passed_;
  // Pass and lock of stage s (0-based) of level L, as shown; clears the lock
  // keys the rules clear.
  void StageState(int L, int s, bool* passed, bool* locked);
  void BuildStageButtons(int L);
  void LoadAnswers(int L);
  void ShowLevelList();
  std::string DataDir() const;
};

}  // namespace gomoku
