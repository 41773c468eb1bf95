// A small match in the terminal: two players on one device type points such
// as "h8"; the board is printed after each move and the result announced.
// It runs the same match session as the game's board screen.
#pragma once

#include <iosfwd>

namespace gomoku {

// Plays until the input ends or "quit"; returns the process exit code.
int RunTerminalMatch(std::istream& in, std::ostream& out);

}  // namespace gomoku
