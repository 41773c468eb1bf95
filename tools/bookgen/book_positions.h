// The positions of the opening book, and its entries as source text.
//
//   First replies ..... FirstReplyPositions: Black on the centre, White
//                       touching it, Black's second within two points of the
//                       centre; White to move
//   Second replies .... SecondReplyPositions: each of those with White's
//                       answer and a Black stone within two points of a
//                       stone; White to move
//   Images ............ CanonicalKey: one key for a position's eight images,
//                       so that each position is searched once
//   Kept answers ...... BookReplies: the built-in book's answers, to keep
//                       its first replies while the second are searched again
//   Source ............ BookSource: the entries as opening_book_data.cpp
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brain/opening_book.h"

namespace gomoku::bookgen {

using Stones = std::vector<uint8_t>;  // packed points in playing order

std::string CanonicalKey(const Stones& stones);

// One position for each class of images, in a fixed order.
std::vector<Stones> FirstReplyPositions();
// answered[i] is positions[i] with White's answer added.
std::vector<Stones> SecondReplyPositions(const std::vector<Stones>& answered);

struct Answered {
  Stones position;
  int answer = 0;    // a packed point
  std::string note;  // the search's last report, for the comment
};
// The built-in book's answer in each position, false with error naming the
// first position it does not answer.
bool BookReplies(const std::vector<Stones>& positions, std::vector<Answered>* out,
                 std::string* error);

// The data file of the book: kOpeningBook and kOpeningBookSize, one entry a
// line with its note as a comment. command: how the answers were found.
std::string BookSource(const std::vector<Answered>& entries, const std::string& command);

}  // namespace gomoku::bookgen
