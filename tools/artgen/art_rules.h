// The pictures of the results and rule pages: the win and loss banners of the
// results panel, the four forbidden-move pictures (overline, double four,
// double three, the rule in short) and the three score-rule pictures
// (experience against the AI, the online score and ranks, challenges). Each
// is drawn from board fragments, stones, marks and arrows; the captions are
// the pages' own text.
#pragma once

#include <vector>

#include "tools/artgen/art.h"

namespace gomoku {

void AddRulePictures(std::vector<Picture>& pictures);

}  // namespace gomoku
