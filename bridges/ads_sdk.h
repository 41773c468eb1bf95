// ADSDK: the maker's SDK facade, as far as the game asks it today: whether
// the SDK allows a store-rating prompt (the rate-to-unlock locks depend on
// it). The desktop has no store, so by default it never does.
#pragma once

namespace gomoku {

class ADSDK {
 public:
  virtual ~ADSDK() = default;
  virtual bool AllowRating() const { return allowRating; }
  bool allowRating = false;
};

}  // namespace gomoku
