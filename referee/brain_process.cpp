/*
 * Runs a brain as a child process and exchanges lines with it over two pipes. Start forks, execs
 * and fills pid_, to_ and from_; Send and ReadLine then work on those descriptors, with unread
 * bytes kept in buffer_ between calls. closed_ records that the output has ended, so later reads
 * report it and Stop skips the farewell. Reap collects the exit status for both Stop and
 * HowItEnded. Nothing here locks, so one object belongs to one thread at a time.
 */
#include "referee/brain_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstring>
#include <thread>

namespace gomoku::referee {

namespace {

// Milliseconds from now to the deadline, rounded up, at least 0.
int MsUntil(Clock::time_point deadline) {
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  // Rounding up keeps the last fraction: 0.3 ms left gives 1, where 0 would make poll return at
  // once. The cap keeps the count within poll's int.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(ms);
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

std::string StatusText(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = strsignal(sig);
    return "killed by signal " + std::to_string(sig) + (name ? std::string(" (") + name + ")" : "");
  }
  return "ended with status " + std::to_string(status);
}

}  // namespace

// Quotes may open or close inside a word, so a"b c"d is the single word ab cd.
bool SplitCommand(const std::string& command, std::vector<std::string>* words, std::string* error) {
  words->clear();
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (const char c : command) {
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
      // An opening quote already starts a word, so an empty pair of quotes still yields an empty
      // argument.
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words->push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quote) {
    *error = std::string("unclosed ") + quote + " in the command '" + command + "'";
    return false;
  }
  if (inWord) words->push_back(word);
  if (words->empty()) {
    *error = "the brain command is empty";
    return false;
  }
  return true;
}

BrainProcess::~BrainProcess() { Stop(std::chrono::milliseconds(0)); }

bool BrainProcess::Start(const std::vector<std::string>& argv, bool showStderr,
                         std::string* error) {
  // 1. Arguments and pipes, all made before the fork: the child only calls
  //    what is safe between fork and exec in a threaded program.
  if (argv.empty()) {
    *error = "the brain command is empty";
    return false;
  }
  signal(SIGPIPE, SIG_IGN);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int in[2], out[2], report[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    *error = std::string("no pipe for the brain: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0) {
    *error = std::string("no pipe for the brain: ") + std::strerror(errno);
    close(in[0]);
    close(in[1]);
    return false;
  }
  const int devNull = showStderr ? -1 : open("/dev/null", O_WRONLY | O_CLOEXEC);

  // 2. The child: pipes on 0 and 1, stderr shown or dropped, SIGPIPE back to
  //    its default, killed when the referee dies; exec, or report errno.
  const pid_t pid = fork();
  if (pid == 0) {
    // The copies made by dup2 do not carry close-on-exec, so 0 and 1 survive the exec while the
    // original pipe ends close.
    dup2(in[0], 0);
    dup2(out[1], 1);
    if (devNull >= 0) dup2(devNull, 2);
    // An ignored signal stays ignored across exec, so the brain would otherwise inherit the
    // setting made above.
    signal(SIGPIPE, SIG_DFL);
#ifdef __linux__
    // Linux sends this signal when the thread that forked ends, even if the process runs on, so
    // that thread must outlive the brain.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    execvp(args[0], args.data());
    const int e = errno;
    [[maybe_unused]] const ssize_t w = write(report[1], &e, sizeof e);
    _exit(127);
  }
  // The parent gives up the child's ends. Keeping out[1] would hide end of file from ReadLine, and
  // keeping report[1] would block the read below after a successful exec.
  close(in[0]);
  close(out[1]);
  close(report[1]);
  if (devNull >= 0) close(devNull);
  if (pid < 0) {
    *error = std::string("cannot fork for the brain: ") + std::strerror(errno);
    close(in[1]);
    close(out[0]);
    close(report[0]);
    return false;
  }

  // 3. The report pipe closes on a successful exec and carries errno otherwise.
  int childErrno = 0;
  ssize_t n;
  do {
    n = read(report[0], &childErrno, sizeof childErrno);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof childErrno)) {
    // The child failed to exec and is exiting; waiting here leaves no zombie.
    waitpid(pid, nullptr, 0);
    close(in[1]);
    close(out[0]);
    *error = "cannot run '" + argv[0] + "': " + std::strerror(childErrno);
    return false;
  }
  pid_ = pid;
  to_ = in[1];
  from_ = out[0];
  // When a brain stops reading and the pipe fills, write now gives EAGAIN and Send can wait with
  // its deadline. from_ stays blocking, as it is read after poll reports it ready.
  fcntl(to_, F_SETFL, fcntl(to_, F_GETFL) | O_NONBLOCK);
  closed_ = false;
  buffer_.clear();
  ended_.clear();
  return true;
}

// The write comes before the deadline test, so even a late line goes out if the pipe has room.
// After a false return part of the line may have been written.
bool BrainProcess::Send(const std::string& line, Clock::time_point deadline) {
  if (to_ < 0) return false;
  const std::string bytes = line + "\n";
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(to_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;  // EPIPE: the brain is gone
    pollfd p{to_, POLLOUT, 0};
    const int ms = MsUntil(deadline);
    if (ms == 0 || poll(&p, 1, ms) <= 0 || (p.revents & (POLLERR | POLLHUP))) return false;
  }
  return true;
}

// Serves from buffer_ before touching the pipe, so one read can feed several calls. From 7,7 LF
// 8,8 the first call returns 7,7 and 8,8 waits for its line end or the end of the output.
BrainProcess::Read BrainProcess::ReadLine(std::string* line, Clock::time_point deadline) {
  while (true) {
    const size_t end = buffer_.find('\n');
    if (end != std::string::npos || buffer_.size() >= kMaxLine || (closed_ && !buffer_.empty())) {
      const size_t take = end != std::string::npos ? end : std::min(buffer_.size(), kMaxLine);
      *line = buffer_.substr(0, take);
      buffer_.erase(0, end != std::string::npos ? end + 1 : take);
      if (!line->empty() && line->back() == '\r') line->pop_back();
      return Read::kLine;
    }
    if (closed_ || from_ < 0) return Read::kClosed;
    pollfd p{from_, POLLIN, 0};
    const int ready = poll(&p, 1, MsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return Read::kTimeOut;
    char chunk[4096];
    const ssize_t n = read(from_, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      // End of file and read errors both end the output; the next pass hands out leftover text
      // before kClosed is reported.
      closed_ = true;
    }
  }
}

void BrainProcess::DiscardPending() {
  buffer_.clear();
  while (from_ >= 0 && !closed_) {
    pollfd p{from_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
    char chunk[4096];
    const ssize_t n = read(from_, chunk, sizeof chunk);
    if (n == 0) closed_ = true;
    if (n <= 0) return;
  }
}

// waitpid has no timeout, so this polls in steps of 5 ms. The check precedes the deadline test, so
// a deadline already past still gets one look.
bool BrainProcess::Reap(Clock::time_point deadline) {
  while (pid_ > 0) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_ || (r < 0 && errno != EINTR)) {
      ended_ = r == pid_ ? StatusText(status) : "ended (status unknown)";
      pid_ = -1;
      return true;
    }
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Closing to_ after END gives a brain that ignores the word an end of file to stop on. from_ stays
// open through the grace, so the brain's last output does not hit a closed pipe.
void BrainProcess::Stop(std::chrono::milliseconds grace) {
  if (pid_ > 0) {
    const Clock::time_point until = Clock::now() + grace;
    if (!closed_) Send("END", until);
    CloseFd(to_);
    if (!Reap(until)) {
      kill(pid_, SIGKILL);
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      ended_ = "killed by the referee";
      pid_ = -1;
    }
  }
  CloseAll();
}

// The output can close shortly before the process can be reaped, hence the wait. Once reaped,
// later calls return the stored text.
std::string BrainProcess::HowItEnded(std::chrono::milliseconds wait) {
  if (pid_ > 0 && !Reap(Clock::now() + wait)) return "closed its output";
  return ended_;
}

void BrainProcess::CloseAll() {
  CloseFd(to_);
  CloseFd(from_);
  buffer_.clear();
}

}  // namespace gomoku::referee
