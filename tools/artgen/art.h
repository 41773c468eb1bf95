// The game's pictures: every PNG the generator writes, with its size and the
// function that draws it.
//
//   Picture ........ a file name (under art/), its size in pixels, and how to
//                    draw it
//   Pictures ....... the whole list, in the order the files are written
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/raster.h"

namespace gomoku {

struct Picture {
  std::string file;  // e.g. "panel.png"
  int width = 0;
  int height = 0;
  std::string what;  // a few words for the listing
  std::function<void(Canvas&)> draw;
};

const std::vector<Picture>& Pictures();

}  // namespace gomoku
