// RateNotice: the typed argument with which a page opens the store-rating
// page ("RatePage"): which notice picture it shows (2: unlock the locked
// modes and levels).
//
//   ui.GetUI("RatePage", 0, RateNotice{2});
#pragma once

namespace gomoku {

struct RateNotice {
  int notice = 0;
};

}  // namespace gomoku
