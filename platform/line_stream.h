// LineStream: a stream buffer that hands every whole line written through it
// to a function, without its newline. The game points std::clog at one, so the
// debug lines of its pages and host reach the log file (and the terminal only
// when asked) instead of the player's terminal.
//
//   LineStream lines([&](const std::string& line) { log->Line(line); });
//   std::streambuf* old = std::clog.rdbuf(&lines);
//   ...                                  // std::clog << "host: exitGame\n";
//   std::clog.rdbuf(old);                // before lines goes
//
// Operations: the constructor (the function), Flush (hands over an unfinished
// line). Unbuffered and locked, so lines written from several threads arrive
// whole when each thread writes whole lines; an unfinished line is handed over
// when the stream goes.
#pragma once

#include <functional>
#include <mutex>
#include <streambuf>
#include <string>

namespace gomoku {

class LineStream final : public std::streambuf {
 public:
  explicit LineStream(std::function<void(const std::string& line)> onLine);
  ~LineStream() override;
  LineStream(const LineStream&) = delete;
  LineStream& operator=(const LineStream&) = delete;

  // Hands over the text written since the last newline, if any.
  void Flush();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  void Put(const char* s, std::streamsize n);

  std::function<void(const std::string&)> onLine_;
  std::mutex mutex_;
  std::string line_;
};

}  // namespace gomoku
