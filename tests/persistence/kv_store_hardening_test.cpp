// The store against files that are not what they seem: paths that are no
// regular file, journals of other databases, files it may not write, and no
// path at all.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/kv_store.h"
#include "tests/persistence/temp_dir.h"

namespace gomoku {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;

// 2026-01-01 00:00 UTC, as the name of a file moved aside shows it.
constexpr const char* kAsideSuffix = ".corrupt-20260101-000000";

bool Contains(const std::string& text, const std::string& part) {
  // Messages are matched by their telling parts, so the wording around them may change without
  // breaking tests.
  return text.find(part) != std::string::npos;
}

// A connection of another program to a database file.
class Connection {
 public:
  explicit Connection(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK) << path;
  }
  // sqlite3_open leaves a handle to be closed even when it fails, so this is right in both cases.
  // Copies are forbidden below because two objects would close the same handle.
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Run(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    // The message is allocated by SQLite and has to go back through its own allocator; on success
    // the pointer is still null, which sqlite3_free accepts.
    sqlite3_free(error);
  }
  std::string Text(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    // Also the answer when the statement cannot be prepared, so a missing table shows up as a
    // failed comparison and not as a crash.
    std::string result = "(no row)";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      result = sqlite3_column_text(stmt, 0)
                   ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                   : "(null)";
    // Comes after result has been filled, since the column text belongs to the statement and is
    // gone once it is finalized.
    sqlite3_finalize(stmt);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The bytes of a database file and of each file beside it, absent ones left out.
std::map<std::string, std::string> FileSet(const std::string& path) {
  std::map<std::string, std::string> files;
  // The empty suffix stands for the database file itself; a caller that wants only the journals
  // erases that entry.
  for (const char* side : {"", "-wal", "-shm", "-journal"}) {
    if (fs::exists(path + side)) files[side] = ReadBytes(path + side);
  }
  return files;
}

// Names and kinds of what a folder holds.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // The kind is part of the entry so that a node replaced by another kind under the same name
    // shows up. symlink_status() does not follow links, so a link to a pipe is listed as a link.
    names.insert(entry.path().filename().string() + " " +
                 std::to_string(static_cast<int>(entry.symlink_status().type())));
  }
  return names;
}

// ---- Paths that are no regular file ----

// Reports every open, read, write, rename or new file in a folder.
class FolderWatch {
 public:
  // Non-blocking, so Events() can read until nothing is left; a blocking descriptor would make its
  // last read wait for an event that may not come.
  explicit FolderWatch(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_ALL_EVENTS), 0);
  }
  ~FolderWatch() { close(fd_); }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // What happened to things in the folder since it was watched.
  std::vector<std::string> Events() {
    std::vector<std::string> events;
    // The kernel packs records of differing length into the buffer, each a fixed header followed
    // by len bytes of name. Hence the alignment for the first header and the step of header size
    // plus len in the loop.
    alignas(inotify_event) char buf[8192];
    ssize_t n;
    while ((n = read(fd_, buf, sizeof buf)) > 0) {
      for (char* p = buf; p < buf + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        // The folder itself (no name) may be listed or stat'ed.
        if (e->len > 0) events.push_back(std::string(e->name) + " mask " + std::to_string(e->mask));
        p += sizeof(inotify_event) + e->len;
      }
    }
    return events;
  }

 private:
  int fd_;
};

struct OddPath {
  const char* name;
  const char* reason;  // in LastProblem()
};

// GoogleTest finds this overload by argument type and prints the name in its messages instead of
// the bytes of the struct.
void PrintTo(const OddPath& c, std::ostream* os) { *os << c.name; }

class KvStoreOddPath : public ::testing::TestWithParam<OddPath> {};

