// MatchSession: the logic of one match apart from its drawing. It turns chosen
// points into moves (with the optional confirm step), asks the rules judge
// after every move, decides the result, and handles colour choice, the
// forbidden-rule switch, undo, restart and leaving. The screen observes it
// through MatchView; the AI answers through MatchAi; every wait runs on the
// session's own delayed calls, which a restart or the session's end cancels.
//
//   Start ............ initForGameType, initForGameStart
//   Choices .......... selectBlackCallBack, selectWhiteCallBack,
//                      ForbidOnCallBack, ForbidOffCallBack
//   Moves ............ OnBoardTap, showChessOnBoard, sureChessInCallBack,
//                      sureChessOnBoard
//   Undo / restart ... moveBackCallBack, restartCallBack, restartGame
//   Leaving .......... goHomeCallBack
//   Online ........... setGameInfo
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/game_info.h"
#include "match/game_data.h"
#include "match/match_ai.h"
#include "match/match_view.h"
#include "persistence/game_save.h"
#include "shell/delay_owner.h"

namespace gomoku {

// Delays of the match, in milliseconds.
inline constexpr int kQuickAiDelayMs = 500;
inline constexpr int kOnlineAiDelayMs = 2800;
inline constexpr int kSearchAiDelayMs = 100;
inline constexpr int kForbiddenResultDelayMs = 500;
inline constexpr int kFiveResultDelayMs = 3000;
inline constexpr int kBannerMs = 2000;
// Beyond this many moves the quick AI answers even at the search levels.
inline constexpr int kQuickAiAfterMoves = kSearchMoveLimit;

// Texts the match shows.
inline constexpr const char* kTextUndoVideo = "观看视频广告后可悔棋";
inline constexpr const char* kTextRestartRefused = "自己无落子及AI思考时无法重开";
inline constexpr const char* kTextRestartTwoPlayers = "重新开始棋局？";
inline constexpr const char* kTextRestartLoses = "重新开始本局会判负，\n扣除0积分";
inline constexpr const char* kTextGameStart = "游戏开始";
inline constexpr const char* kTextForbiddenMove = "黑棋禁手，白棋胜";
inline constexpr const char* kTextPlayTime = "本局用时 ";

class MatchSession {
 public:
  // ai may be null when no AI plays (two players, online against people).
  MatchSession(GameInfo& engine, GameData& data, GameSave& save, MatchView& view, MatchAi* ai);
  ~MatchSession();
  MatchSession(const MatchSession&) = delete;
  MatchSession& operator=(const MatchSession&) = delete;

  // --- Start -----------------------------------------------------------------
  void initForGameType();
  void initForGameStart(bool bIsFirst);
  // Challenges: the stones laid out before play starts (packed points).
  void SetChallengePosition(std::vector<int> initMoves) { m_vecEndGameInit = std::move(initMoves); }

  // --- Choices ---------------------------------------------------------------
  void selectBlackCallBack();
  void selectWhiteCallBack();
  void ForbidOnCallBack();
  void ForbidOffCallBack();

  // --- Moves -----------------------------------------------------------------
  // Whether the local player's taps count now: not when the match is over
  // or, outside two-player mode, when it is not the player's turn or a board
  // is being laid out. The one check of every door a tap comes in by (the
  // match screen's board, the terminal match).
  bool AcceptsTap() const;
  // A tap of the local player on point (x, y), when AcceptsTap.
  void OnBoardTap(int x, int y);
  void showChessOnBoard(int x, int y, bool bIsRivalChess);
  void sureChessInCallBack();
  void sureChessOnBoard(bool bIsRivalChess);

  // --- Undo, restart, leaving -----------------------------------------------
  void moveBackCallBack();
  void restartCallBack();
  void restartGame();
  void goHomeCallBack();

  // Online room settings.
  void setGameInfo(bool bCanMoveBack, bool bForbid, bool bShowForbid, int nStepLimitTime);
  // Opens the results page with the match's result.
  void delayShowResult();

  // Where local moves go online (the room client); set by the online flows.
  std::function<void(int x, int y)> m_fnSendMove;
  // An online match whose opponent is played by the local AI.
  bool m_bIsNetUseAI = false;
  // Friend room: this game's number and the number of games, from the room.
  int m_nRoundIndex = 1;
  int m_nRoundTotal = 1;

  // --- State (read by the screen) -------------------------------------------
  bool m_bIsFirst = true;
  bool m_bIsMyTurn = true;
  int m_nWillChessPt = -1;
  bool bGameOver = false;
  bool m_bMoveBack = true;
  int m_nStepTimeLimit = 40;
  bool m_bIsForbidPrompt = true;
  int m_nGameTime = 0;
  int m_nEndGameInitCount = 0;
  // Display switches read at each restart outside online play.
  bool m_bRestartMakeSure = false;
  bool m_bRestartShowCount = false;
  bool m_bRestartForbidPrompt = false;

  bool IsAiThinking() const { return m_bAiPending; }
  const POSFORMAT& Record() const { return engine_.Record(); }
  // Points forbidden to Black now, as last shown.
  const std::vector<int>& ForbiddenMarks() const { return m_vecForbidMarks; }

 private:
  bool IsOnline() const;
  bool PlaysAgainstAi() const;
  int MoverColour() const { return (engine_.Record().num & 1) ? White : Black; }
  bool RestartRefusedWhileAiThinks() const;
  void ChooseColour(bool black);
  void AskRestart(bool fromButton);
  void LayOutChallenge();
  void RequestAiMove(int delayMs);
  void CancelAi();
  void StartPlayClock();
  // The play clock is on screen (two players, challenges).
  bool PlayClockShown() const;
  void PlayClockTick();
  void RefreshForbiddenMarks();
  void RemoveLastMoves(int count);
  void EndWithResult(int nIsWinner, int delayMs);
  std::vector<int> FiveThrough(int p) const;

  GameInfo& engine_;
  GameData& data_;
  GameSave& save_;
  MatchView& view_;
  MatchAi* ai_;

  bool m_bAiPending = false;
  unsigned m_nMatchGeneration = 0;  // answers of earlier matches are dropped
  bool m_bPendingShown = false;
  std::vector<int> m_vecEndGameInit;
  std::vector<int> m_vecForbidMarks;
  DelayHandle m_hPlayClock;
  // Declared last: its calls are stopped before the members they use go.
  DelayOwner delays_;
};

}  // namespace gomoku
