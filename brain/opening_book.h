// OpeningBook: the time mode's first answers as White from the centre.
// Black's first stone on the centre, White's touching it, Black's second
// within two points of the centre: White's reply, and after it every Black
// stone within two points of the stones and White's next reply. Each answer
// is this engine's own choice at many times a move's time (gomoku-bookgen);
// at a second a move the search misjudged some of these openings, and White
// lost them nearly always.
//
//   Entries ....... kOpeningBook (opening_book_data.cpp): a position in
//                   playing order and its answer, both as "x,y" points
//   Symmetry ...... SymmetricPoint: the board's eight symmetries about the
//                   centre
//   Lookup ........ PositionKey, BookMove: the answer for a record under any
//                   symmetry
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/board.h"

namespace gomoku {

struct BookEntry {
  const char* moves;   // "7,7 6,6 5,5": the position in playing order
  const char* answer;  // "6,5": the side to move's reply
};

extern const BookEntry kOpeningBook[];
extern const size_t kOpeningBookSize;

// The board's symmetries about the centre: t in 0..7 (bit 0 mirrors x,
// bit 1 mirrors y, bit 2 swaps them, in that order).
inline constexpr int kSymmetries = 8;
int SymmetricPoint(int t, int p);

// The image of a position under symmetry t as a key that the order of each
// colour's stones does not change: Black's stones sorted, a separator,
// White's sorted (stones in playing order, Black first).
std::string PositionKey(const uint8_t* stones, int count, int t = 0);

// The book's answer for record, PASS when the book holds none of its
// symmetric images. The answer is an empty point of record.
int BookMove(const POSFORMAT& record);

// The entries the book could not read (a bad point, a stone twice, an
// answer on a stone), as "entry N: why"; empty for a sound book.
std::vector<std::string> BookErrors();

}  // namespace gomoku