TEST_P(KvStoreOddPath, IsRefusedWithoutBeingOpenedAndTheStoreRunsInMemory) {
  const OddPath c = GetParam();
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  std::string odd = path;    // the node that is no regular file
  std::string named = path;  // the file LastProblem() names
  int holder = -1;
  const std::string kind = c.name;
  if (kind == "fifo" || kind == "symlink to a fifo" || kind == "fifo as its journal") {
    if (kind == "symlink to a fifo") odd = dir.File("pipe");
    if (kind == "fifo as its journal") {
      // The temporary store is destroyed at the end of this statement, so the database exists and
      // is closed before the pipe takes the name of its log. The database itself is then sound and
      // the odd node is the journal, so LastProblem() has to name that.
      KvStore::Open(path)->SetInt("kept", 1);
      odd = named = path + "-wal";
    }
    ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0) << std::strerror(errno);
    if (kind == "symlink to a fifo") fs::create_symlink(odd, path);
    // Holding both ends and some bytes in the pipe means a store that did open
    // it neither hangs nor goes unseen.
    holder = open(odd.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(write(holder, "0123456789abcdefghij", 20), 20);
  } else if (kind == "folder") {
    fs::create_directory(path);
    testing_support::WriteBytes(path + "/inside", "x");
  } else if (kind == "socket") {
    holder = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array, so the length is checked before strcpy fills it; strictly
    // less leaves room for the terminating zero.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    // Binding is what creates the socket's node in the folder.
    ASSERT_EQ(bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
  } else if (kind == "device") {
    // Making a device node takes a privilege that the user running the tests may not have, so
    // failure skips the case.
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)  // the null device
      GTEST_SKIP() << "no device node can be made here: " << std::strerror(errno);
  }
  const std::set<std::string> before = Listing(dir.path());
  // Started only after the odd node is in place, so the set-up adds no events and what is reported
  // comes from KvStore::Open.
  FolderWatch watch(dir.path());

  auto store = KvStore::Open(path, ManualClock());

  // The watch covers opening as well as reading and writing, so an empty list means the kind of
  // node was found out without opening it.
  EXPECT_EQ(watch.Events(), std::vector<std::string>{}) << "nothing in the folder is touched";
  EXPECT_EQ(Listing(dir.path()), before) << "nothing is renamed or made";
  EXPECT_TRUE(store->IsInMemory());
  EXPECT_TRUE(Contains(store->LastProblem(), named)) << store->LastProblem();
  EXPECT_TRUE(Contains(store->LastProblem(), c.reason)) << store->LastProblem();
  EXPECT_TRUE(Contains(store->LastProblem(), "not a regular file")) << store->LastProblem();
  EXPECT_TRUE(Contains(store->LastProblem(), "will not be kept")) << store->LastProblem();
  EXPECT_TRUE(store->SetInt("k", 1));
  EXPECT_EQ(store->GetInt("k"), 1) << "the session still keeps its values";
  if (holder >= 0) close(holder);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KvStoreOddPath,
                         ::testing::Values(OddPath{"fifo", "named pipe"},
                                           OddPath{"symlink to a fifo", "named pipe"},
                                           OddPath{"fifo as its journal", "named pipe"},
                                           OddPath{"folder", "folder"}, OddPath{"socket", "socket"},
                                           OddPath{"device", "device"}),
                         [](const auto& info) {
                           // Test names may not contain spaces, so "symlink to a fifo" becomes
                           // "symlinktoafifo".
                           std::string name;
                           for (char ch : std::string(info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

// ---- Journals beside the store ----

void FillStore(KvStore& store) {
  // A failed ASSERT returns from this helper only and the caller goes on, though the test is still
  // marked as failed. The helper has to return void for ASSERT to compile.
  ASSERT_EQ(store.LastProblem(), "");
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(store.SetInt("key" + std::to_string(i), i));
  ASSERT_TRUE(store.SetString("name", "五子棋"));
}

void ExpectStoreValues(KvStore& store) {
  // The stored values run from 0 to 19, so the default of -1 cannot be mistaken for one of them.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(store.GetInt("key" + std::to_string(i), -1), i) << i;
  EXPECT_EQ(store.GetString("name"), "五子棋");
}

// The journals beside a store of ours that are not its own: another
// database's, or garbage.
enum class Foreign {
  kWal,
  kWalAndIndex,
  kRollbackJournal,
  kRollbackJournalWithoutTheHeaderPage,
  kGarbageWalAndIndex,
  kGarbageWalZeroedIndex,
};

// Builds a real journal by working on a second database at other, then copies it beside path under
// the name SQLite would look for. The copies are made while the connection is open and busy,
// because finishing the work would remove the journal.
void PutForeignJournal(Foreign kind, const std::string& other, const std::string& path) {
  if (kind == Foreign::kGarbageWalAndIndex || kind == Foreign::kGarbageWalZeroedIndex) {
    testing_support::WriteBytes(path + "-wal", std::string(5000, '\x5A'));
    testing_support::WriteBytes(path + "-shm", kind == Foreign::kGarbageWalAndIndex
                                                   ? std::string(32768, '\x5A')
                                                   : std::string(32768, '\0'));
    return;
  }
  Connection db(other);
  // At 400 bytes a row, 100 rows take over 40,000 bytes. With the cache held to one page, the
  // update below cannot stay in memory, so SQLite writes changed pages to the database file before
  // the transaction ends and needs their old contents in the journal.
  const std::string row = "('" + std::string(400, 'x') + "', 1)";
  if (kind == Foreign::kRollbackJournal || kind == Foreign::kRollbackJournalWithoutTheHeaderPage) {
    // A transaction caught half way: pages already written into the other
    // database file, their old contents in its journal; with page 1 among
    // them or, when only rows of the same length change, without it.
    db.Run("PRAGMA journal_mode=DELETE; PRAGMA cache_size=1");
    db.Run("CREATE TABLE scores(name TEXT, points INTEGER)");
    for (int i = 0; i < 100; ++i) db.Run("INSERT INTO scores VALUES" + row);
    // user_version is kept in the database header on page 1, so setting it brings that page into
    // the journal. The other branch swaps 400 letters for 400 letters, so no row changes size and
    // the header page is left alone.
    db.Run(kind == Foreign::kRollbackJournal
               ? "BEGIN; PRAGMA user_version=5; UPDATE scores SET name = 'z'"
               : "BEGIN; UPDATE scores SET name = '" + std::string(400, 'y') + "'");
    // Has to happen before the ROLLBACK, which puts the old pages back and deletes the journal.
    fs::copy_file(other + "-journal", path + "-journal");
    db.Run("ROLLBACK");
    return;
  }
  // Pages that are still only in the other database's write-ahead log.
  db.Run("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0");
  db.Run("CREATE TABLE scores(name TEXT, points INTEGER)");
  for (int i = 0; i < 50; ++i) db.Run("INSERT INTO scores VALUES" + row);
  // db is still open here. Closing the last connection would move the log's pages into the
  // database and delete the log before it could be copied.
  fs::copy_file(other + "-wal", path + "-wal");
  if (kind == Foreign::kWalAndIndex) fs::copy_file(other + "-shm", path + "-shm");
}

// The names serve as test-name suffixes, so they may hold only letters and digits. Without a
// default case, compilers can warn when a new kind is not handled; the return at the end covers
// values outside the enum.
std::string ForeignName(Foreign kind) {
  switch (kind) {
    case Foreign::kWal: return "WriteAheadLog";
    case Foreign::kWalAndIndex: return "WriteAheadLogWithItsIndex";
    case Foreign::kRollbackJournal: return "RollbackJournal";
    case Foreign::kRollbackJournalWithoutTheHeaderPage:
      return "RollbackJournalWithoutTheHeaderPage";
    case Foreign::kGarbageWalAndIndex: return "GarbageWriteAheadLogAndIndex";
    case Foreign::kGarbageWalZeroedIndex: return "GarbageWriteAheadLogZeroedIndex";
  }
  return {};
}

void PrintTo(Foreign kind, std::ostream* os) { *os << ForeignName(kind); }

class KvStoreForeignJournal : public ::testing::TestWithParam<Foreign> {};

TEST_P(KvStoreForeignJournal, IsMovedAsideByteForByteAndTheStoreKept) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  FillStore(*KvStore::Open(path));
  // SQLite removes its log on a clean close, so the journals found from here on are the ones put
  // there by the next call.
  ASSERT_FALSE(fs::exists(path + "-wal")) << "the store was closed cleanly";
  PutForeignJournal(GetParam(), dir.File("other.db"), path);
  auto journals = FileSet(path);
  // Drops the database file itself, leaving only the journals to be compared with their moved
  // copies.
  journals.erase("");
  ASSERT_FALSE(journals.empty());

  auto store = KvStore::Open(path, ManualClock());

  // The journal's suffix follows the time stamp, so a log ends up as
  // prefs.sqlite3.corrupt-20260101-000000-wal. MovedAsideTo() gives the common part without it.
  const std::string aside = path + kAsideSuffix;
  for (const auto& [side, bytes] : journals)
    EXPECT_EQ(ReadBytes(aside + side), bytes) << side << " is kept as it was";
  EXPECT_FALSE(fs::exists(aside)) << "the store itself stays";
  EXPECT_EQ(store->OpenOutcome(), KvStore::Outcome::kJournalMovedAside);
  // This speaks of the store file alone, so it is false even though journals were moved.
  EXPECT_FALSE(store->WasMovedAside());
  EXPECT_EQ(store->MovedAsideTo(), aside);
  EXPECT_TRUE(Contains(store->LastProblem(), "were kept")) << store->LastProblem();
  EXPECT_TRUE(Contains(store->LastProblem(), aside + journals.begin()->first))
      << store->LastProblem();
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_FALSE(store->IsReadOnly());
  ExpectStoreValues(*store);
  EXPECT_TRUE(store->SetInt("after", 1));
  // Closes the store before another connection looks into its file.
  store.reset();

  // The other database has a single table, scores, so a replayed journal would show up in the
  // schema. The temporary connection is closed at the end of the statement, before the store is
  // opened again.
  EXPECT_EQ(Connection(path).Text("SELECT count(*) FROM sqlite_schema WHERE name = 'scores'"), "0")
      << "nothing of the other database reached the store";
  auto again = KvStore::Open(path, ManualClock());
  // The move is reported once: the next open finds no foreign journal and counts as an ordinary
  // one.
  EXPECT_EQ(again->LastProblem(), "");
  EXPECT_EQ(again->OpenOutcome(), KvStore::Outcome::kOpened);
  ExpectStoreValues(*again);
  EXPECT_EQ(again->GetInt("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KvStoreForeignJournal,
                         ::testing::Values(Foreign::kWal, Foreign::kWalAndIndex,
                                           Foreign::kRollbackJournal,
                                           Foreign::kRollbackJournalWithoutTheHeaderPage,
                                           Foreign::kGarbageWalAndIndex,
                                           Foreign::kGarbageWalZeroedIndex),
                         [](const auto& info) { return ForeignName(info.param); });

class KvStoreOwnJournal : public ::testing::TestWithParam<bool> {};

TEST_P(KvStoreOwnJournal, OfAKilledWriterIsReplayedWithEveryValue) {
  // The -shm file is only an index into the log, and SQLite rebuilds it when it is missing, so the
  // log alone must be enough to bring back the values.
  const bool with_index = GetParam();
  TempDir dir;
  const std::string live = dir.File("live/prefs.sqlite3");
  const std::string path = dir.File("prefs.sqlite3");
  {
    // The files as a writer killed now would leave them: values committed to
    // the journal, none checkpointed into the database file.
    auto writer = KvStore::Open(live);
    FillStore(*writer);
    fs::copy_file(live, path);
    fs::copy_file(live + "-wal", path + "-wal");
    if (with_index) fs::copy_file(live + "-shm", path + "-shm");
  }
  {
    // The values are only in the journal.
    const std::string main_only = dir.File("main-only.sqlite3");
    // SQLite finds a log by the name of the database file, so a copy under another name is read
    // without it. The count of 0 then shows that the table is in the main file but its rows are
    // not.
    fs::copy_file(path, main_only);
    Connection db(main_only);
    ASSERT_EQ(db.Text("SELECT count(*) FROM prefs"), "0");
  }

  auto store = KvStore::Open(path, ManualClock());
  EXPECT_EQ(store->LastProblem(), "");
  EXPECT_FALSE(store->IsReadOnly());
  // None of these values was in the copied database file, so they can only come from replaying the
  // log.
  ExpectStoreValues(*store);
  EXPECT_FALSE(fs::exists(path + kAsideSuffix));
  EXPECT_TRUE(store->SetInt("after", 2));
  EXPECT_TRUE(store->Save());
}

INSTANTIATE_TEST_SUITE_P(Index, KvStoreOwnJournal, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "WithItsIndex" : "Alone");
});

// ---- Files that cannot be written ----

// What a child process saw of a store it opened, one "name=value" a line.
std::map<std::string, std::string> ParseReport(const std::string& text) {
  std::map<std::string, std::string> report;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line counts even without a line break at its end.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // Split at the first '=' only, so a value may contain further ones, as error messages can. A
    // line without any is dropped.
    const size_t eq = line.find('=');
    if (eq != std::string::npos) report[line.substr(0, eq)] = line.substr(eq + 1);
    start = end + 1;
  }
  return report;
}

// Opens path in a child process running as a user other than root (root may
// write any file), so the store meets the file modes as a player does.
// Empty when no such user could be taken on.
std::map<std::string, std::string> OpenAsPlayer(const std::string& path, uid_t uid, gid_t gid) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    close(fds[0]);
    std::string out;
    // The order matters: changing the groups and the group id takes root's privilege, which setuid
    // gives up for good. When not started as root, the child keeps its user, who is already bound
    // by the file modes.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) {
      out = "skip=cannot change user: " + std::string(std::strerror(errno)) + "\n";
    } else if (access(fs::path(path).parent_path().c_str(), X_OK) != 0) {
      out = "skip=the test folder cannot be reached as the other user\n";
    } else {
      auto store = KvStore::Open(path, ManualClock());
      int calls = 0;
      std::string told;
      // Installed after the open, so calls counts only failures of the operations that follow.
      store->SetWriteFailureHandler([&](const std::string& why) {
        ++calls;
        told = why;
      });
      out += "open_problem=" + store->LastProblem() + "\n";
      out += "in_memory=" + std::to_string(store->IsInMemory()) + "\n";
      out += "read_only=" + std::to_string(store->IsReadOnly()) + "\n";
      out += "volume=" + std::to_string(store->GetInt("volume", -1)) + "\n";
      out += "set=" + std::to_string(store->SetInt("volume", 3)) + "\n";
      out += "volume_after=" + std::to_string(store->GetInt("volume", -1)) + "\n";
      out += "calls_after_set=" + std::to_string(calls) + "\n";
      out += "told=" + told + "\n";
      // With the earlier text gone, problem_after can only come from the delete and the save
      // below.
      store->ClearProblem();
      out += "delete=" + std::to_string(store->DeleteKey("volume")) + "\n";
      out += "save=" + std::to_string(store->Save()) + "\n";
      out += "problem_after=" + store->LastProblem() + "\n";
      out += "calls=" + std::to_string(calls) + "\n";
    }
    const ssize_t written = write(fds[1], out.data(), out.size());
    // Leaves without running the exit handlers or flushing the output buffers inherited from the
    // parent, which would otherwise take effect twice.
    _exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
  }
  // The parent's copy of the write end has to go, or the loop below would not see the end of the
  // data when the child exits.
  close(fds[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child that died, or could not send its whole report, comes back as a "crash" entry, so its
  // partial text is not taken for results.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {{"crash", std::to_string(status)}};
  return ParseReport(text);
}

struct ReadOnlyCase {
  const char* name;
  mode_t file_mode;
  mode_t folder_mode;
  mode_t journal_mode;         // 0: the store was closed cleanly and has no journal
  bool garbage_index = false;  // the log's index beside the journal is garbage
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class KvStoreReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(KvStoreReadOnly, KeepsItsValuesForReadingAndSaysChangesAreNotKept) {
  const ReadOnlyCase c = GetParam();
  TempDir dir;
  const uid_t uid = geteuid() == 0 ? 65534 : geteuid();  // nobody
  const gid_t gid = geteuid() == 0 ? 65534 : getegid();
  const std::string folder = dir.File("store");
  const std::string path = folder + "/prefs.sqlite3";
  const std::string live = dir.File("live/prefs.sqlite3");
  {
    // Without a journal the store is written in its final place and closed at the end of the
    // block. With one it is written under live and copied while still open, since closing it would
    // fold the log into the database.
    auto store = KvStore::Open(c.journal_mode ? live : path);
    ASSERT_TRUE(store->SetInt("volume", 7));
    if (c.journal_mode) {
      // As a writer killed now leaves them: the value only in the journal.
      fs::create_directory(folder);
      for (const char* side : {"", "-wal", "-shm"}) fs::copy_file(live + side, path + side);
      if (c.garbage_index) testing_support::WriteBytes(path + "-shm", std::string(32768, 'Z'));
    }
  }
  ASSERT_EQ(fs::exists(path + "-wal"), c.journal_mode != 0);
  // The store's folder lies inside this one, so the other user needs permission to pass through
  // it.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chown(folder.c_str(), uid, gid), 0);
  for (const auto& entry : fs::directory_iterator(folder))
    ASSERT_EQ(chown(entry.path().c_str(), uid, gid), 0);
  ASSERT_EQ(chmod(path.c_str(), c.file_mode), 0);
  if (c.journal_mode) {
    ASSERT_EQ(chmod((path + "-wal").c_str(), c.journal_mode), 0);
  }
  ASSERT_EQ(chmod(folder.c_str(), c.folder_mode), 0);
  // Both snapshots come after the set-up is complete, so a difference found later is the child's
  // doing.
  const std::set<std::string> listing = Listing(folder);
  const auto bytes = FileSet(path);

  auto report = OpenAsPlayer(path, uid, gid);

  // Placed ahead of the skip and the asserts, which may leave the test early, so the folder can be
  // removed on those ways out too.
  chmod(folder.c_str(), 0755);  // so that the folder can be removed
  if (report.count("skip")) GTEST_SKIP() << report["skip"];
  ASSERT_FALSE(report.count("crash")) << "the child ended with status " << report["crash"];
  const std::string& open_problem = report["open_problem"];
  EXPECT_TRUE(Contains(open_problem, path)) << open_problem;
  EXPECT_TRUE(Contains(open_problem, "can only be read")) << open_problem;
  EXPECT_TRUE(Contains(open_problem, "will not be kept")) << open_problem;
  EXPECT_EQ(report["in_memory"], "0");
  EXPECT_EQ(report["read_only"], "1");
  EXPECT_EQ(report["volume"], "7") << "values already saved still read";
  EXPECT_EQ(report["set"], "0");
  // Still 7 and not the 3 just passed in: a refused write does not live on in memory either.
  EXPECT_EQ(report["volume_after"], "7");
  EXPECT_EQ(report["calls_after_set"], "1") << "the first failed write is told";
  EXPECT_TRUE(Contains(report["told"], "could not be saved")) << report["told"];
  EXPECT_TRUE(Contains(report["told"], "read-only")) << report["told"];
  EXPECT_EQ(report["delete"], "0");
  EXPECT_EQ(report["save"], "0");
  EXPECT_TRUE(Contains(report["problem_after"], "could not be saved")) << report["problem_after"];
  // Three operations fail, the set, the delete and the save, yet the handler runs once.
  EXPECT_EQ(report["calls"], "1") << "later failures only update LastProblem()";
  EXPECT_EQ(Listing(folder), listing) << "no journal is left beside the file";
  auto after = FileSet(path);
  // Even a reader may rebuild the index, so its bytes are replaced by the earlier ones, which
  // leaves the database and the journal to be compared exactly. If there was no index before, at()
  // throws and the test fails.
  if (after.count("-shm")) after["-shm"] = bytes.at("-shm");  // SQLite's index of the journal
  EXPECT_EQ(after, bytes) << "nothing is written";
}

// Each row takes away writing in another place. Mode 0444 on the file blocks the database itself;
// 0555 on the folder leaves the file writable but lets no journal be created beside it; 0444 on
// the journal leaves both writable but not the log that holds the value. The last row combines all
// three with an unusable index.
INSTANTIATE_TEST_SUITE_P(Kinds, KvStoreReadOnly,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", 0444, 0755, 0},
                                           ReadOnlyCase{"ReadOnlyFolder", 0644, 0555, 0},
                                           ReadOnlyCase{"ReadOnlyJournal", 0644, 0755, 0444},
                                           ReadOnlyCase{"ReadOnlyGarbageIndex", 0444, 0555, 0444,
                                                        true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- No path ----

class UnsetEnv {
 public:
  // Only the pointer to the name is kept, so the argument has to outlive the object, as a string
  // literal does.
  explicit UnsetEnv(const char* name) : name_(name) {
    // Copied before unsetenv, because the pointer from getenv need not stay valid once the
    // environment changes.
    if (const char* v = std::getenv(name)) old_ = v;
    unsetenv(name);
  }
  ~UnsetEnv() {
    // The optional tells an unset variable from one set to an empty text: the first stays unset,
    // the second is put back as it was.
    if (old_) setenv(name_, old_->c_str(), 1);
  }
  UnsetEnv(const UnsetEnv&) = delete;
  UnsetEnv& operator=(const UnsetEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(KvStoreNoPath, WithoutHomeTheStoreSaysWhyNothingIsKept) {
  // The destructors put both variables back even when the ASSERT below ends the test early, so
  // later tests find their environment unchanged.
  UnsetEnv xdg("XDG_DATA_HOME"), home("HOME");
  ASSERT_EQ(KvStore::DefaultPath(), "");
  auto store = KvStore::Open(KvStore::DefaultPath());
  EXPECT_TRUE(store->IsInMemory());
  // The message has to name both variables, so that a player can see what to set to have values
  // kept.
  EXPECT_TRUE(Contains(store->LastProblem(), "HOME")) << store->LastProblem();
  EXPECT_TRUE(Contains(store->LastProblem(), "XDG_DATA_HOME")) << store->LastProblem();
  EXPECT_TRUE(Contains(store->LastProblem(), "will not be kept")) << store->LastProblem();
  EXPECT_TRUE(store->SetInt("k", 1));
  EXPECT_EQ(store->GetInt("k"), 1);
}

}  // namespace
}  // namespace gomoku
