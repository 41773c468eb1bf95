// The time mode's opening book: every entry reads, is found under every
// symmetry and in any move order, and the tournament player answers from it
// (not under the forbidden rule).
#include "brain/opening_book.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "brain/protocol.h"
#include "brain/time_budget.h"
#include "brain/tournament.h"
#include "engine/engine_log.h"
#include "engine/game_info.h"
#include "tests/engine/position.h"

namespace gomoku {
namespace {

POSFORMAT Image(const POSFORMAT& record, int t) {
  POSFORMAT out = record;
  for (int i = 0; i < record.num; ++i)
    out.pos[i] = static_cast<uint8_t>(SymmetricPoint(t, record.pos[i]));
  return out;
}

// The same stones of each colour, in whatever order.
bool SamePosition(const POSFORMAT& a, const POSFORMAT& b) {
  if (a.num != b.num) return false;
  std::multiset<int> sa[2], sb[2];
  for (int i = 0; i < a.num; ++i) {
    sa[i % 2].insert(a.pos[i]);
    sb[i % 2].insert(b.pos[i]);
  }
  return sa[0] == sb[0] && sa[1] == sb[1];
}

TEST(OpeningBook, TheSymmetriesAreTheBoardsEight) {
  const int p = MAKEPOS(9, 8);
  std::set<int> images;
  for (int t = 0; t < kSymmetries; ++t) {
    const int q = SymmetricPoint(t, p);
    ASSERT_TRUE(PosInBoard(q));
    images.insert(q);
    EXPECT_EQ(SymmetricPoint(t, MAKEPOS(7, 7)), MAKEPOS(7, 7));
    EXPECT_TRUE(PosInBoard(SymmetricPoint(t, MAKEPOS(0, 14))));
  }
  EXPECT_EQ(images.size(), 8u);
  EXPECT_EQ(SymmetricPoint(0, p), p);
}

TEST(OpeningBook, EveryEntryIsFoundUnderEverySymmetry) {
  EXPECT_TRUE(BookErrors().empty()) << BookErrors().front();
  ASSERT_GT(kOpeningBookSize, 0u);
  for (size_t i = 0; i < kOpeningBookSize; ++i) {
    const BookEntry& e = kOpeningBook[i];
    SCOPED_TRACE(e.moves);
    const POSFORMAT record = test::RecordOf(test::ParsePoints(e.moves));
    int answer = PASS;
    std::string error;
    ASSERT_TRUE(ParsePoint(e.answer, answer, error)) << error;
    // A position with symmetries of its own has several right answers: the
    // images of the entry's under each symmetry that gives this image.
    for (int t = 0; t < kSymmetries; ++t) {
      const POSFORMAT image = Image(record, t);
      const int got = BookMove(image);
      bool right = false;
      for (int u = 0; u < kSymmetries; ++u)
        right =
            right || (SamePosition(Image(record, u), image) && got == SymmetricPoint(u, answer));
      EXPECT_TRUE(right) << "symmetry " << t << " answered " << PointText(got);
    }
  }
}

TEST(OpeningBook, OnlyItsPositionsInAnyOrderOfEachColour) {
  const BookEntry& e = kOpeningBook[0];
  POSFORMAT record = test::RecordOf(test::ParsePoints(e.moves));
  const int answer = BookMove(record);
  ASSERT_TRUE(PosInBoard(answer));
  if (record.num >= 3) {
    // Black's stones swapped in the record: the same position.
    std::swap(record.pos[0], record.pos[2]);
    EXPECT_EQ(BookMove(record), answer);
  }
  // With the answer played (Black to move), far from the centre, the empty
  // board: not in the book.
  POSFORMAT more = record;
  more.pos[more.num++] = static_cast<uint8_t>(answer);
  EXPECT_EQ(BookMove(more), PASS);
  POSFORMAT far = test::RecordOf(test::ParsePoints("0,0 14,14 0,14"));
  EXPECT_EQ(BookMove(far), PASS);
  EXPECT_EQ(BookMove(POSFORMAT{}), PASS);
}

TEST(OpeningBook, TheTournamentPlayerAnswersFromItWithoutTheForbiddenRule) {
  SetEngineLogSink([](const std::string&) {});
  const POSFORMAT record = test::RecordOf(test::ParsePoints(kOpeningBook[0].moves));
  for (const bool forbid : {false, true}) {
    SCOPED_TRACE(forbid ? "forbidden rule" : "freestyle");
    GameInfo g;
    const auto t0 = SearchLimits::Clock::time_point{} + std::chrono::hours(1);
    int reads = 0;
    g.SetClock([&] { return t0 + std::chrono::milliseconds(reads++); });
    g.SetForbid(forbid);
    TournamentPlayer player(g, [](uint64_t) { return true; });
    const MoveTime time = MoveTime::Of(300, t0);
    g.PrepareSearch(ClockSearchLimits(time, forbid));
    std::vector<std::string> messages;
    const int p = player.Think(record, time, [&](const std::string& m) { messages.push_back(m); });
    ASSERT_TRUE(PosInBoard(p));
    const bool fromBook = !messages.empty() && messages[0].rfind("MESSAGE opening book", 0) == 0;
    EXPECT_EQ(fromBook, !forbid);
    if (!forbid) {
      EXPECT_EQ(p, BookMove(record));
    }
  }
  SetEngineLogSink(nullptr);
}

}  // namespace
}  // namespace gomoku
