// A member that reads and writes one stored value through its owner's rules:
//   int v = save.ISMakeSure;   save.ISMakeSure = 1;   save.myMoveBack += 2;
// Each read asks the owner (and so the store) again; nothing is cached.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

namespace gomoku {

// T is what a read yields; SetT what a write takes (wider for the gold, whose
// sums are taken in 64 bits before the cap).
template <typename T, typename SetT = T>
class StoredProperty {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(SetT)>;

  StoredProperty(Getter get, Setter set) : get_(std::move(get)), set_(std::move(set)) {}
  StoredProperty(const StoredProperty&) = delete;

  T Get() const { return get_(); }
  void Set(SetT value) const { set_(std::move(value)); }

  operator T() const { return Get(); }
  StoredProperty& operator=(SetT value) {
    Set(std::move(value));
    return *this;
  }
  // Copies the value, not the binding: a.x = b.y stores b.y's value under x.
  StoredProperty& operator=(const StoredProperty& other) {
    Set(static_cast<SetT>(other.Get()));
    return *this;
  }

  // Arithmetic is done in 64 bits and saturates at the limits of SetT, so a
  // counter never wraps around.
  StoredProperty& operator+=(int64_t delta) requires std::integral<T> {
    Set(Saturate(static_cast<int64_t>(Get()), delta));
    return *this;
  }
  StoredProperty& operator-=(int64_t delta) requires std::integral<T> {
    return *this += delta == std::numeric_limits<int64_t>::min()
                        ? std::numeric_limits<int64_t>::max()
                        : -delta;
  }
  StoredProperty& operator++() requires std::integral<T> { return *this += 1; }
  StoredProperty& operator--() requires std::integral<T> { return *this -= 1; }
  T operator++(int) requires std::integral<T> {
    const T before = Get();
    *this += 1;
    return before;
  }
  T operator--(int) requires std::integral<T> {
    const T before = Get();
    *this -= 1;
    return before;
  }

 private:
  static SetT Saturate(int64_t value, int64_t delta) {
    int64_t sum;
    if (__builtin_add_overflow(value, delta, &sum))
      sum = delta > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    if (sum > static_cast<int64_t>(std::numeric_limits<SetT>::max()))
      return std::numeric_limits<SetT>::max();
    if (sum < static_cast<int64_t>(std::numeric_limits<SetT>::min()))
      return std::numeric_limits<SetT>::min();
    return static_cast<SetT>(sum);
  }

  Getter get_;
  Setter set_;
};

}  // namespace gomoku
