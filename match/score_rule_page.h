// ScoreRulePage: how scores work, in three pictures (experience against the
// AI, the online score and its ranks, challenges) with index marks. A
// horizontal drag over the pictures of kDragUnits or more pages them: to the
// left the next, to the right the previous, wrapping round.
//
//   pictures "bg/pictures/picture_<n>", marks "bg/marks/mark_<n>",
//   drag area "bg/dragArea", close "bg/btn_close"
//
// PageAfterDrag is the paging rule, shared with the forbidden-move pages.
#pragma once

#include "shell/page.h"

namespace gomoku {

// The picture shown after a drag of dx canvas units from index among count:
// a drag shorter than kDragUnits keeps it; a drag to the left goes forward
// when leftShowsNext, else back; both wrap round.
inline constexpr float kDragUnits = 5.0f;
int PageAfterDrag(int index, int count, float dx, bool leftShowsNext);

// Pictures with index marks, paged by drags over an area: the part both rule
// pages share. Bound to its page's nodes by Bind().
class PictureStrip {
 public:
  void Bind(const Page& page, int count, bool leftShowsNext);
  void Show(int index);
  int Current() const { return index_; }

 private:
  const Page* page_ = nullptr;
  int count_ = 0;
  bool left_shows_next_ = true;
  int index_ = 0;
  float down_x_ = 0;
};

class ScoreRulePage : public Page {
 public:
  static constexpr const char* kName = "ScoreRulePage";
  static constexpr int kPictures = 3;
  static void Register();
  using Page::Page;

  void Start() override;
  PictureStrip& strip() { return strip_; }

 private:
  PictureStrip strip_;
};

}  // namespace gomoku
