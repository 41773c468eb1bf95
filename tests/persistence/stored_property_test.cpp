/*
 * Exercises StoredProperty, which reads and writes a value through a getter and a setter supplied
 * by its owner. Each test binds these to local variables, so the effect of an operator shows in
 * the variable and in what the setter received.
 */
#include "persistence/stored_property.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace gomoku {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(StoredProperty, ArithmeticSaturatesInsteadOfWrapping) {
  constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
  struct Case {
    int start;
    char op;
    int64_t delta;
    int expected;
  };
  // Two rows overflow even 64 bits: -1 + kMin64, and 0 - kMin64, whose negated delta does not
  // exist in int64_t. Subtracting by adding -delta would therefore fail.
  for (const Case& c :
       {Case{1, '+', 2, 3}, Case{5, '+', -7, -2}, Case{kMax, '+', 1, kMax},
        Case{kMin, '+', -1, kMin}, Case{0, '+', kMax64, kMax}, Case{-1, '+', kMin64, kMin},
        Case{5, '-', 7, -2}, Case{kMin, '-', 1, kMin}, Case{kMax, '-', -1, kMax},
        Case{0, '-', kMin64, kMax}, Case{0, '-', kMax64, kMin}}) {
    SCOPED_TRACE(::testing::Message() << c.start << " " << c.op << " " << c.delta);
    int value = c.start;
    StoredProperty<int> p([&] { return value; }, [&](int v) { value = v; });
    if (c.op == '+') {
      p += c.delta;
    } else {
      p -= c.delta;
    }
    EXPECT_EQ(value, c.expected);
  }
}

TEST(StoredProperty, IncrementsAndCopiesGoThroughTheSetter) {
  int a = 1, b = 10, writes = 0;
  StoredProperty<int> pa([&] { return a; }, [&](int v) { a = v, ++writes; });
  StoredProperty<int> pb([&] { return b; }, [&](int v) { b = v, ++writes; });
  EXPECT_EQ(pa++, 1);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(static_cast<int>(++pa), 3);
  --pa;
  EXPECT_EQ(pa--, 2);
  EXPECT_EQ(a, 1);
  pa = pb;  // the value, not the binding
  EXPECT_EQ(a, 10);
  pb = 20;
  EXPECT_EQ(a, 10);
  // Four steps up or down, pa = pb and pb = 20 make six writes.
  EXPECT_EQ(writes, 6);
}

TEST(StoredProperty, AWideSetterGetsTheWholeSum) {
  int stored = std::numeric_limits<int>::max() - 1;
  int64_t last_set = 0;
  StoredProperty<int, int64_t> gold([&] { return stored; }, [&](int64_t v) { last_set = v; });
  gold += 10;
  // The setter's wider type lifts the clamp: kMax - 1 + 10 arrives as kMax + 9.
  EXPECT_EQ(last_set, int64_t{std::numeric_limits<int>::max()} + 9);
}

}  // namespace
}  // namespace gomoku
