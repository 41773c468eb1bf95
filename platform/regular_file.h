// A regular file read whole, up to a size limit, for the readers of small
// data files (the settings file, page templates). Only a regular file is read
// (a symlink counts as what it points to): a folder, a FIFO, a socket or a
// device is refused before any byte is read, and nothing waits for a writer,
// so a FIFO put at the path cannot hang the caller; a file larger than the
// limit is refused without being read.
//
// Operation: ReadRegularFile.
//
//   RegularFileRead file = ReadRegularFile(path, kSettingsMaxBytes);
//   if (file.status == RegularFileStatus::kRead) Use(file.bytes);
//   else if (file.status != RegularFileStatus::kMissing) Report(path + ": " + file.why);
#pragma once

#include <cstddef>
#include <string>

namespace gomoku {

enum class RegularFileStatus {
  kRead,        // bytes holds the whole file
  kMissing,     // nothing at the path (or a folder on the way is missing)
  kNotAFile,    // a folder, FIFO, socket or device
  kTooLarge,    // more than the limit
  kUnreadable,  // it could not be opened or read (permission, I/O error)
};

struct RegularFileRead {
  RegularFileStatus status = RegularFileStatus::kMissing;
  std::string bytes;  // the file's contents when read
  // Why it was not read, as a clause: "it is a folder, not a regular file".
  std::string why;
};

// Reads path when it is a regular file of at most max_bytes.
RegularFileRead ReadRegularFile(const std::string& path, size_t max_bytes);

}  // namespace gomoku
