// A small match in the terminal: two players on one device (or one player
// against the AI) type points such as "h8"; the board is printed after each
// move and the result announced.
// It runs the same match session as the game's board screen.
#pragma once

#include <functional>
#include <iosfwd>

#include "platform/clock.h"

namespace gomoku {

struct TerminalOptions {
  int aiLevel = -1;           // 0..4: play against the AI at that level; -1: two players
  bool playerIsBlack = true;  // against the AI
  // The frame clock, and what to do between two frames while the match waits
  // (the AI's delay, the result after a five): the real clock and a short
  // sleep, or a manual clock and a step of it in tests.
  const Clock* clock = &Clock::Real();
  std::function<void()> idle;
};

// Plays until the input ends or "quit"; returns the process exit code.
int RunTerminalMatch(std::istream& in, std::ostream& out, const TerminalOptions& options);

}  // namespace gomoku
