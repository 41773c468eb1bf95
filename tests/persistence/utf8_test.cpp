#include "persistence/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "persistence/game_save.h"

namespace gomoku {
namespace {

using namespace std::string_literals;

TEST(Utf8, DecodesValidCharactersAndReplacesEachMaximalInvalidSubpart) {
  struct Case {
    std::string text;
    char32_t code_point;
    size_t length;
    bool valid;
  };
  for (const Case& c : {
           Case{"a", U'a', 1, true},
           Case{"\0"s, 0, 1, true},
           Case{"é", 0xE9, 2, true},
           Case{"五", 0x4E94, 3, true},
           Case{"😀", 0x1F600, 4, true},
           Case{"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
           Case{"\x80", 0xFFFD, 1, false},              // a lone continuation byte
           Case{"\xC0\xAF", 0xFFFD, 1, false},          // overlong: C0 is never a lead
           Case{"\xE0\x80\x80", 0xFFFD, 1, false},      // overlong three-byte form
           Case{"\xED\xA0\x80", 0xFFFD, 1, false},      // a UTF-16 surrogate
           Case{"\xF4\x90\x80\x80", 0xFFFD, 1, false},  // past U+10FFFF
           Case{"\xFF", 0xFFFD, 1, false},
           Case{"\xE4\xBA", 0xFFFD, 2, false},  // cut short at the end of the text
           Case{"\xE4\xBA"
                "a",
                0xFFFD, 2, false},  // cut short: the 'a' is not swallowed
           Case{"\xF0\x9F\x98", 0xFFFD, 3, false},
       }) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    const Utf8Char got = DecodeUtf8At(c.text, 0);
    EXPECT_EQ(got.code_point, c.code_point);
    EXPECT_EQ(got.length, c.length);
    EXPECT_EQ(got.valid, c.valid);
  }
}

TEST(Utf8, NicknameLengthCountsAsciiOneAndChineseTwo) {
  struct Case {
    std::string text;
    int length;
  };
  for (const Case& c : {
           Case{"", 0},
           Case{"ab", 2},
           Case{"五子", 4},
           Case{"a五b", 4},
           Case{"é", 1},     // two bytes, one UTF-16 unit
           Case{"😀", 2},     // four bytes, two UTF-16 units
           Case{"，", 2},    // fullwidth comma
           Case{"\xFF", 2},  // each invalid subpart counts as U+FFFD
           Case{"\xE4\xBA"
                "a",
                3},
           Case{"\xED\xA0\x80", 6},
           Case{"a\0b"s, 3},
       }) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(GameSave::StringLength(c.text), c.length);
  }
}

TEST(Utf8, LengthOfAnyBytesNeverReadsPastTheText) {
  // Every lead byte followed by every possible cut: ASan catches an over-read.
  for (int lead = 0; lead < 256; ++lead) {
    for (size_t extra = 0; extra < 4; ++extra) {
      std::string text(1 + extra, '\x80');
      text[0] = static_cast<char>(lead);
      const int length = DisplayLength(text);
      EXPECT_GE(length, 1);
      EXPECT_LE(length, static_cast<int>(2 * text.size()));
    }
  }
}

}  // namespace
}  // namespace gomoku
