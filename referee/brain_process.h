// A Gomocup brain as a child process: the referee's end of its stdin and
// stdout pipes, every wait bounded by a deadline.
//
//   Command line ..... SplitCommand (words, '...' and "..." quoting, no shell)
//   Start ............ BrainProcess::Start (fork and exec; a program that
//                      cannot be run is an error here, not a lost game)
//   Lines ............ Send, ReadLine, DiscardPending (poll with deadlines)
//   End .............. Stop (END, a short grace, then SIGKILL), HowItEnded
//
// Every descriptor is opened close-on-exec, so that a brain started by one
// thread never holds the pipes of a brain started by another (which would
// keep a dead brain's output from ever reaching end of file). The brain's
// stderr goes to /dev/null unless it is asked to be shown. Writing to a brain
// that has died needs SIGPIPE ignored; Start sets that for the process.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace gomoku::referee {

using Clock = std::chrono::steady_clock;

// Splits command into words at blanks; '...' and "..." group words with
// blanks (no escapes inside). False with the reason for an empty command or
// an unclosed quote.
bool SplitCommand(const std::string& command, std::vector<std::string>* words, std::string* error);

class BrainProcess {
 public:
  enum class Read {
    kLine,     // a whole line, without its line end
    kTimeOut,  // no whole line before the deadline
    kClosed,   // the brain closed its stdout (exited or crashed)
  };

  BrainProcess() = default;
  ~BrainProcess();
  BrainProcess(const BrainProcess&) = delete;
  BrainProcess& operator=(const BrainProcess&) = delete;

  // Runs argv[0] (looked up in PATH when it has no slash) with the pipes on
  // its stdin and stdout. False with the reason when it cannot be run: no
  // such program, not executable, no pipes.
  bool Start(const std::vector<std::string>& argv, bool showStderr, std::string* error);
  bool Running() const { return pid_ > 0; }

  // Writes line and a line end; false when the brain is gone or does not
  // take the bytes before the deadline.
  bool Send(const std::string& line, Clock::time_point deadline);
  // The next line of output. CR before the LF is dropped; a line beyond
  // kMaxLine bytes is cut there and returned as it is.
  Read ReadLine(std::string* line, Clock::time_point deadline);
  // Drops whatever the brain has written and nobody asked for yet.
  void DiscardPending();

  // Sends END, gives the brain grace to exit, then kills it; always reaps it.
  void Stop(std::chrono::milliseconds grace);
  // Once the brain has closed its output: "exited with status 3", "killed by
  // signal 11 (Segmentation fault)", waiting at most wait for it to end.
  std::string HowItEnded(std::chrono::milliseconds wait);

  static constexpr size_t kMaxLine = 64 * 1024;

 private:
  // Reaps the child if it ends by the deadline; ended_ then says how.
  bool Reap(Clock::time_point deadline);
  void CloseAll();

  pid_t pid_ = -1;
  int to_ = -1;    // the brain's stdin
  int from_ = -1;  // the brain's stdout
  bool closed_ = false;
  std::string buffer_;
  std::string ended_;  // how the reaped child ended
};

}  // namespace gomoku::referee
