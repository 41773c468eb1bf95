// MatchSettings: the settings of the match being played that the online
// clients read and write: the mode, the match state and the state to go back
// to, the result, the last move, and the tallies of an online series. The
// match layer answers it from its own settings; MatchSettingsRecord keeps
// them in plain fields (tests, and a game without the match layer wired in).
//
//   nGameMode / SetGameMode          4 random match, 5 friend room
//   GameState / SetGameStates        m_nGameState (6 online) and the last state
//   nIsWinner / SetIsWinner          0 I won, 1 the opponent won, 2 draw,
//                                    3 I lost by a forbidden move
//   nLastStep                        the packed point of the last move
//   AddMyWin, AddRivalWin, AddDraw   the series' tallies
#pragma once

namespace gomoku::online {

inline constexpr int kModeRandomMatch = 4;
inline constexpr int kModeFriendRoom = 5;
inline constexpr int kStateOnline = 6;
inline constexpr int kWinnerMe = 0;
inline constexpr int kWinnerRival = 1;
inline constexpr int kWinnerDraw = 2;
inline constexpr int kWinnerForbidden = 3;  // I lost by a forbidden move

class MatchSettings {
 public:
  virtual ~MatchSettings() = default;
  virtual int nGameMode() const = 0;
  virtual void SetGameMode(int mode) = 0;
  virtual int GameState() const = 0;
  virtual void SetGameStates(int state, int lastState) = 0;
  virtual int nIsWinner() const = 0;
  virtual void SetIsWinner(int result) = 0;
  virtual int nLastStep() const = 0;
  virtual void AddMyWin() = 0;
  virtual void AddRivalWin() = 0;
  virtual void AddDraw() = 0;
};

class MatchSettingsRecord final : public MatchSettings {
 public:
  int mode = 0;
  int state = -1;
  int lastState = 1;
  int winner = 0;
  int lastStep = 255;
  int netMyWinCount = 0;
  int netRivalWinCount = 0;
  int netDrawCount = 0;

  int nGameMode() const override { return mode; }
  void SetGameMode(int m) override { mode = m; }
  int GameState() const override { return state; }
  void SetGameStates(int s, int last) override {
    state = s;
    lastState = last;
  }
  int nIsWinner() const override { return winner; }
  void SetIsWinner(int result) override { winner = result; }
  int nLastStep() const override { return lastStep; }
  void AddMyWin() override { ++netMyWinCount; }
  void AddRivalWin() override { ++netRivalWinCount; }
  void AddDraw() override { ++netDrawCount; }
};

}  // namespace gomoku::online
