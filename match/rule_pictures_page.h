// RulePicturesPage: a rule told in pictures with index marks and a close
// button, paged by horizontal drags of kDragUnits or more over them. Two
// pages are one:
//   "ScoreRulePage"   how scores work, in three pictures (experience against
//                     the AI, the online score and its ranks, challenges);
//                     to the left the next, to the right the previous
//   "ForbidInfoPage"  the forbidden-move rules in four pictures (overline,
//                     double four, double three, the rule in short: Black
//                     only, White free, a five still wins); to the left the
//                     previous, to the right the next
// Both wrap round.
//
//   pictures "bg/pictures/picture_<n>", marks "bg/marks/mark_<n>",
//   drag area "bg/dragArea", close "bg/btn_close"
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

class RulePicturesPage : public Page {
 public:
  // One rule page: its template name, pictures and drag direction.
  struct Rule {
    const char* name;
    int pictures;
    bool leftShowsNext;
  };
  static constexpr Rule kScoreRules{"ScoreRulePage", 3, true};
  static constexpr Rule kForbidRules{"ForbidInfoPage", 4, false};
  // Registers both pages.
  static void Register();

  RulePicturesPage(const PageContext& context, Rule rule) : Page(context), rule_(rule) {}
  void Start() override;
  PictureStrip& strip() { return strip_; }

 private:
  Rule rule_;
  PictureStrip strip_;
};

}  // namespace gomoku
