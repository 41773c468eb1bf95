/*
 * Each turn change reloads one countdown, and its repeating one-second tick redraws the text and
 * bar until time runs out. Turn changes reuse a running tick, so a turn's first second may be
 * short.
 */
#include "match/move_clock.h"

#include "match/time_text.h"

namespace gomoku {

void MoveClock::Show() {
  text = "步时 " + switchSecondForShow(m_nGameTime < 0 ? 0 : m_nGameTime, false);
}

void MoveClock::changeChessPlayer(bool bIsMine, int nStepLimit) {
  m_bIsMyTurn = bIsMine;
  m_nGameTime = nStepLimit;
  Show();
  myLabelShown = bIsMine;
  rivalLabelShown = !bIsMine;
  barFill = 1;
  if (m_bIsNetUseAI && bIsMine)
    netUseAIPlayerLimitTime = wall_.UnixMillis() + int64_t{nStepLimit} * 1000;
  if (!Running()) tick_ = delays_.Interval(1000, [this] { updataNetTime(); });
}

// Shows the value before taking a second off, so a limit of 30 is drawn twice and the clock stops
// on the 31st tick, at -1. A passed deadline forces 0 and ends on the same tick.
void MoveClock::updataNetTime() {
  // Against the local AI the player's deadline is wall time: time spent away
  // from the game counts.
  if (m_bIsNetUseAI && m_bIsMyTurn && netUseAIPlayerLimitTime > 0 &&
      wall_.UnixMillis() >= netUseAIPlayerLimitTime)
    m_nGameTime = 0;
  Show();
  --m_nGameTime;
  barFill = m_nGameTime < 0 ? 0.0f : static_cast<float>(m_nGameTime) / kBarSeconds;
  if (m_nGameTime == kOrangeAt) ColourToMove() = kOrange;
  if (m_nGameTime == kRedAt) ColourToMove() = kRed;
  if (m_nGameTime >= 0) return;
  // Stopped before the callback, which may therefore start a new turn.
  Stop();
  if (m_bIsNetUseAI && onNetUseAITimeout) onNetUseAITimeout(m_bIsMyTurn);
}

void MoveClock::OnMovePlaced() {
  barFill = 1;
  myColour = m_bIsMyTurn ? kToMove : kWaiting;
  rivalColour = m_bIsMyTurn ? kWaiting : kToMove;
}

void MoveClock::Stop() {
  if (tick_) delays_.Stop(tick_);
  tick_ = nullptr;
}

}  // namespace gomoku
