#include "engine/level_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/board.h"
#include "tests/engine/position.h"

namespace gomoku {
namespace {

using test::ParsePoints;
using test::RecordOf;

bool Played(const POSFORMAT& record, int p) {
  return std::find(record.pos.begin(), record.pos.begin() + record.num, p) !=
         record.pos.begin() + record.num;
}

// A record that cannot be played on gets no move at any level (the quick
// AI's boards are not filled with part of it), and the player goes on to
// play the next good record.
TEST(LevelPlayer, BadRecordsGetNoMove) {
  const POSFORMAT good = RecordOf(ParsePoints("h8 i9 g7 j10"));
  POSFORMAT offBoard = RecordOf(ParsePoints("h8 i9"));
  offBoard.pos[offBoard.num++] = MAKEPOS(15, 3);  // x = 15
  offBoard.pos[offBoard.num++] = MAKEPOS(6, 6);
  struct Case {
    const char* name;
    POSFORMAT record;
  };
  for (int level = 0; level <= 3; ++level) {
    LevelPlayer player(level, false, 7);
    for (const Case& c : {Case{"off the board", offBoard},
                          Case{"a repeated point", RecordOf(ParsePoints("h8 i9 h8"))}}) {
      EXPECT_EQ(player.Choose(c.record), PASS) << c.name << ", level " << level;
      const int p = player.Choose(good);
      EXPECT_TRUE(PosInBoard(p) && !Played(good, p))
          << "after " << c.name << ", level " << level << ": " << p;
    }
  }
}

}  // namespace
}  // namespace gomoku
