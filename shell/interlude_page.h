// InterludePage: what the desktop shows in place of a rewarded video, since
// there is no advertising network there: "广告播放中…" over the screen with a
// three-second countdown, after which the video counts as watched.
//
//   InterludePage::Play(ui, [] { host says: watched });  // opens the page
#pragma once

#include <functional>

#include "shell/page.h"

namespace gomoku {

class InterludePage : public Page {
 public:
  static constexpr const char* kName = "InterludePage";
  static constexpr int kSeconds = 3;
  static void Register();
  using Page::Page;

  // Opens the interlude on the pop-up layer; watched runs when it ends.
  // False when the page cannot be shown (then nothing runs).
  static bool Play(UIManager& ui, std::function<void()> watched);

  void Start() override;

 private:
  void Tick();

  std::function<void()> watched_;
  int left_ = kSeconds;
};

}  // namespace gomoku
