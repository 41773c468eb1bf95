// The window's size when none is asked for: the page's shape, shrunk to fit
// the screen's usable area with the window's title bar and frame.
#include "platform/game_window.h"

#include <gtest/gtest.h>

namespace gomoku {
namespace {

TEST(GameWindowSize, FitsTheUsableAreaKeepingThePageShape) {
  struct Case {
    Vec2 usable, window;
  } cases[] = {
      {{1920, 1080}, {540, 960}},  // room enough: the preferred size
      {{1280, 1024}, {540, 960}},
      {{1440, 900}, {470, 836}},  // a 900-pixel screen: the title bar stays on it
      {{1366, 728}, {374, 664}},  // a laptop with a panel
      {{400, 1200}, {384, 683}},  // narrow: the width decides
      {{300, 200}, {180, 320}},   // tiny: never below the least height
  };
  for (const Case& c : cases) {
    const Vec2 got = GameWindow::FitSize(GameWindow::kPreferredSize, c.usable);
    EXPECT_EQ(got.x, c.window.x) << c.usable.x << "x" << c.usable.y;
    EXPECT_EQ(got.y, c.window.y) << c.usable.x << "x" << c.usable.y;
  }
}

}  // namespace
}  // namespace gomoku
