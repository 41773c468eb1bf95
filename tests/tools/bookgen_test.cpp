// The opening book's writer: its positions (each class of symmetric images
// once, and every image of the openings covered) and its source text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "brain/protocol.h"
#include "tools/bookgen/book_positions.h"

namespace gomoku::bookgen {
namespace {

constexpr int kCentre = MAKEPOS(7, 7);

int Distance(int p, int q) {
  return std::max(std::abs(POSX(p) - POSX(q)), std::abs(POSY(p) - POSY(q)));
}

TEST(BookPositions, FirstRepliesCoverEveryOpeningOnce) {
  const std::vector<Stones> positions = FirstReplyPositions();
  std::set<std::string> keys;
  for (const Stones& s : positions) {
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0], kCentre);
    EXPECT_EQ(Distance(s[1], kCentre), 1);
    EXPECT_LE(Distance(s[2], kCentre), 2);
    EXPECT_TRUE(keys.insert(CanonicalKey(s)).second) << "two images of one position";
  }
  // Every opening of that shape is an image of one of them: 8 White stones
  // and 23 Black ones fall into 26 classes.
  for (int w = 0; w < kPackedPoints; ++w)
    for (int b = 0; b < kPackedPoints; ++b) {
      if (!PosInBoard(w) || !PosInBoard(b) || Distance(w, kCentre) != 1 || b == w || b == kCentre ||
          Distance(b, kCentre) > 2)
        continue;
      const Stones s = {kCentre, static_cast<uint8_t>(w), static_cast<uint8_t>(b)};
      EXPECT_TRUE(keys.count(CanonicalKey(s)));
    }
  EXPECT_EQ(positions.size(), 26u);
}

TEST(BookPositions, TheKeyIgnoresSymmetryAndOrderButNotColour) {
  const Stones a = {kCentre, MAKEPOS(8, 7), MAKEPOS(6, 5)};
  const Stones mirrored = {kCentre, MAKEPOS(6, 7), MAKEPOS(8, 5)};
  const Stones swapped = {kCentre, MAKEPOS(6, 5), MAKEPOS(8, 7)};  // the colours differ
  EXPECT_EQ(CanonicalKey(a), CanonicalKey(mirrored));
  EXPECT_NE(CanonicalKey(a), CanonicalKey(swapped));
  const Stones five = {kCentre, MAKEPOS(8, 7), MAKEPOS(6, 5), MAKEPOS(9, 9), MAKEPOS(5, 5)};
  const Stones reordered = {MAKEPOS(5, 5), MAKEPOS(9, 9), MAKEPOS(6, 5), MAKEPOS(8, 7), kCentre};
  EXPECT_EQ(CanonicalKey(five), CanonicalKey(reordered));
}

TEST(BookPositions, SecondRepliesAddOneBlackStoneNearTheStones) {
  const Stones base = {kCentre, MAKEPOS(7, 6), MAKEPOS(5, 7), MAKEPOS(6, 7)};
  const std::vector<Stones> positions = SecondReplyPositions({base});
  ASSERT_FALSE(positions.empty());
  std::set<std::string> keys;
  for (const Stones& s : positions) {
    ASSERT_EQ(s.size(), 5u);
    EXPECT_TRUE(std::equal(base.begin(), base.end(), s.begin()));
    EXPECT_EQ(std::count(s.begin(), s.end(), s[4]), 1);
    EXPECT_TRUE(
        std::any_of(base.begin(), base.end(), [&](uint8_t p) { return Distance(p, s[4]) <= 2; }));
    EXPECT_TRUE(keys.insert(CanonicalKey(s)).second);
  }
  // The points within two of a stone: x 5..9 by y 4..9, and x 3..4 by
  // y 5..9, less the 4 stones; this base has no symmetry, so each is its
  // own class.
  EXPECT_EQ(positions.size(), 5u * 6u + 2u * 5u - 4u);
}

// Keeping the first replies: each is the built-in book's own entry for that
// position; a position the book does not hold is refused by name.
TEST(BookPositions, KeptRepliesAreTheBooksEntries) {
  const std::vector<Stones> first = FirstReplyPositions();
  std::vector<Answered> kept;
  std::string error;
  ASSERT_TRUE(BookReplies(first, &kept, &error)) << error;
  ASSERT_EQ(kept.size(), first.size());
  for (const Answered& a : kept) {
    const std::string moves = PointsText(a.position);
    const BookEntry* entry = std::find_if(kOpeningBook, kOpeningBook + kOpeningBookSize,
                                          [&](const BookEntry& e) { return moves == e.moves; });
    ASSERT_NE(entry, kOpeningBook + kOpeningBookSize) << moves << " is not an entry";
    EXPECT_EQ(PointText(a.answer), entry->answer) << moves;
  }
  const Stones outside = {kCentre, MAKEPOS(0, 0), MAKEPOS(14, 14)};
  EXPECT_FALSE(BookReplies({first[0], outside}, &kept, &error));
  EXPECT_NE(error.find("7,7 0,0 14,14"), std::string::npos) << error;
}

TEST(BookPositions, TheSourceListsEachEntryWithItsNote) {
  Answered e;
  e.position = {kCentre, MAKEPOS(7, 6), MAKEPOS(5, 7)};
  e.answer = MAKEPOS(6, 7);
  e.note = "depth 10";
  const std::string source = BookSource({e}, "test");
  EXPECT_NE(source.find("{\"7,7 7,6 5,7\", \"6,7\"},  // depth 10\n"), std::string::npos) << source;
  EXPECT_NE(source.find("kOpeningBookSize"), std::string::npos);
  EXPECT_NE(source.find("// Answers by:\n//   test\n"), std::string::npos);
}

}  // namespace
}  // namespace gomoku::bookgen
