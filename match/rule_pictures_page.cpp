/*
 * Pages a set of pictures by horizontal drags, one strip serving both rule pages. Touch down
 * stores the x position, touch up hands the distance to PageAfterDrag, and Show displays the index
 * it returns. Bind must come before Show, which does nothing without a page.
 */
#include "match/rule_pictures_page.h"

#include <cmath>
#include <string>

#include "shell/ui_manager.h"

namespace gomoku {

int PageAfterDrag(int index, int count, float dx, bool leftShowsNext) {
  if (count <= 0) return 0;
  if (std::fabs(dx) < kDragUnits) return index;
  const bool forward = (dx < 0) == leftShowsNext;
  // The remainder of a negative number is negative in C++, hence the added count: back from 0 of 3
  // gives -1, then 2.
  return ((forward ? index + 1 : index - 1) % count + count) % count;
}

void PictureStrip::Bind(const Page& page, int count, bool leftShowsNext) {
  page_ = &page;
  count_ = count;
  left_shows_next_ = leftShowsNext;
  if (Node* area = page.Find("bg/dragArea")) {
    // Both handlers capture this, so the strip must stay at its address while the area can call
    // them.
    area->onTouchDown = [this](Vec2 at) { down_x_ = at.x; };
    area->onTouchUp = [this](Vec2 at) {
      Show(PageAfterDrag(index_, count_, at.x - down_x_, left_shows_next_));
    };
  }
  Show(0);
}

void PictureStrip::Show(int index) {
  if (!page_ || index < 0 || index >= count_) return;
  index_ = index;
  const Color on{210, 85, 59, 255};
  const Color off{216, 182, 138, 255};
  for (int n = 0; n < count_; ++n) {
    const std::string suffix = std::to_string(n);
    if (Node* picture = page_->Find("bg/pictures/picture_" + suffix)) picture->visible = n == index;
    if (Node* mark = page_->Find("bg/marks/mark_" + suffix)) {
      mark->color = n == index ? on : off;
      mark->scale = n == index ? 1.25f : 1.0f;
    }
  }
}

void RulePicturesPage::Register() {
  for (const Rule rule : {kScoreRules, kForbidRules}) {
    // rule is captured by value, since the loop variable is gone when a page is created.
    UIManager::RegisterPage(rule.name, [rule](Node& page, const PageContext& context) {
      page.AddBehaviour<RulePicturesPage>(context, rule);
    });
  }
}

void RulePicturesPage::Start() {
  OnClick("bg/btn_close", [this] { Close(); });
  strip_.Bind(*this, rule_.pictures, rule_.leftShowsNext);
}

}  // namespace gomoku
