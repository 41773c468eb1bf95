// Which characters count as symbols in a player's name.
#pragma once

namespace gomoku {

// True for a character of the Unicode punctuation categories (Pc, Pd, Ps, Pe,
// Pi, Pf, Po), in any plane.
bool IsUnicodePunctuation(char32_t c);

// Unicode punctuation, plus the ASCII symbols 33-47, 58-64, 91-96 and 123-126
// (which adds $ + < = > ^ ` | ~ to the ASCII punctuation).
bool IsNameSymbol(char32_t c);

}  // namespace gomoku
