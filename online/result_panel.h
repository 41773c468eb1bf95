// ResultPanel: what the room client asks of the results panel of an online
// match. Every operation does nothing until the panel fills it in.
//
//   IsShown                        whether the panel is open
//   Close                          closes it
//   showNextRoundInvite(seconds)   the opponent's invitation to one more
//                                  round, answered within seconds
//   netOnceMoreInit                resets the panel for the next round
#pragma once

#include <cstdint>

namespace gomoku::online {

class ResultPanel {
 public:
  virtual ~ResultPanel() = default;
  virtual bool IsShown() const { return false; }
  virtual void Close() {}
  virtual void showNextRoundInvite(int64_t /*seconds*/) {}
  virtual void netOnceMoreInit() {}
};

}  // namespace gomoku::online
