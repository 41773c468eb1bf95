/*
 * Builds the picture list on the first call and keeps that one copy; the four Add calls, run in
 * sequence, fix its order.
 */
#include "tools/artgen/art.h"

#include "tools/artgen/art_icons.h"
#include "tools/artgen/art_rules.h"
#include "tools/artgen/art_scenes.h"
#include "tools/artgen/art_widgets.h"

namespace gomoku {

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = [] {
    std::vector<Picture> all;
    AddWidgetPictures(all);
    AddScenePictures(all);
    AddIconPictures(all);
    AddRulePictures(all);
    return all;
  }();
  return pictures;
}

}  // namespace gomoku
