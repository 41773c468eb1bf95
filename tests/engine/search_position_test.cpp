// The search position: the segment tables, the hash keys, the transposition
// table, the move-ordering lists, and a set-up that runs out of memory.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/engine_log.h"
#include "engine/game_info.h"
#include "tests/engine/engine_access.h"

namespace gomoku {
namespace {

// One engine with its tables built, shared by the cases that need them.
GameInfo& Initialized() {
  static GameInfo g;
  g.XlInitialize();
  return g;
}

std::vector<int> ShuffledPoints(unsigned seed) {
  std::vector<int> points;
  for (int p = 0; p < 256; ++p)
    if (PosInBoard(p)) points.push_back(p);
  std::mt19937 rng(seed);
  std::shuffle(points.begin(), points.end(), rng);
  return points;
}

// --- Segment tables -------------------------------------------------------------

// Every mask of every segment length, through the table and through the
// direct evaluation, on a real line of the board: a segment of n cells at the
// start of row 7, closed by a stone of the other side (or the edge).
TEST(SegmentTables, TableUpdatesEqualDirectEvaluation) {
  GameInfo& cached = Initialized();
  GameInfo direct;  // never initialised: evaluates directly
  ASSERT_TRUE(cached.Initialized());
  ASSERT_EQ(test::EngineAccess::SegmentTables(direct)[0][5], nullptr);
  for (int side = 0; side < 2; ++side) {
    for (int n = 5; n <= 15; ++n) {
      ASSERT_EQ(test::EngineAccess::SegmentTableSizes(cached)[side][n], n << n);
      for (uint32_t mask = 0; mask < (1u << n); ++mask) {
        for (GameInfo* g : {&cached, &direct}) {
          for (int x = 0; x < BW; ++x) {
            const bool own = x < n && ((mask >> x) & 1u);
            test::EngineAccess::Cells(*g)[MAKEPOS(x, 7)] =
                own ? side : (x == n ? OPP(side) : EmptyPoint);
          }
          test::EngineAccess::UpdateSegment(*g, MAKEPOS(0, 7), 0, n, side);
        }
        for (int x = 0; x < n; ++x) {
          ASSERT_EQ(cached.LineCode(side, 0, MAKEPOS(x, 7)),
                    direct.LineCode(side, 0, MAKEPOS(x, 7)))
              << "side " << side << " n " << n << " mask " << mask << " cell " << x;
        }
      }
    }
  }
  cached.XlReset();
}

// --- Hash keys ------------------------------------------------------------------

TEST(HashKeys, FollowTheStonesNotTheOrder) {
  GameInfo& g = Initialized();
  g.XlReset();
  EXPECT_EQ(g.HashIndex(), 0u);
  EXPECT_EQ(g.HashCheck(), 0u);
  const std::vector<int> points = ShuffledPoints(3);
  std::vector<std::pair<uint32_t, uint32_t>> keys;
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(g.XlPutStone(points[i], getSIDE(i)));
    keys.emplace_back(g.HashIndex(), g.HashCheck());
  }
  // Taking stones back restores each earlier pair of keys exactly.
  for (int i = 59; i > 0; --i) {
    g.XlRemoveStone();
    ASSERT_EQ(std::make_pair(g.HashIndex(), g.HashCheck()), keys[i - 1]) << i;
  }
  g.XlRemoveStone();
  EXPECT_EQ(g.HashIndex(), 0u);
  // The same stones in another order give the same keys.
  GameInfo other;
  for (int i = 59; i >= 0; --i) other.XlPutStone(points[i], getSIDE(i));
  EXPECT_EQ(std::make_pair(other.HashIndex(), other.HashCheck()), keys[59]);
  // The rule is part of the table keys.
  other.SetForbid(false);
  const uint32_t off = other.TableCheckKey(), offIndex = other.TableIndexKey();
  other.SetForbid(true);
  EXPECT_NE(other.TableCheckKey(), off);
  EXPECT_NE(other.TableIndexKey(), offIndex);
}

// --- Transposition table -------------------------------------------------------

TEST(TranspositionTable, BoundsDepthsAndKeys) {
  GameInfo& g = Initialized();
  g.XlReset();
  g.XlPutStone(MAKEPOS(7, 7), Black);
  test::EngineAccess::StdDepth(g) = 4;
  struct Case {
    int flag, value, alpha, beta, expected;
  };
  for (const Case c :
       {Case{HTTEXACT, 3, -10, 10, 3}, Case{HTTALPHA, 2, 2, 10, 2}, Case{HTTALPHA, 2, 1, 10, UNV},
        Case{HTTBETA, 5, -10, 5, 5}, Case{HTTBETA, 5, -10, 6, UNV}, Case{7, 5, -10, 10, UNV}}) {
    g.XlWriteHashTT(6, c.value, c.flag);
    EXPECT_EQ(g.XlReadHashTT(c.alpha, c.beta, 6), c.expected) << "flag " << c.flag;
  }
  g.XlWriteHashTT(6, 3, HTTEXACT);
  EXPECT_EQ(g.XlReadHashTT(-10, 10, 7), UNV);  // stored shallower than asked
  EXPECT_EQ(g.XlReadHashTT(-10, 10, 5), 3);
  test::EngineAccess::StdDepth(g) = 5;  // stored under a smaller standard depth: ignored
  EXPECT_EQ(g.XlReadHashTT(-10, 10, 5), UNV);
  test::EngineAccess::StdDepth(g) = 4;
  g.SetForbid(!g.IsForbid());  // another rule: another entry
  EXPECT_EQ(g.XlReadHashTT(-10, 10, 5), UNV);
  g.SetForbid(!g.IsForbid());
  g.XlPutStone(MAKEPOS(8, 8), White);  // another position
  EXPECT_EQ(g.XlReadHashTT(-10, 10, 5), UNV);
  g.XlRemoveStone();
  g.SignalTimeOut();  // nothing is written while stopping
  g.XlWriteHashTT(6, -4, HTTEXACT);
  g.ClearTimeOutUnlessStopped();
  EXPECT_EQ(g.XlReadHashTT(-10, 10, 5), 3);
  test::EngineAccess::StdDepth(g) = 0;
  g.XlReset();
}

// --- Move ordering ----------------------------------------------------------------

std::vector<int> Order(const GameInfo& g, int side) {
  std::vector<int> out;
  for (const HISTORYNODE* n = g.HistoryHead(side); n; n = n->pRight) {
    if (n->pRight) {
      EXPECT_EQ(n->pRight->pLeft, n);
    }
    out.push_back(n->p);
  }
  // The move generator's copy of the list follows it.
  for (size_t i = 0; i < out.size() && i < kBoardPoints; ++i) {
    EXPECT_EQ(test::EngineAccess::Order(g)[side][i], out[i]) << "place " << i;
    EXPECT_EQ(test::EngineAccess::Rank(g)[side][out[i]], i);
  }
  return out;
}

TEST(MoveOrdering, StartsFromTheCornerAndMovesByValue) {
  GameInfo g;
  g.XlInitialize();
  for (int side = 0; side < 2; ++side) {
    const std::vector<int> order = Order(g, side);
    ASSERT_EQ(order.size(), 225u);
    EXPECT_EQ(order[0], MAKEPOS(14, 14));
    EXPECT_EQ(order[1], MAKEPOS(14, 13));
    EXPECT_EQ(order[15], MAKEPOS(13, 14));
    EXPECT_EQ(order.back(), MAKEPOS(0, 0));
  }
  // (0,0) rises to the head; (1,1) with the same value stays behind it.
  g.XlAdjustHistoryOrder(MAKEPOS(0, 0), Black, 8);
  g.XlAdjustHistoryOrder(MAKEPOS(1, 1), Black, 8);
  std::vector<int> order = Order(g, Black);
  EXPECT_EQ(order[0], MAKEPOS(0, 0));
  EXPECT_EQ(order[1], MAKEPOS(1, 1));
  EXPECT_EQ(order.size(), 225u);
  // A value between moves past the lower ones only.
  g.XlAdjustHistoryOrder(MAKEPOS(5, 5), Black, 4);
  order = Order(g, Black);
  EXPECT_EQ(order[2], MAKEPOS(5, 5));
  g.XlAdjustHistoryOrder(MAKEPOS(5, 5), Black, 60);
  EXPECT_EQ(Order(g, Black)[0], MAKEPOS(5, 5));
  EXPECT_EQ(Order(g, White)[0], MAKEPOS(14, 14));  // the other side's list is untouched

  // A reset scales the values down so the head is about 8, keeping the order.
  const std::vector<int> before = Order(g, Black);
  g.XlReset();
  EXPECT_LE(g.HistoryHead(Black)->value, 8u);
  EXPECT_EQ(Order(g, Black), before);
}

// --- Set-up ------------------------------------------------------------------------

TEST(SetUp, RunsOutOfMemoryAndRetries) {
  std::vector<std::string> log;
  SetEngineLogSink([&](const std::string& line) { log.push_back(line); });
  GameInfo g;
  size_t big = 0;
  g.SetTableAllocator([&](size_t bytes) -> void* {
    if (bytes >= sizeof(HASHTTITEM) * HASHTT_SIZE) {
      ++big;
      return nullptr;  // the transposition table does not fit
    }
    return std::calloc(1, bytes);
  });
  g.XlInitialize();
  EXPECT_FALSE(g.Initialized());
  EXPECT_GE(big, 1u);
  EXPECT_TRUE(
      test::EngineAccess::NeedInitCache(g));  // disposed: the next set-up rebuilds the tables
  EXPECT_EQ(test::EngineAccess::SegmentTables(g)[1][15], nullptr);
  EXPECT_NE(std::find(log.begin(), log.end(), "Initializing stop because _hashTT == null"),
            log.end());
  // Rules still work, evaluating segments directly.
  g.SetForbid(true);
  for (int x : {5, 6}) g.XlPutStone(MAKEPOS(x, 7), Black);
  for (int y : {5, 6}) g.XlPutStone(MAKEPOS(7, y), Black);
  EXPECT_TRUE(g.XlIsF(MAKEPOS(7, 7)));
  // The four-threat search runs without its table.
  g.SetVc4Limit(NOR_VC4_NODE);
  EXPECT_NE(g.QVC4(Black, nullptr), UNV);

  // With memory the next try succeeds.
  g.SetTableAllocator(nullptr);
  log.clear();
  g.XlInitialize();
  EXPECT_TRUE(g.Initialized());
  EXPECT_FALSE(test::EngineAccess::NeedInitCache(g));
  EXPECT_EQ(log,
            (std::vector<std::string>{"HelloWorld::XlInitialize() is go", "Initializing run"}));
  g.XlInitialize();  // once only
  EXPECT_EQ(log.back(), "HelloWorld::XlInitialize() is go");
  SetEngineLogSink(nullptr);
}

TEST(SetUp, StopsWhenTheExitFlagIsSet) {
  std::vector<std::string> log;
  SetEngineLogSink([&](const std::string& line) { log.push_back(line); });
  std::atomic<bool> exiting{true};
  GameInfo g;
  g.SetExitFlag(&exiting);
  g.XlInitialize();
  EXPECT_FALSE(g.Initialized());
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "HelloWorld::XlInitCache stop because g_bIsPlayerExit true"),
            log.end());
  SetEngineLogSink(nullptr);
}

}  // namespace
}  // namespace gomoku
