// MatchScreen: what the hall and room clients ask of the match page during an
// online match: the match found, the opponent's panel, the start of a game,
// turns and moves, undo and draw requests and answers, giving up, the result,
// the board rebuilt after a reconnection, and leaving. Every operation does
// nothing until the page fills it in.
//
//   Exists, openGamePage               whether the page is open; open it
//   connectGameService                 the page connects to the room
//   showMatchSuccess, refreshRivalInfo the match found; the opponent's panel
//   showFriendRoom                     the friend-room panel between games
//   initForGameStart(I am first)       a game starts
//   setGameTime(s), changeChessPlayer(my turn), setMyTurn(mine)
//                                      the move clock and the turn
//   resetSearchState, showChessOnBoard(x, y, rival)
//                                      the opponent's move (the AI's search
//                                      state reset first)
//   showNetAnswerMoveBack(s), showWaitRivalAnswerMoveBack, moveBackCallBack
//                                      undo asked of me, asked by me, agreed
//   showNetAnswerDraw(s), showWaitRivalAnswerDraw, consultToDraw
//                                      draw asked of me, asked by me, agreed
//   hidePrompt                         hides the request prompt
//   netGiveUpToResult(mine)            a player gave up
//   showResult                         the result of the game
//   reconnectBoardInit(cells)          the board rebuilt from its cells
//   needClosePageAndPromptGameEnd      close and say the game has ended
//   goHomeCallBack                     leave the match for home
#pragma once

#include <cstdint>
#include <vector>

namespace gomoku::online {

class MatchScreen {
 public:
  virtual ~MatchScreen() = default;
  virtual bool Exists() const { return false; }
  virtual void openGamePage() {}
  virtual void connectGameService() {}
  virtual void showMatchSuccess() {}
  virtual void refreshRivalInfo() {}
  virtual void showFriendRoom() {}
  virtual void initForGameStart(bool /*bIsMeFirst*/) {}
  virtual void setGameTime(int64_t /*seconds*/) {}
  virtual void changeChessPlayer(bool /*bIsMyTurn*/) {}
  virtual void setMyTurn(bool /*bIsMyTurn*/) {}
  virtual void resetSearchState() {}
  virtual void showChessOnBoard(int /*x*/, int /*y*/, bool /*bIsRival*/) {}
  virtual void showNetAnswerMoveBack(int64_t /*seconds*/) {}
  virtual void showWaitRivalAnswerMoveBack() {}
  virtual void moveBackCallBack() {}
  virtual void showNetAnswerDraw(int64_t /*seconds*/) {}
  virtual void showWaitRivalAnswerDraw() {}
  virtual void consultToDraw() {}
  virtual void hidePrompt() {}
  virtual void netGiveUpToResult(bool /*bIsMine*/) {}
  virtual void showResult() {}
  // cells[i] is the state of packed point i: 0 empty, 1 Black, 2 White.
  virtual void reconnectBoardInit(const std::vector<int>& /*cells*/) {}
  virtual void needClosePageAndPromptGameEnd() {}
  virtual void goHomeCallBack() {}
};

}  // namespace gomoku::online
