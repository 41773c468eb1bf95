/*
 * Gathers written characters into a pending line and hands it to the function when its newline
 * arrives. Both write paths meet in Put, which calls the function under the lock, so that function
 * must not write to the same stream.
 */
#include "platform/line_stream.h"

namespace gomoku {

LineStream::LineStream(std::function<void(const std::string& line)> onLine)
    : onLine_(std::move(onLine)) {}

LineStream::~LineStream() { Flush(); }

void LineStream::Flush() {
  std::string line;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (line_.empty()) return;
    // Taken out under the lock, so two flushes cannot deliver the same text.
    line.swap(line_);
  }
  if (onLine_) onLine_(line);
}

LineStream::int_type LineStream::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  Put(&ch, 1);
  return c;
}

std::streamsize LineStream::xsputn(const char* s, std::streamsize n) {
  Put(s, n);
  return n;
}

void LineStream::Put(const char* s, std::streamsize n) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::streamsize i = 0; i < n; ++i) {
    if (s[i] != '\n') {
      line_ += s[i];
      continue;
    }
    // The function runs under the lock, so lines from two threads never interleave.
    if (onLine_) onLine_(line_);
    line_.clear();
  }
}

}  // namespace gomoku
