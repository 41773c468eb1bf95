// Reading UTF-8 text that may not be valid: names typed by players and texts
// read back from the store.
#pragma once

#include <cstddef>
#include <string_view>

namespace gomoku {

struct Utf8Char {
  char32_t code_point = 0;  // U+FFFD for an invalid sequence
  std::size_t length = 0;   // bytes taken from the text, at least 1
  bool valid = false;
};

// Decodes the character that starts at byte pos (pos < text.size()). An
// invalid sequence yields U+FFFD and takes its maximal invalid subpart (the
// Unicode recommended practice: a bad lead byte alone, or a good lead byte with
// the continuation bytes that still fit), so decoding never fails and never
// swallows a following valid character.
Utf8Char DecodeUtf8At(std::string_view text, std::size_t pos);

// The width of a nickname: its UTF-8 bytes minus its UTF-16 code units above
// 127, so an ASCII character counts 1, a Chinese character 2, a character
// outside the BMP 2. An invalid sequence counts as the U+FFFD that replaces
// it (2).
int DisplayLength(std::string_view text);

}  // namespace gomoku
