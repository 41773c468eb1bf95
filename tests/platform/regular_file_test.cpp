// The bounded reader of small data files: regular files only, nothing that
// waits for a writer or never ends, and nothing past the size limit.
#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/persistence/temp_dir.h"

namespace gomoku {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Small enough that a file just over the limit is cheap to make; the expected text "larger than
// 1000 bytes" below depends on it.
constexpr size_t kLimit = 1000;

struct OddNode {
  const char* name;
  RegularFileStatus status;
  const char* why;  // part of the reason given
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const OddNode& c, std::ostream* os) { *os << c.name; }

// Makes the node a case names at path.
void MakeNode(const std::string& kind, const std::string& path, const TempDir& dir) {
  if (kind == "folder") {
    fs::create_directory(path);
  } else if (kind == "fifo") {
    // ASSERT_* returns from the function it stands in, which is why MakeNode returns void. A
    // failure here ends MakeNode but not the test that called it.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  } else if (kind == "symlink to a fifo") {
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    fs::create_symlink(dir.File("pipe"), path);
  } else if (kind == "symlink to an endless device") {
    fs::create_symlink("/dev/zero", path);
  } else if (kind == "file one byte too large") {
    WriteBytes(path, std::string(kLimit + 1, '{'));
  } else if (kind == "file that fails to read") {
    // Its size reads 0 and its first byte, at an unmapped address, fails.
    fs::create_symlink("/proc/self/mem", path);
  } else if (kind == "dangling symlink") {
    // Nothing creates "gone", so the link exists while its target does not, and the expected
    // status is kMissing.
    fs::create_symlink(dir.File("gone"), path);
  } else if (kind == "file under a file") {
    // The path asked for is plain/settings.json, which treats this file as a folder. Looking it up
    // fails, and that too is expected to count as missing.
    WriteBytes(dir.File("plain"), "x");
  }
}

class RegularFileOddNode : public ::testing::TestWithParam<OddNode> {};

TEST_P(RegularFileOddNode, IsRefusedWithItsReasonAndNothingRead) {
  const OddNode c = GetParam();
  TempDir dir;
  const std::string kind = c.name;
  const std::string path =
      kind == "file under a file" ? dir.File("plain/settings.json") : dir.File("settings.json");
  MakeNode(kind, path, dir);

  const RegularFileRead file = ReadRegularFile(path, kLimit);

  EXPECT_EQ(file.status, c.status);
  // For the two kMissing cases c.why is empty, and an empty text is found in any string, so this
  // line checks nothing there.
  EXPECT_NE(file.why.find(c.why), std::string::npos) << file.why;
  EXPECT_EQ(file.bytes, "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RegularFileOddNode,
    ::testing::Values(
        OddNode{"folder", RegularFileStatus::kNotAFile, "a folder, not a regular file"},
        OddNode{"fifo", RegularFileStatus::kNotAFile, "a named pipe (FIFO), not a regular file"},
        OddNode{"symlink to a fifo", RegularFileStatus::kNotAFile, "a named pipe (FIFO)"},
        OddNode{"symlink to an endless device", RegularFileStatus::kNotAFile, "a device"},
        OddNode{"file one byte too large", RegularFileStatus::kTooLarge, "larger than 1000 bytes"},
        OddNode{"file that fails to read", RegularFileStatus::kUnreadable, "reading it failed"},
        OddNode{"dangling symlink", RegularFileStatus::kMissing, ""},
        OddNode{"file under a file", RegularFileStatus::kMissing, ""}),
    [](const auto& info) {
      // GoogleTest allows no spaces in a parameter name, so only letters and digits are kept:
      // "symlink to a fifo" becomes "symlinktoafifo". Names must still differ after this, since
      // duplicates are rejected.
      std::string name;
      for (char ch : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      return name;
    });

TEST(RegularFile, ReadsAFileUpToTheLimitWholeThroughASymlink) {
  TempDir dir;
  // Both ends of the accepted range: an empty file is a successful read, and one of exactly kLimit
  // bytes still fits.
  for (const size_t size : {size_t{0}, size_t{1}, kLimit}) {
    const std::string bytes(size, 'a');
    WriteBytes(dir.File("data"), bytes);
    // create_symlink throws if the name is taken, so the link of the previous round goes first. On
    // the first round there is none, and remove just returns false.
    fs::remove(dir.File("link"));
    fs::create_symlink(dir.File("data"), dir.File("link"));
    const RegularFileRead file = ReadRegularFile(dir.File("link"), kLimit);
    EXPECT_EQ(file.status, RegularFileStatus::kRead) << size << ": " << file.why;
    EXPECT_EQ(file.bytes, bytes);
  }
}

TEST(RegularFile, AFileWhoseSizeSaysNothingIsReadToItsEnd) {
  // Files of /proc state a size of 0 and hold text all the same.
  const RegularFileRead file = ReadRegularFile("/proc/self/status", 1 << 20);
  ASSERT_EQ(file.status, RegularFileStatus::kRead) << file.why;
  EXPECT_NE(file.bytes.find("Name:"), std::string::npos);
  // The stated size of 0 is under any limit, so the refusal can come only from counting the bytes
  // as they are read.
  EXPECT_EQ(ReadRegularFile("/proc/self/status", 10).status, RegularFileStatus::kTooLarge);
}

}  // namespace
}  // namespace gomoku
