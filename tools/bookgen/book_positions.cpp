#include "tools/bookgen/book_positions.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "brain/protocol.h"

namespace gomoku::bookgen {

namespace {

constexpr int kCentre = MAKEPOS(BW / 2, BW / 2);

int Distance(int p, int q) {
  return std::max(std::abs(POSX(p) - POSX(q)), std::abs(POSY(p) - POSY(q)));
}

// Adds stones to out unless an image of it is there already.
void AddOnce(const Stones& stones, std::set<std::string>* seen, std::vector<Stones>* out) {
  if (seen->insert(CanonicalKey(stones)).second) out->push_back(stones);
}

}  // namespace

std::string CanonicalKey(const Stones& stones) {
  std::string best;
  for (int t = 0; t < kSymmetries; ++t) {
    const std::string key = PositionKey(stones.data(), static_cast<int>(stones.size()), t);
    if (t == 0 || key < best) best = key;
  }
  return best;
}

bool BookReplies(const std::vector<Stones>& positions, std::vector<Answered>* out,
                 std::string* error) {
  out->clear();
  for (const Stones& stones : positions) {
    POSFORMAT record;
    record.num = static_cast<uint8_t>(stones.size());
    std::copy(stones.begin(), stones.end(), record.pos.begin());
    const int answer = BookMove(record);
    if (!PosInBoard(answer)) {
      *error = "the book has no answer for " + PointsText(stones);
      return false;
    }
    out->push_back(Answered{stones, answer, "kept from the book"});
  }
  return true;
}

std::vector<Stones> FirstReplyPositions() {
  std::vector<Stones> out;
  std::set<std::string> seen;
  for (int w = 0; w < kPackedPoints; ++w) {
    if (!PosInBoard(w) || Distance(w, kCentre) != 1) continue;
    for (int b = 0; b < kPackedPoints; ++b)
      if (PosInBoard(b) && b != kCentre && b != w && Distance(b, kCentre) <= 2)
        AddOnce({static_cast<uint8_t>(kCentre), static_cast<uint8_t>(w), static_cast<uint8_t>(b)},
                &seen, &out);
  }
  return out;
}

std::vector<Stones> SecondReplyPositions(const std::vector<Stones>& answered) {
  std::vector<Stones> out;
  std::set<std::string> seen;
  for (const Stones& base : answered)
    for (int b = 0; b < kPackedPoints; ++b) {
      if (!PosInBoard(b) || std::find(base.begin(), base.end(), b) != base.end()) continue;
      const bool near =
          std::any_of(base.begin(), base.end(), [b](uint8_t s) { return Distance(b, s) <= 2; });
      if (!near) continue;
      Stones next = base;
      next.push_back(static_cast<uint8_t>(b));
      AddOnce(next, &seen, &out);
    }
  return out;
}

std::string BookSource(const std::vector<Answered>& entries, const std::string& command) {
  std::string s =
      "// The opening book's entries, written by gomoku-bookgen; do not edit.\n"
      "// Answers by:\n"
      "//   " +
      command +
      "\n"
      "#include \"brain/opening_book.h\"\n\n"
      "namespace gomoku {\n\n"
      "// clang-format off\n"
      "const BookEntry kOpeningBook[] = {\n";
  for (const Answered& e : entries)
    s += "    {\"" + PointsText(e.position) + "\", \"" + PointText(e.answer) + "\"},  // " +
         e.note + "\n";
  s += "};\n"
       "// clang-format on\n\n"
       "const size_t kOpeningBookSize = sizeof kOpeningBook / sizeof kOpeningBook[0];\n\n"
       "}  // namespace gomoku\n";
  return s;
}

}  // namespace gomoku::bookgen
