/*
 * Pins down which characters count as symbols in a name, as decided by GameSave::IsSymbol,
 * IsNameSymbol and IsUnicodePunctuation. The first test runs a table of code points from several
 * scripts through GameSave::IsSymbol. The second splits ASCII in two: marks that Unicode itself
 * classes as punctuation, and signs that count as name symbols although Unicode does not.
 */
#include "persistence/punctuation.h"

#include <gtest/gtest.h>

#include "persistence/game_save.h"

namespace gomoku {
namespace {

TEST(NameSymbols, PunctuationOfAnyScriptAndTheAsciiSymbolsAreSymbols) {
  struct Case {
    char32_t c;
    bool symbol;
  };
  for (const Case& c : {
           Case{U'!', true},      Case{U'/', true},    Case{U':', true},   Case{U'@', true},
           Case{U'[', true},      Case{U'`', true},    Case{U'{', true},   Case{U'~', true},
           Case{U'$', true},      Case{U'+', true},    Case{U'|', true},   Case{U'_', true},
           Case{U'a', false},     Case{U'Z', false},   Case{U'0', false},  Case{U' ', false},
           Case{0x7F, false},     Case{0x20, false},   Case{0x3001, true},  // 、 ideographic comma
           Case{0x3002, true},                          // 。 ideographic full stop
           Case{0x300C, true},                          // 「
           Case{0x301C, true},                          // 〜 wave dash
           Case{0x30FB, true},                          // ・ katakana middle dot
           Case{0xFF01, true},                          // ！
           Case{0xFF0C, true},                          // ，
           Case{0xFF1F, true},                          // ？
           Case{0xFF65, true},                          // ･ halfwidth middle dot
           Case{0x2014, true},                          // — em dash
           Case{0x2026, true},                          // … ellipsis
           Case{0x00A1, true},                          // ¡
           Case{0x00BF, true},                          // ¿
           Case{0x055C, true},                          // Armenian exclamation
           Case{0x1F8FF, false},  Case{0x16E97, true},  // a punctuation mark outside the BMP
           Case{0x3000, false},  // ideographic space is a space, not punctuation
           Case{0xFF0B, false},  // ＋ is a math symbol, not punctuation
           Case{0x00A5, false},  // ¥ is a currency symbol
           Case{0x4E94, false},  // 五
           Case{0xFF21, false},  // Ａ
           Case{0x10FFFF, false},
       }) {
    // The trace prints the code point as a decimal number, which tells apart rows whose glyphs
    // look alike or do not print.
    SCOPED_TRACE(static_cast<uint32_t>(c.c));
    EXPECT_EQ(GameSave::IsSymbol(c.c), c.symbol);
  }
}

TEST(NameSymbols, AsciiPunctuationIsUnicodePunctuationButNotTheMathOrCurrencySigns) {
  for (char32_t c : {U'!', U'"', U'#', U'%', U'&', U'*', U',', U'.', U'?', U'\\', U'}'}) {
    EXPECT_TRUE(IsUnicodePunctuation(c)) << static_cast<uint32_t>(c);
  }
  // These nine are the printable ASCII characters that Unicode puts in its symbol categories
  // (math, currency, modifier) and not in punctuation. Only the ASCII ones are let in this way:
  // '+' is a name symbol, while its fullwidth form U+FF0B in the table above is not.
  for (char32_t c : {U'$', U'+', U'<', U'=', U'>', U'^', U'`', U'|', U'~'}) {
    EXPECT_FALSE(IsUnicodePunctuation(c)) << static_cast<uint32_t>(c);
    EXPECT_TRUE(IsNameSymbol(c)) << static_cast<uint32_t>(c);
  }
}

}  // namespace
}  // namespace gomoku
