/*
 * Reads a whole file into memory and reports a refusal as a status with a clause saying why. The
 * path is judged twice, by name before the open and by descriptor after it, because what lies at a
 * path can change between the two calls. The loop then goes by the bytes that arrive, not by the
 * size the system reported, so the limit holds even for a file that grows meanwhile.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace gomoku {

namespace {

// What a node that is no regular file is, for the reader.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "something other than a file";
}

RegularFileRead Fail(RegularFileStatus status, std::string why) {
  RegularFileRead result;
  result.status = status;
  result.why = std::move(why);
  return result;
}

RegularFileRead NotAFile(mode_t mode) {
  return Fail(RegularFileStatus::kNotAFile, "it is " + KindOf(mode) + ", not a regular file");
}

RegularFileRead TooLarge(size_t max_bytes) {
  return Fail(RegularFileStatus::kTooLarge,
              "it is larger than " + std::to_string(max_bytes) + " bytes, the most that is read");
}

// Closes the descriptor on each return after the open. A failure message is built from errno
// before this destructor runs, so close() cannot change the reported reason.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() { close(fd_); }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

}  // namespace

RegularFileRead ReadRegularFile(const std::string& path, size_t max_bytes) {
  // Looked at before opening, so no device is ever opened.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    // The clause stays empty here: the status alone tells that nothing is there.
    if (errno == ENOENT || errno == ENOTDIR) return Fail(RegularFileStatus::kMissing, "");
    return Fail(RegularFileStatus::kUnreadable,
                std::string("it could not be looked at: ") + std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) return NotAFile(st.st_mode);
  if (static_cast<unsigned long long>(st.st_size) > max_bytes) return TooLarge(max_bytes);

  // Non-blocking, so a FIFO put there since the look cannot hang the open.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Fail(RegularFileStatus::kMissing, "");
    return Fail(RegularFileStatus::kUnreadable,
                std::string("it could not be opened: ") + std::strerror(errno));
  }
  FdCloser closer(fd);
  if (fstat(fd, &st) != 0)
    return Fail(RegularFileStatus::kUnreadable,
                std::string("it could not be looked at: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return NotAFile(st.st_mode);

  // The file may grow while it is read: one byte past the limit tells.
  RegularFileRead result;
  // The spare byte lets a file of unchanged size end without growing the buffer: 100 bytes under a
  // limit of 1000 get a buffer of 101, and the next read returns 0.
  result.bytes.resize(static_cast<size_t>(st.st_size) < max_bytes
                          ? static_cast<size_t>(st.st_size) + 1
                          : max_bytes + 1);
  size_t got = 0;
  while (true) {
    // A full buffer is either past the limit or has to grow, 101 to 203 bytes for instance, but
    // never beyond max_bytes + 1. Without this the next read would ask for 0 bytes and look like
    // the end of the file.
    if (got == result.bytes.size()) {
      if (got > max_bytes) return TooLarge(max_bytes);
      result.bytes.resize(std::min(got * 2 + 1, max_bytes + 1));
    }
    const ssize_t n = read(fd, result.bytes.data() + got, result.bytes.size() - got);
    // A signal interrupted the call before any byte came, so it is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      return Fail(RegularFileStatus::kUnreadable,
                  std::string("reading it failed: ") + std::strerror(errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // Cuts the unused tail, which would otherwise reach the caller as zero bytes.
  result.bytes.resize(got);
  result.status = RegularFileStatus::kRead;
  return result;
}

}  // namespace gomoku
