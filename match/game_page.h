// GamePage: the match screen. It draws what its MatchSession tells it (the
// stones with their numbers, the pending stone and its confirm button, the
// last-move flag, forbidden markers, the blinking five, player panels, turn
// badges, the per-mode title and menu) and turns taps on the board into
// points. The match logic stays in MatchSession; the AI answers through the
// engine's AI driver, whose worker keeps the frames coming while it searches.
//
//   Board ........ "bg/chessBoardBg" (its grid: points 47.7 units apart,
//                  point (x, y) at (47.7x - 334, 47.7y - 334) from the centre,
//                  y upwards); stones in "bg/chessBoardBg/ChessShowFrame"
//   Taps ......... press armed unless over, not the player's turn or laying
//                  out; 120 ms (online 400 ms) between accepted taps; release
//                  maps to the nearest point, clamped to the grid
//   Menus ........ "bg/btn_normal_more" (modes 0, 1), "bg/btn_challenge_more"
//                  (mode 2), "bg/playVsNet/btn_net_more" (5),
//                  "bg/playVsNet/btn_net_level_more" (4)
//
// One instance at a time (Instance). Opening the page starts the match that
// GameData describes; leaving destroys it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/game_info.h"
#include "match/engine_match_ai.h"
#include "match/game_data.h"
#include "match/match_session.h"
#include "match/match_view.h"
#include "match/over_page.h"
#include "persistence/game_save.h"
#include "shell/page.h"

namespace gomoku {

class GamePage : public Page, public MatchView, public OverPageHost {
 public:
  static constexpr const char* kName = "GamePage";
  static GamePage* Instance;
  static void Register();

  // Board geometry, in canvas units.
  static constexpr float kPointStep = 47.7f;
  static constexpr float kGridHalf = 334.0f;
  // Taps closer together than this are dropped (milliseconds).
  static constexpr int kTapGapMs = 120;
  static constexpr int kOnlineTapGapMs = 400;
  static constexpr int kBlinkMs = 300;
  static constexpr int kBlinkToggles = 6;

  explicit GamePage(const PageContext& context);
  ~GamePage() override;

  void Start() override;
  void Update(float dt) override;
  void Close() override;

  MatchSession& session() { return *session_; }
  EngineMatchAi* ai() { return ai_.get(); }

  // The board point nearest to a canvas position.
  struct Point {
    int x, y;
  };
  Point PointAt(Vec2 canvas) const;
  // The canvas position of a board point (its centre).
  Vec2 CanvasOf(int x, int y) const;

  // Touch on the board (canvas units), as the scene delivers it.
  void clickStart(Vec2 at);
  void clickEnd(Vec2 at);

  // Applies a changed move-number setting to every stone.
  void changeShowNums();
  // Redraws the undo and answer counters ("99+" from 100 on).
  void RefreshCounters();

  // ---- What the screen shows, for tests ----
  size_t StoneCount() const { return allChessPieces.size(); }
  Node* StoneAt(int p) const;
  Node* PendingStone() const { return nowStepChessPieces; }
  const std::vector<Node*>& ForbidMarkers() const { return forbid_markers_; }
  bool Blinking() const { return blink_ && !blink_->IsEnded(); }

  // ---- MatchView ----
  void ShowColourChooser(bool shown) override;
  void ShowForbidChooser(bool shown) override;
  void SetColourChoosersEnabled(bool enabled) override;
  void SetForbidChoosersEnabled(bool enabled) override;
  void ShowForbidChoice(bool ruleOn) override;
  void ShowColourBadges(bool playerIsBlack) override;
  void ShowTurn(bool myTurn) override;
  void ShowSideToMove(int side) override;
  void ShowPendingStone(int p, int colour, int number) override;
  void HidePendingStone() override;
  void ShowConfirmButton(int p, int colour) override;
  void HideConfirmButtons() override;
  void StonePlaced(int p, int colour, int number) override;
  void StoneRemoved(int p) override;
  void ClearStones() override;
  void ShowLastMoveFlag(int p, int tint) override;
  void HideLastMoveFlag() override;
  void RecolourStepNumbers() override;
  void ShowForbiddenMarks(const std::vector<int>& points) override;
  void ClearAnswerMark(int p) override;
  void ClearAnswerMarks() override;
  void BlinkFive(const std::vector<int>& points) override;
  void PlayPlaceSound() override;
  void ShowPlayTime(const std::string& text) override;
  void ShowBanner(const std::string& text) override;
  void HideBanner() override;
  void ShowGameCounter(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  void AskConfirm(const std::string& text, std::function<void()> onConfirm) override;
  void StartRewardedVideo(std::function<void()> onCompleted) override;
  void OpenResults(int nIsWinner) override;
  void CloseMatchScreen() override;

  // ---- OverPageHost: what the results panel reads and asks ----
  int MoveCount() const override;
  int PlaySeconds() const override;
  bool PlayerFirst() const override;
  bool HasNextStage() const override;
  void SetPlayerFirst(bool first) override;
  void SetMyTurn(bool myTurn) override;
  void Restart() override;
  void GoHome() override;
  void PlayNextStage() override;
  void RefreshStageList() override;

  // Challenge answers: the answer button (one credit restarts the stage and
  // marks the answer's points; an answer that cannot be read costs nothing
  // and the message says why), and the marks themselves.
  void getAnswerCallBack();
  void showAnswerStep();
  void showAnswerStep(const std::vector<int>& points);
  // The answer is shown for this attempt.
  bool m_bIsUseAnswer = false;
  static constexpr const char* kTextAnswerVideo = "观看视频获得答案次数";
  static constexpr const char* kTextAnswerMissing = "本关答案无法读取，答案次数未扣除：\n";
  static constexpr int kAnswerDelayMs = 200;

 private:
  void BindButtons();
  void LayOutForMode();
  void ShowPanels();
  void ToggleMenu(const char* more);
  Node* MakeStone(int colour, int number);
  void PlaceOnBoard(Node& node, int p, float size) const;
  void StopBlink();
  bool IsOnline() const;
  // The current stage's answer as packed points; empty, with the fault in
  // why, when it cannot be read (the level's file is read again if needed).
  std::vector<int> StageAnswer(std::string* why);
  void RemoveAnswerMarks();

  GameInfo& engine_;
  GameData& data_;
  GameSave& save_;
  std::unique_ptr<EngineMatchAi> ai_;
  std::unique_ptr<MatchSession> session_;

  Node* board_ = nullptr;
  Node* frame_ = nullptr;  // the stone layer
  Node* flag_ = nullptr;
  Button* sure_black_ = nullptr;
  Button* sure_white_ = nullptr;

  std::vector<Node*> allChessPieces;
  Node* nowStepChessPieces = nullptr;
  std::vector<Node*> blinkChess;
  std::vector<Node*> allAnswerText;
  std::vector<Node*> forbid_markers_;
  int blink_toggles_ = 0;
  DelayHandle blink_;

  bool armed_ = false;
  double last_tap_ = -1e9;  // frame-clock seconds of the last accepted tap
  float pulse_ = 0;         // the turn ring's pulse
  Subscription move_numbers_;
};

}  // namespace gomoku
