// ForbidInfoPage: the forbidden-move rules in four pictures (overline, double
// four, double three, the rule in short: Black only, White free, a five still
// wins) with index marks and a close button. A horizontal drag of kDragUnits
// or more over the pictures pages them: to the left the previous, to the
// right the next, wrapping round between the fourth and the first.
//
//   pictures "bg/pictures/picture_<n>", marks "bg/marks/mark_<n>",
//   drag area "bg/dragArea", close "bg/btn_close"
#pragma once

#include "match/score_rule_page.h"
#include "shell/page.h"

namespace gomoku {

class ForbidInfoPage : public Page {
 public:
  static constexpr const char* kName = "ForbidInfoPage";
  static constexpr int kPictures = 4;
  static void Register();
  using Page::Page;

  void Start() override;
  PictureStrip& strip() { return strip_; }

 private:
  PictureStrip strip_;
};

}  // namespace gomoku
