/*
 * Shows a countdown of kSeconds, closes itself and then runs the callback given to Play; if the
 * page is closed earlier, the callback does not run.
 */
#include "shell/interlude_page.h"

#include <string>

#include "shell/ui_manager.h"

namespace gomoku {

void InterludePage::Register() {
  UIManager::RegisterPage(kName, [](Node& page, const PageContext& context) {
    page.AddBehaviour<InterludePage>(context);
  });
}

bool InterludePage::Play(UIManager& ui, std::function<void()> watched) {
  Node* page = ui.GetUI(kName, 1);
  auto* interlude = page ? page->GetBehaviour<InterludePage>() : nullptr;
  if (!interlude) return false;
  // Set after the page was opened, yet in time: the first Tick comes a second after Start.
  interlude->watched_ = std::move(watched);
  return true;
}

void InterludePage::Start() {
  SetText("bg/text_count", std::to_string(left_));
  delays_.Interval(1000, [this] { Tick(); });
}

void InterludePage::Tick() {
  if (IsClosed()) return;
  --left_;
  SetText("bg/text_count", std::to_string(left_));
  // The label goes 3, 2, 1, 0, and the tick that shows 0 closes the page.
  if (left_ > 0) return;
  delays_.StopAll();
  Close();
  if (watched_) {
    auto watched = std::move(watched_);
    watched();
  }
}

}  // namespace gomoku
