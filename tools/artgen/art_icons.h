// The icons: brown line icons for the toolbar and menus, white-and-gold
// symbols for the home-page mode buttons, and the few full-colour ones (the
// round close button, gold, the padlock).
#pragma once

#include <vector>

#include "tools/artgen/art.h"

namespace gomoku {

void AddIconPictures(std::vector<Picture>& pictures);

}  // namespace gomoku
