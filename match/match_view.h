// What a match tells its screen. The match screen implements this to draw;
// tests record the calls; the terminal match prints the board. Every method
// has an empty default so an observer implements only what it shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gomoku {

class MatchView {
 public:
  virtual ~MatchView() = default;

  // Choosers and badges.
  virtual void ShowColourChooser(bool /*shown*/) {}
  virtual void ShowForbidChooser(bool /*shown*/) {}
  virtual void SetColourChoosersEnabled(bool /*enabled*/) {}
  virtual void SetForbidChoosersEnabled(bool /*enabled*/) {}
  virtual void ShowForbidChoice(bool /*ruleOn*/) {}
  // The two colour badges: which colour the local player has.
  virtual void ShowColourBadges(bool /*playerIsBlack*/) {}
  // Turn markers (against the AI and online): whose turn it is.
  virtual void ShowTurn(bool /*myTurn*/) {}
  // Two players: the badge of the colour to move (1 Black, 0 White).
  virtual void ShowSideToMove(int /*side*/) {}

  // Stones. colour is the cell value (1 Black, 0 White); number counts from 1.
  virtual void ShowPendingStone(int /*p*/, int /*colour*/, int /*number*/) {}
  virtual void HidePendingStone() {}
  virtual void ShowConfirmButton(int /*p*/, int /*colour*/) {}
  virtual void HideConfirmButtons() {}
  virtual void StonePlaced(int /*p*/, int /*colour*/, int /*number*/) {}
  virtual void StoneRemoved(int /*p*/) {}
  virtual void ClearStones() {}
  // The last-move flag at p, tinted with the given colour (-1: hidden).
  virtual void ShowLastMoveFlag(int /*p*/, int /*tint*/) {}
  virtual void HideLastMoveFlag() {}
  virtual void RecolourStepNumbers() {}
  virtual void ShowForbiddenMarks(const std::vector<int>& /*points*/) {}
  virtual void ClearAnswerMark(int /*p*/) {}
  virtual void ClearAnswerMarks() {}
  virtual void BlinkFive(const std::vector<int>& /*points*/) {}
  virtual void PlayPlaceSound() {}

  // Texts and dialogs.
  virtual void ShowPlayTime(const std::string& /*text*/) {}
  virtual void ShowBanner(const std::string& /*text*/) {}
  virtual void HideBanner() {}
  virtual void ShowGameCounter(const std::string& /*text*/) {}
  virtual void ShowMessage(const std::string& /*text*/) {}
  // A question with OK and Cancel; onConfirm runs only on OK.
  virtual void AskConfirm(const std::string& /*text*/, std::function<void()> /*onConfirm*/) {}
  // Plays a rewarded video; onCompleted runs when it was watched to the end.
  virtual void StartRewardedVideo(std::function<void()> /*onCompleted*/) {}

  // Leaving the match: results page with nIsWinner, and the screen closing.
  virtual void OpenResults(int /*nIsWinner*/) {}
  virtual void CloseMatchScreen() {}
};

}  // namespace gomoku
