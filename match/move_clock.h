// MoveClock: the per-move clock of online play. At each turn change it
// starts the side to move at the room's step limit and counts it down once a
// second: "步时 mm:ss" on both sides' labels (the other side's label hidden
// under its cover), the side to move's bar filled to remaining / 30, the
// label turning orange at exactly 19 seconds left and red at exactly 9.
// Below 0 the clock stops; in a match whose opponent is the local AI the
// player's wall-clock deadline also counts (time spent in the background)
// and running out ends the match (onNetUseAITimeout).
//
//   MoveClock clock(wall);            // the wall clock for the deadline
//   clock.changeChessPlayer(true, 30);
//   ... each second the clock's own timer calls updataNetTime()
//
// What it shows is read from its fields by the match screen. Frame thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/node.h"
#include "shell/delay_owner.h"

namespace gomoku {

class MoveClock {
 public:
  static constexpr int kBarSeconds = 30;
  static constexpr int kOrangeAt = 19;
  static constexpr int kRedAt = 9;
  static constexpr Color kOrange{255, 136, 0, 255};  // (1, 0.5333, 0)
  static constexpr Color kRed{255, 0, 0, 255};
  static constexpr Color kToMove{0, 255, 0, 255};       // (0.0018, 1, 0)
  static constexpr Color kWaiting{255, 240, 220, 255};  // (1, 0.9412, 0.8627)

  explicit MoveClock(const Clock& wall) : wall_(wall) {}
  MoveClock(const MoveClock&) = delete;
  MoveClock& operator=(const MoveClock&) = delete;

  // The turn passes to the player (bIsMine) or the opponent.
  void changeChessPlayer(bool bIsMine, int nStepLimit);
  // One second of the clock (the clock's timer calls it).
  void updataNetTime();
  // A move was placed (random match): both bars full, colours by side.
  void OnMovePlaced();
  void Stop();

  // A match against the local AI: the deadline and the end by time.
  bool m_bIsNetUseAI = false;
  std::function<void(bool playerRanOut)> onNetUseAITimeout;

  // ---- What the screen shows ----
  bool m_bIsMyTurn = false;
  int m_nGameTime = 0;                                 // seconds left for the side to move
  int64_t netUseAIPlayerLimitTime = 0;                 // Unix ms; 0: none
  std::string text;                                    // "步时 mm:ss", on both labels
  bool myLabelShown = false, rivalLabelShown = false;  // the other is under its cover
  float barFill = 1;                                   // of the side to move
  Color myColour = kToMove, rivalColour = kWaiting;
  bool Running() const { return tick_ && !tick_->IsEnded(); }

 private:
  void Show();
  Color& ColourToMove() { return m_bIsMyTurn ? myColour : rivalColour; }

  const Clock& wall_;
  DelayHandle tick_;
  DelayOwner delays_;  // last: stopped before the fields its calls use
};

}  // namespace gomoku
