// The board a room sends after a reconnection, read so that no stone lands
// off the board: entry i is the state of packed point i (x = i & 15,
// y = i >> 4), 0 empty, 1 Black, 2 White.
//
//   OnBoard(index)          whether a packed point lies on the 15 x 15 board
//   BoardCells(entries, ignored)
//       the states of the entries, at most kBoardCells of them. The entries
//       past the last packed point are dropped (*ignored says how many); one
//       that is not 0, 1 or 2 (or no integer), and a stone on a point off the
//       board, reads as empty and is named in *ignored ("index=value"). The
//       others are kept.
#pragma once

#include <string>
#include <vector>

#include "online/message.h"

namespace gomoku::online {

inline constexpr int kBoardCells = 256;
inline constexpr int kBoardSize = 15;

bool OnBoard(int index);
std::vector<int> BoardCells(const std::vector<Json>& entries, std::vector<std::string>* ignored);

}  // namespace gomoku::online
