// PageContext: what a page receives when the page manager builds it: the
// manager (and through it the services: save, clock, templates, system,
// timing, audio, settings, the online link, the events) and the typed
// arguments its opener gave. A page opened by name alone has none and
// takes its defaults.
//
//   ui.GetUI("GamePage", 0, MatchSetup::TwoPlayers());
//   // in GamePage's constructor: if (auto* setup = context.Args<MatchSetup>()) ...
#pragma once

#include <any>

namespace gomoku {

class UIManager;

struct PageContext {
  UIManager& ui;
  std::any args;

  template <class T>
  const T* Args() const {
    return std::any_cast<T>(&args);
  }
};

}  // namespace gomoku
