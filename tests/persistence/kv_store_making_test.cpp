// Making a new store and opening one on a disk that is full: first starts at
// once, full disks (a small tmpfs), and what opening tells the game.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kv_store.h"
#include "tests/persistence/temp_dir.h"

namespace gomoku {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteBytes;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// ---- What opening tells the game ----

TEST(KvStoreOutcome, SaysWhetherTheSavedValuesWereMovedAside) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  // The manual clock makes the name of a file moved aside predictable: it reads 2026-01-01
  // 00:00:00, which is the suffix expected further down.
  auto fresh = KvStore::Open(path, ManualClock());
  EXPECT_EQ(fresh->OpenOutcome(), KvStore::Outcome::kOpened);
  EXPECT_FALSE(fresh->WasMovedAside());
  EXPECT_EQ(fresh->MovedAsideTo(), "");
  // Closes the store first, so no open connection is left on the file when its bytes are replaced.
  fresh.reset();

  // These eleven bytes lack the header that a SQLite database starts with, so the file cannot be
  // taken for a store.
  WriteBytes(path, "not a store");
  auto moved = KvStore::Open(path, ManualClock());
  EXPECT_EQ(moved->OpenOutcome(), KvStore::Outcome::kMovedAside);
  EXPECT_TRUE(moved->WasMovedAside()) << "the game tells the player progress starts again";
  EXPECT_EQ(moved->MovedAsideTo(), path + ".corrupt-20260101-000000");
  EXPECT_EQ(testing_support::ReadBytes(moved->MovedAsideTo()), "not a store");
  moved.reset();

  // With no path there is no file and nothing to lose, so this counts as in memory and not as
  // moved aside.
  auto memory = KvStore::Open("");
  EXPECT_EQ(memory->OpenOutcome(), KvStore::Outcome::kInMemory);
  EXPECT_FALSE(memory->WasMovedAside());
}

// ---- First starts at once ----

// Opens path in a child process once the parent says go; the child's exit
// status says what it saw: 0 a store without a problem that kept a value.
pid_t OpenInChild(const std::string& path, int go_fd, int n) {
  // The parent leaves with the child's id on the next line; the rest of the function runs in the
  // child and ends in _exit.
  const pid_t child = fork();
  if (child != 0) return child;
  char go;
  // Blocks until a byte arrives, which lines the children up so that their opens overlap.
  if (read(go_fd, &go, 1) != 1) _exit(5);
  auto store = KvStore::Open(path, ManualClock());
  if (!store->LastProblem().empty()) _exit(2);
  if (store->OpenOutcome() != KvStore::Outcome::kOpened) _exit(3);
  // The key carries the child's number, so no child overwrites another's value. The _exit calls
  // skip the store's destructor, so the value has to be committed by SetInt itself and cannot rely
  // on a clean close.
  if (!store->SetInt("child" + std::to_string(n), n)) _exit(4);
  _exit(0);
}

TEST(KvStoreMaking, FirstStartsAtOnceShareOneStore) {
  constexpr int kRounds = 10;
  constexpr int kStarts = 6;
  // Whether the opens collide depends on timing, so the race is run ten times, each round in a new
  // folder.
  for (int round = 0; round < kRounds; ++round) {
    TempDir dir;
    // The gomoku folder does not exist yet, so the children compete to make the folder as well as
    // the file.
    const std::string path = dir.File("gomoku/prefs.sqlite3");
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int n = 0; n < kStarts; ++n) children.push_back(OpenInChild(path, go[0], n));
    // One write of six bytes releases all six children, since each reads a single byte. A child
    // that has not reached its read yet finds its byte waiting in the pipe.
    ASSERT_EQ(write(go[1], std::string(kStarts, 'g').data(), kStarts), kStarts);
    close(go[0]);
    close(go[1]);
    // All children are waited for before the parent opens the store, so the checks below see the
    // finished result.
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      // The exit code tells which check failed, but the message prints the raw status: a child
      // that left with _exit(3) shows as 768, which is 3 * 256.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "round " << round << ": a start saw a problem (status " << status << ")";
    }
    auto store = KvStore::Open(path, ManualClock());
    EXPECT_EQ(store->LastProblem(), "") << "round " << round;
    // The default of -1 matches no child, so a lost value cannot pass for child 0's value of 0.
    for (int n = 0; n < kStarts; ++n) EXPECT_EQ(store->GetInt("child" + std::to_string(n), -1), n);
    // A start that took another's half-made file for a damaged one would have left this file
    // behind.
    EXPECT_FALSE(fs::exists(path + ".corrupt-20260101-000000")) << "round " << round;
  }
}

