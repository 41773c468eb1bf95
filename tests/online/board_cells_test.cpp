/*
 * Checks the packed board, where an index is y * 16 + x with both from 0 to 14, and the reading of
 * cells, which turns an unusable entry into 0 and reports it.
 */
#include "online/board_cells.h"

#include <gtest/gtest.h>

namespace gomoku::online {
namespace {

TEST(OnBoard, IsTheFifteenByFifteenBoardOfPackedPoints) {
  for (int index : {0, 14, 16, 112, 224, 238}) EXPECT_TRUE(OnBoard(index)) << index;
  // 15 is x 15 in row 0, 239 is x 15 in row 14, and 240 starts row 15.
  for (int index : {-1, 15, 31, 239, 240, 255, 256}) EXPECT_FALSE(OnBoard(index)) << index;
}

TEST(BoardCells, KeepsWhatIsOnTheBoard) {
  std::vector<std::string> ignored;
  EXPECT_EQ(BoardCells({Json(0), Json(1), Json("2")}, &ignored), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(ignored.empty());
  EXPECT_EQ(BoardCells({}, &ignored), std::vector<int>{});
  EXPECT_EQ(BoardCells({Json(-1), Json(nullptr), Json::array()}, &ignored),
            (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(ignored.size(), 3u);
}

}  // namespace
}  // namespace gomoku::online
