// The line stream: what an ostream writes through it arrives as whole lines,
// however the writes are cut, and an unfinished line is not lost.
#include "platform/line_stream.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace gomoku {
namespace {

// Each case streams its pieces in turn and compares the lines the callback received. The pieces
// deliberately do not match the lines, since an ostream may hand over text in any portions.
TEST(LineStream, WritesArriveAsWholeLinesWithoutTheirNewline) {
  struct Case {
    const char* name;
    std::vector<std::string> writes;
    std::vector<std::string> lines;
  } cases[] = {
      {"one write a line",
       {"host: exitGame\n", "select level 0\n"},
       {"host: exitGame", "select level 0"}},
      {"a line in pieces", {"select ", "level ", "0", "\n"}, {"select level 0"}},
      {"two lines in one write", {"a\nb\n"}, {"a", "b"}},
      {"an empty line is kept", {"\n"}, {""}},
      {"an unfinished line comes at the end", {"done\nhalf"}, {"done", "half"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    {
      // The inner scope ends the stream before the check, so "half", which has no newline, has had
      // both the flush and the destructor to bring it out.
      LineStream lines([&](const std::string& line) { got.push_back(line); });
      std::ostream out(&lines);
      for (const std::string& w : c.writes) out << w;
      out << std::flush;
    }
    EXPECT_EQ(got, c.lines) << c.name;
  }
}

TEST(LineStream, ARedirectedClogReachesTheFunctionUntilItIsRestored) {
  std::vector<std::string> got;
  LineStream lines([&](const std::string& line) { got.push_back(line); });
  std::streambuf* old = std::clog.rdbuf(&lines);
  std::clog << "host: "
            << "showPrivicePrompt"
            << "\n"
            << 42 << std::endl;
  // clog is global and does not own its buffer. It has to get the old one back before lines is
  // destroyed, or later output would go through a dangling pointer.
  std::clog.rdbuf(old);
  EXPECT_EQ(got, (std::vector<std::string>{"host: showPrivicePrompt", "42"}));
}

}  // namespace
}  // namespace gomoku