// ---- A full disk ----

// A file system of its own size, mounted on a fresh folder: a disk that fills.
// Needs the right to mount (root); ok() is false without it.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& size) {
    const std::string options = "size=" + size;
    // Mounts over the temporary folder, so paths from File() land on the small disk and not on the
    // real one.
    ok_ = mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    // errno is read straight after the failed mount, before another call can change it.
    if (!ok_) why_ = std::strerror(errno);
  }
  ~SmallDisk() {
    // MNT_DETACH takes the mount out of the folder at once, even if something on it is still open.
    // The destructor body runs before dir_ is destroyed, so the folder is a plain one again by
    // then.
    if (ok_) umount2(dir_.path().c_str(), MNT_DETACH);
  }
  // A copy would unmount the same folder a second time.
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }
  std::string File(const std::string& name) const { return dir_.File(name); }
  // Fills the disk but for about keep bytes.
  void FillBut(size_t keep) {
    WriteBytes(File("filler"), "");
    // Grows the filler page by page until the disk refuses.
    FILE* f = std::fopen(File("filler").c_str(), "ab");
    std::string page(4096, 'f');
    // The flush pushes each page out of the stdio buffer, so a full disk is noticed in this loop.
    while (std::fwrite(page.data(), 1, page.size(), f) == page.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
    // Cutting the filler's tail gives the space back. The sizes are unsigned, so keep must not
    // exceed what the filler holds; 0 leaves the disk full.
    fs::resize_file(File("filler"), fs::file_size(File("filler")) - keep);
  }

 private:
  TempDir dir_;
  bool ok_ = false;
  std::string why_;
};

TEST(KvStoreFullDisk, AStoreThatCannotBeMadeSaysTheDiskIsFullAndLeavesNothing) {
  SmallDisk disk("64k");
  // Lacking the right to mount says nothing about the store, so the test is skipped and does not
  // fail.
  if (!disk.ok()) GTEST_SKIP() << "no small disk can be mounted here: " << disk.why();
  disk.FillBut(0);
  const std::string path = disk.File("gomoku/prefs.sqlite3");

  auto store = KvStore::Open(path, ManualClock());

  EXPECT_TRUE(store->IsInMemory());
  EXPECT_EQ(store->OpenOutcome(), KvStore::Outcome::kInMemory);
  EXPECT_TRUE(Contains(store->LastProblem(), "the disk is full")) << store->LastProblem();
  EXPECT_TRUE(Contains(store->LastProblem(), "no file was left behind")) << store->LastProblem();
  // There was no file before the open, so a message about one left untouched would mislead.
  EXPECT_FALSE(Contains(store->LastProblem(), "left untouched")) << store->LastProblem();
  EXPECT_FALSE(fs::exists(disk.File("gomoku"))) << "neither the file nor its folder stays";
  EXPECT_TRUE(store->SetInt("k", 1));
}

// A store closed cleanly, then the disk filled but for keep bytes.
struct FullStore {
  explicit FullStore(size_t keep) : disk("256k") {
    // Leaves the disk without a store; the tests look at disk.ok() themselves and skip.
    if (!disk.ok()) return;
    auto store = KvStore::Open(path(), ManualClock());
    EXPECT_EQ(store->LastProblem(), "");
    EXPECT_TRUE(store->SetInt("volume", 7));
    // Closing the last connection moves the log's content into the main file and removes the log.
    // The disk is filled after that, because this step may need room itself.
    store.reset();
    EXPECT_FALSE(fs::exists(path() + "-wal")) << "the store was closed cleanly";
    disk.FillBut(keep);
  }
  std::string path() const { return disk.File("prefs.sqlite3"); }
  SmallDisk disk;
};

