// NoticePage: the announcement; its text is part of the page template.
#pragma once

#include "shell/page.h"

namespace gomoku {

class NoticePage : public Page {
 public:
  static constexpr const char* kName = "NoticePage";
  static void Register();
  using Page::Page;
  void Start() override;
};

}  // namespace gomoku
