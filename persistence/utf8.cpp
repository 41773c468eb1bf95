#include "persistence/utf8.h"

namespace gomoku {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool InRange(unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; }

}  // namespace

Utf8Char DecodeUtf8At(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};

  // The number of continuation bytes and the range the first of them must lie
  // in; the range excludes overlong forms, surrogates and values past U+10FFFF.
  int extra = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  char32_t cp = 0;
  if (InRange(lead, 0xC2, 0xDF)) {
    extra = 1;
    cp = lead & 0x1F;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    extra = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    extra = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return {kReplacement, 1, false};  // a continuation byte, C0, C1 or F5..FF
  }

  std::size_t taken = 1;
  for (int i = 0; i < extra; ++i) {
    if (pos + taken >= text.size()) return {kReplacement, taken, false};
    const unsigned char b = byte(taken);
    if (!InRange(b, i == 0 ? lo : 0x80, i == 0 ? hi : 0xBF)) return {kReplacement, taken, false};
    cp = (cp << 6) | (b & 0x3F);
    ++taken;
  }
  return {cp, taken, true};
}

int DisplayLength(std::string_view text) {
  int length = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = DecodeUtf8At(text, pos);
    pos += c.length;
    if (!c.valid) {
      length += 2;  // U+FFFD: three UTF-8 bytes, one UTF-16 unit
    } else if (c.code_point < 0x80) {
      length += 1;
    } else {
      const int utf16_units = c.code_point > 0xFFFF ? 2 : 1;
      length += static_cast<int>(c.length) - utf16_units;
    }
  }
  return length;
}

}  // namespace gomoku
