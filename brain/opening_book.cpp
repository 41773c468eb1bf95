/*
 * Finds the stored answer to a position, whichever way the board is turned and in whatever order
 * each colour's stones were played. The first call builds the table: every entry is parsed and
 * checked, then stored under the keys of its symmetric images, each with the answer turned the
 * same way. A lookup therefore computes one key only, that of the record as it stands. Rejected
 * entries are kept as error texts and do not stop the rest from loading.
 */
#include "brain/opening_book.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "brain/protocol.h"

namespace gomoku {

namespace {

// An entry's points; false with the reason for a bad point or a stone twice.
bool ReadEntry(const BookEntry& e, std::vector<uint8_t>* stones, int* answer, std::string* error) {
  std::istringstream in(e.moves);
  std::string word;
  while (in >> word) {
    int p = PASS;
    if (!ParsePoint(word, p, *error)) return false;
    if (std::find(stones->begin(), stones->end(), p) != stones->end()) {
      *error = "the stone " + word + " twice";
      return false;
    }
    stones->push_back(static_cast<uint8_t>(p));
  }
  if (stones->empty() || stones->size() >= kBoardPoints) {
    *error = "no position";
    return false;
  }
  if (!ParsePoint(e.answer, *answer, *error)) return false;
  if (std::find(stones->begin(), stones->end(), *answer) != stones->end()) {
    *error = std::string("the answer ") + e.answer + " on a stone";
    return false;
  }
  return true;
}

struct Book {
  std::unordered_map<std::string, uint8_t> answers;  // every symmetric image
  std::vector<std::string> errors;
};

const Book& TheBook() {
  static const Book book = [] {
    Book b;
    for (size_t i = 0; i < kOpeningBookSize; ++i) {
      std::vector<uint8_t> stones;
      int answer = PASS;
      std::string error;
      if (!ReadEntry(kOpeningBook[i], &stones, &answer, &error)) {
        b.errors.push_back("entry " + std::to_string(i) + ": " + error);
        continue;
      }
      // A position that maps onto itself yields the same key for several t. emplace keeps the
      // first answer stored, so the lowest t wins, and an earlier entry wins over a later one.
      for (int t = 0; t < kSymmetries; ++t)
        b.answers.emplace(PositionKey(stones.data(), static_cast<int>(stones.size()), t),
                          static_cast<uint8_t>(SymmetricPoint(t, answer)));
    }
    return b;
  }();
  return book;
}

}  // namespace

std::string PositionKey(const uint8_t* stones, int count, int t) {
  std::string black, white;
  for (int i = 0; i < count; ++i)
    (i % 2 == 0 ? black : white).push_back(static_cast<char>(SymmetricPoint(t, stones[i])));
  std::sort(black.begin(), black.end());
  std::sort(white.begin(), white.end());
  black += '\xFF';
  return black + white;
}

// Works on offsets from the centre, and the order of the steps matters. With t = 5, point 8,7 has
// offset (1,0), mirrored to (-1,0), swapped to (0,-1), giving 7,6; swapping first would give 7,8.
int SymmetricPoint(int t, int p) {
  int x = POSX(p) - BW / 2, y = POSY(p) - BW / 2;
  if (t & 1) x = -x;
  if (t & 2) y = -y;
  if (t & 4) std::swap(x, y);
  return MAKEPOS(x + BW / 2, y + BW / 2);
}

int BookMove(const POSFORMAT& record) {
  if (record.num <= 0 || record.num >= kBoardPoints) return PASS;
  const Book& book = TheBook();
  // A key found holds exactly the entry's stones, and the entry's answer
  // stands on none of them (ReadEntry), so it is an empty point here.
  const auto it = book.answers.find(PositionKey(record.pos.data(), record.num));
  return it == book.answers.end() ? PASS : it->second;
}

std::vector<std::string> BookErrors() { return TheBook().errors; }

}  // namespace gomoku
