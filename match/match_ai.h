// The opponent the match asks for a move when it is the AI's turn.
#pragma once

#include <functional>

namespace gomoku {

class MatchAi {
 public:
  enum class Kind { kQuick, kSearch };

  virtual ~MatchAi() = default;

  // Starts choosing a move for the side to move on the engine's record. The
  // answer arrives through answer(x, y) on the frame thread, possibly before
  // this returns.
  virtual void RequestMove(Kind kind, std::function<void(int x, int y)> answer) = 0;
  // Abandons the request being worked on, if any.
  virtual void Cancel() = 0;
};

}  // namespace gomoku
