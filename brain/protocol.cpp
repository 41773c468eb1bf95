/*
 * Turns command text into words, numbers and points, and points back into text. The parsers are
 * layered: ParsePoint takes two numbers from ParseInts, which reads each part with ParseInt, and
 * BoardPoint checks the range last. Bad input comes back as a verdict, or as false with a reason
 * to show. A number too big to hold is kept apart from text that is no number, so callers can
 * treat the two differently.
 */
#include "brain/protocol.h"

#include <cctype>
#include <limits>

namespace gomoku {

// ---------------------------------------------------------------------------
// Lines

bool LineReader::Next(std::string& line) {
  line.clear();
  char c;
  while (in_.get(c)) {
    // At CR LF the CR already ends the line; the LF is then met by the next call as an empty line
    // and skipped. No look-ahead is needed, so a lone CR does not block waiting for another
    // character.
    if (c == '\n' || c == '\r') {
      if (!line.empty()) return true;
      continue;
    }
    line.push_back(c);
  }
  // A last line without a line end still counts as a line.
  return !line.empty();
}

// ---------------------------------------------------------------------------
// Words

std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return std::string(text.substr(b, e - b));
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Text that begins with a blank gives an empty word and leaves everything in rest. word must not
// be the same object as text, since it is assigned before rest is cut.
void SplitWord(const std::string& text, std::string& word, std::string& rest) {
  size_t i = 0;
  while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  word = text.substr(0, i);
  rest = Trim(std::string_view(text).substr(i));
}

// ---------------------------------------------------------------------------
// Numbers

Parsed ParseInt(std::string_view text, int64_t& out) {
  const std::string t = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size()) return Parsed::kMalformed;
  // The magnitude, up to the largest one int64_t holds with this sign.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  bool beyond = false;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return Parsed::kMalformed;
    const unsigned digit = static_cast<unsigned>(t[i] - '0');
    // Tests before multiplying, so magnitude never passes limit. For positive numbers,
    // 922337203685477580 may take a 7 but not an 8, because (limit - 8) / 10 is one less. After an
    // overflow the loop still runs on, so a later letter makes the text malformed rather than too
    // large.
    if (beyond || magnitude > (limit - digit) / 10)
      beyond = true;
    else
      magnitude = magnitude * 10 + digit;
  }
  if (beyond) {
    out = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return negative ? Parsed::kTooSmall : Parsed::kTooLarge;
  }
  // 2^63 becomes INT64_MIN: the conversion wraps modulo 2^64.
  out = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
  return Parsed::kNumber;
}

std::string NumberProblem(Parsed parsed, const std::string& text) {
  switch (parsed) {
    case Parsed::kNumber: return "";
    case Parsed::kMalformed: return "'" + text + "' is not a whole number";
    case Parsed::kTooLarge: return text + " is too large";
    case Parsed::kTooSmall: return text + " is too small";
  }
  return "";
}

Parsed ParseInts(std::string_view text, size_t count, int64_t* values, std::string* beyond) {
  size_t n = 0;
  Parsed verdict = Parsed::kNumber;
  while (true) {
    // Checked before the write, so a surplus part never lands beyond the count values the caller
    // provides. "1,2," with count 2 fails here, on the empty part after the last comma.
    if (n == count) return Parsed::kMalformed;
    const size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    const Parsed p = ParseInt(part, values[n]);
    if (p == Parsed::kMalformed) return p;
    // Only the first number out of range is recorded, but the loop goes on: a malformed part
    // further along outranks it.
    if (p != Parsed::kNumber && verdict == Parsed::kNumber) {
      verdict = p;
      *beyond = Trim(part);
    }
    ++n;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return n == count ? verdict : Parsed::kMalformed;
}

// ---------------------------------------------------------------------------
// Points

bool BoardPoint(int64_t x, int64_t y, int& p, std::string& error) {
  // The range is checked while the values are still 64 bits wide; narrowing first could turn
  // 4294967296 into 0 and accept it.
  if (x < 0 || x >= BW || y < 0 || y >= BW) {
    error = "point " + std::to_string(x) + "," + std::to_string(y) + " is off the 15 x 15 board";
    return false;
  }
  p = MAKEPOS(static_cast<int>(x), static_cast<int>(y));
  return true;
}

bool ParsePoint(const std::string& text, int& p, std::string& error) {
  int64_t v[2];
  std::string beyond;
  const Parsed parsed = ParseInts(text, 2, v, &beyond);
  if (parsed == Parsed::kMalformed) {
    error = "malformed point '" + text + "': expected x,y";
    return false;
  }
  if (parsed != Parsed::kNumber) {
    error = "point " + text + ": " + NumberProblem(parsed, beyond) + " for the 15 x 15 board";
    return false;
  }
  return BoardPoint(v[0], v[1], p, error);
}

bool Occupied(const POSFORMAT& record, int p) {
  for (int i = 0; i < record.num; ++i)
    if (record.pos[i] == p) return true;
  return false;
}

std::string PointText(int p) { return std::to_string(POSX(p)) + "," + std::to_string(POSY(p)); }

std::string PointsText(std::span<const uint8_t> points) {
  std::string text;
  for (uint8_t p : points) {
    if (!text.empty()) text += ' ';
    text += PointText(p);
  }
  return text;
}

// ---------------------------------------------------------------------------
// INFO rule

RuleChoice ChooseRule(int64_t v) {
  RuleChoice c;
  if (v & 8) {
    c.text = "INFO rule " + std::to_string(v) + ": caro is not supported";
  } else if ((v & 4) || v == 2) {
    c.ok = c.forbid = true;
    if (v == 2) c.text = "rule 2 is taken as renju: Black's forbidden moves apply";
  } else {
    c.ok = true;
    if (v & 1)
      c.text = "rule " + std::to_string(v) +
               ": without the forbidden rule this engine counts an overline as five "
               "for both sides";
  }
  return c;
}

}  // namespace gomoku
