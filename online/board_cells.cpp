/*
 * Turns received board entries into cell states 0, 1 or 2, replacing each unusable one with 0 and
 * noting it in ignored when the caller passes a list.
 */
#include "online/board_cells.h"

#include <cstddef>

namespace gomoku::online {

bool OnBoard(int index) {
  // The low four bits and the rest are checked apart: 35 splits into 3 and 2.
  return index >= 0 && index < kBoardCells && (index & 15) < kBoardSize &&
         (index >> 4) < kBoardSize;
}

namespace {

// How much of a refused entry the log line shows.
constexpr size_t kShownValueChars = 24;

// The entry's state read through its text form, or -1 when it is none.
int CellState(const Json& entry) {
  Json holder = Json::object();
  holder["cell"] = entry;
  try {
    return ReadInt(holder, "cell");
  } catch (const MessageError&) {
    // -1 matches no accepted state, so BoardCells refuses the entry.
    return -1;
  }
}

}  // namespace

std::vector<int> BoardCells(const std::vector<Json>& entries, std::vector<std::string>* ignored) {
  std::vector<int> cells;
  cells.reserve(std::min<size_t>(entries.size(), kBoardCells));
  for (size_t i = 0; i < entries.size() && i < kBoardCells; ++i) {
    const int index = static_cast<int>(i);
    const int state = CellState(entries[i]);
    // An empty cell is accepted even off the board; a stone is not.
    const bool good = state == 0 || ((state == 1 || state == 2) && OnBoard(index));
    if (!good && ignored) {
      std::string value = entries[i].dump();
      if (value.size() > kShownValueChars) value = value.substr(0, kShownValueChars) + "...";
      ignored->push_back(std::to_string(i) + "=" + value);
    }
    // A refused entry still takes its place, keeping later indexes aligned.
    cells.push_back(good ? state : 0);
  }
  if (entries.size() > kBoardCells && ignored)
    ignored->push_back(std::to_string(entries.size() - kBoardCells) + " past the board");
  return cells;
}

}  // namespace gomoku::online