TEST(KvStoreFullDisk, AnExistingStoreOnAFullDiskKeepsItsValuesAndSaysTheDiskIsFull) {
  FullStore full(0);
  if (!full.disk.ok()) GTEST_SKIP() << "no small disk can be mounted here: " << full.disk.why();

  auto store = KvStore::Open(full.path(), ManualClock());

  EXPECT_FALSE(store->IsInMemory());
  EXPECT_EQ(store->GetInt("volume"), 7) << "the values saved before are still read";
  EXPECT_FALSE(Contains(store->LastProblem(), "disk I/O error")) << store->LastProblem();
  // Opening may succeed without a complaint here, but if there is one it must name the full disk
  // and not SQLite's general I/O error.
  if (!store->LastProblem().empty()) {
    EXPECT_TRUE(Contains(store->LastProblem(), "the disk is full")) << store->LastProblem();
  }
  std::string told;
  store->SetWriteFailureHandler([&](const std::string& why) { told = why; });
  // Either step may be the one that fails: if SetInt refuses, Save is not called, and if SetInt
  // succeeds, Save has to refuse.
  EXPECT_FALSE(store->SetInt("volume", 3) && store->Save());
  EXPECT_TRUE(Contains(told, "the disk is full")) << told;
  // The refused 3 must not show up in reads either.
  EXPECT_EQ(store->GetInt("volume"), 7);
}

TEST(KvStoreFullDisk, ADiskWithRoomForTheLogButNotItsIndexStillSaves) {
  // 12 KiB: a few pages of the log, not the index's 32 KiB.
  FullStore full(12 * 1024);
  if (!full.disk.ok()) GTEST_SKIP() << "no small disk can be mounted here: " << full.disk.why();

  auto store = KvStore::Open(full.path(), ManualClock());

  EXPECT_EQ(store->LastProblem(), "");
  EXPECT_FALSE(store->IsReadOnly());
  EXPECT_EQ(store->GetInt("volume"), 7);
  // If each of the twenty commits held on to even one 4 KiB page, they would need 80 KiB, far
  // beyond the 12 KiB left, so space has to be reused.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(store->SetInt("volume", i)) << i << ": " << store->LastProblem();
    ASSERT_TRUE(store->Save()) << i << ": " << store->LastProblem();
  }
  store.reset();
  EXPECT_EQ(KvStore::Open(full.path(), ManualClock())->GetInt("volume"), 19);
}

TEST(KvStoreFullDisk, AWriteThatFillsTheDiskSaysSo) {
  SmallDisk disk("256k");
  if (!disk.ok()) GTEST_SKIP() << "no small disk can be mounted here: " << disk.why();
  auto store = KvStore::Open(disk.File("prefs.sqlite3"), ManualClock());
  ASSERT_EQ(store->LastProblem(), "");
  // The store is open before the disk fills, so the failure comes from a write and not from
  // opening.
  disk.FillBut(0);
  std::string told;
  store->SetWriteFailureHandler([&](const std::string& why) { told = why; });
  bool failed = false;
  // 200 values of 3000 bytes make 600,000 bytes, more than twice the disk's 262,144, so a write
  // has to fail before the loop runs out.
  for (int i = 0; i < 200 && !failed; ++i)
    failed = !store->SetString("key" + std::to_string(i), std::string(3000, 'v'));
  ASSERT_TRUE(failed);
  EXPECT_TRUE(Contains(told, "the disk is full")) << told;
}

}  // namespace
}  // namespace gomoku

namespace gomoku {
namespace {

// ---- A store another program has open ----

TEST(KvStoreInUse, ALogAnotherProgramIsWritingIsNeitherCopiedNorMovedAside) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  // The child reports over ready that its value is written, and the parent tells it over done that
  // it may end.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  if (child == 0) {
    auto store = KvStore::Open(path, ManualClock());
    const char ok = store->LastProblem().empty() && store->SetInt("from_other", 5) ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    char end;
    // Waiting here keeps the child's store open, and with it the log, while the parent opens the
    // same file.
    if (read(done[0], &end, 1) != 1) _exit(1);
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  ASSERT_TRUE(fs::exists(path + "-wal")) << "the other program's value is only in its log";

  auto store = KvStore::Open(path, ManualClock());

  EXPECT_EQ(store->LastProblem(), "");
  EXPECT_EQ(store->OpenOutcome(), KvStore::Outcome::kOpened);
  // The value is read through the log that the child still holds open.
  EXPECT_EQ(store->GetInt("from_other", -1), 5);
  EXPECT_TRUE(store->SetInt("mine", 6));
  EXPECT_FALSE(fs::exists(path + ".corrupt-20260101-000000-wal"));
  // The child is released after the checks, so they all ran while two processes had the store
  // open.
  ASSERT_EQ(write(done[1], "x", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
  // The parent's store is closed before the file is opened again, so the value read next comes
  // from the file and not from this store.
  store.reset();
  EXPECT_EQ(KvStore::Open(path, ManualClock())->GetInt("mine", -1), 6);
}

}  // namespace
}  // namespace gomoku
