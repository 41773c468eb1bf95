// The text of the Gomocup protocol: the command lines a manager sends and the
// pieces of the brain's answers. Nothing here holds a game; GomocupBrain reads
// lines with these and dispatches them.
//
//   Lines ............ LineReader: CR LF, LF or CR line ends; empty lines skipped
//   Words ............ Trim, Upper, Lower, SplitWord (the command and its rest)
//   Numbers .......... ParseInt, ParseInts (comma-separated), NumberProblem.
//                      A whole number beyond int64_t is saturated and reported
//                      as too large or too small; the caller decides whether
//                      that refuses it or clamps it.
//   Points ........... BoardPoint, ParsePoint ("x,y"), Occupied, PointText,
//                      PointsText
//   INFO rule ........ ChooseRule (the bitmask to the forbidden-rule switch)
//   ABOUT ............ kAboutText
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>

#include "engine/board.h"

namespace gomoku {

// Splits a stream into lines at CR LF, LF or CR; empty lines are skipped.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}
  // The next non-empty line without its end; false at the end of input.
  bool Next(std::string& line);

 private:
  std::istream& in_;
};

// text without leading and trailing blanks.
std::string Trim(std::string_view text);
std::string Upper(std::string text);
std::string Lower(std::string text);
// The first word of text and the trimmed rest.
void SplitWord(const std::string& text, std::string& word, std::string& rest);

// How a number argument reads.
enum class Parsed {
  kNumber,     // a whole number that fits int64_t
  kMalformed,  // not a whole number
  kTooLarge,   // a whole number above INT64_MAX; the value is INT64_MAX
  kTooSmall,   // a whole number below INT64_MIN; the value is INT64_MIN
};

// A whole number, optionally signed, with surrounding blanks allowed. One out
// of int64_t's range is saturated and said so.
Parsed ParseInt(std::string_view text, int64_t& out);
// What ParseInt's verdict on text says; empty for a number.
std::string NumberProblem(Parsed parsed, const std::string& text);
// Exactly count comma-separated whole numbers. The first problem: kMalformed
// for a wrong count or a bad number, else the first number beyond int64_t
// (its text in *beyond).
Parsed ParseInts(std::string_view text, size_t count, int64_t* values, std::string* beyond);

// Coordinates to a packed point; false with the reason when off the board.
bool BoardPoint(int64_t x, int64_t y, int& p, std::string& error);
// "x,y" to a packed point; false with the reason.
bool ParsePoint(const std::string& text, int& p, std::string& error);
// The point p holds a stone of the record.
bool Occupied(const POSFORMAT& record, int p);
// The packed point p as the protocol writes it: "x,y".
std::string PointText(int p);
// Packed points as the protocol writes them, space-separated: "x,y x,y".
std::string PointsText(std::span<const uint8_t> points);

// How INFO rule maps onto the forbidden-rule switch.
struct RuleChoice {
  bool ok = false;
  bool forbid = false;
  std::string text;  // the error, or a MESSAGE to show; may be empty
};
// v is a bitmask 0..15.
RuleChoice ChooseRule(int64_t v);

// The answer to ABOUT.
inline constexpr const char* kAboutText =
    "name=\"pbrain-gomoku\", version=\"0.1.0\", author=\"the Gomoku project\", country=\"-\"";

}  // namespace gomoku
