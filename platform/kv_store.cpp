#include "platform/kv_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <system_error>
#include <vector>

namespace gomoku {

namespace {

namespace fs = std::filesystem;

// "GMKU": marks a database file as our store.
constexpr int kApplicationId = 0x474D4B55;
constexpr int kSchemaVersion = 1;

// The files SQLite keeps beside a database, moved together with it.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Resets a statement and drops its bound values when leaving a scope, so no
// statement keeps a pointer to a caller's text or holds a read open.
class StatementScope {
 public:
  explicit StatementScope(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementScope() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementScope(const StatementScope&) = delete;
  StatementScope& operator=(const StatementScope&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

// sqlite3_bind_text binds NULL for a null pointer; an empty view is still text.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "",
                           static_cast<int>(text.size()), SQLITE_STATIC);
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string UtcStamp(const Clock& clock) {
  const std::time_t t = static_cast<std::time_t>(clock.UnixMillis() / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool AnyExists(const std::string& base) {
  if (Exists(base)) return true;
  for (const char* side : kSideFiles)
    if (Exists(base + side)) return true;
  return false;
}

bool HoldsBytes(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec;
}

// Renames path and its side files (or, with journals_only, the side files
// given) to a name no file has yet: "<path>.corrupt-<UTC time>" and that name
// with the side's suffix. Returns the new name, or empty with why set. A
// journal found without its database moves on its own.
std::string MoveAside(const std::string& path, const Clock& clock, std::string& why,
                      const std::vector<std::string>* journals_only = nullptr) {
  const std::string stem = path + ".corrupt-" + UtcStamp(clock);
  std::string target = stem;
  for (int n = 2; AnyExists(target); ++n) target = stem + "-" + std::to_string(n);

  std::error_code ec;
  if (!journals_only && fs::exists(fs::symlink_status(path, ec))) {
    fs::rename(path, target, ec);
    if (ec) {
      why = "renaming it failed: " + ec.message();
      return {};
    }
  }
  std::vector<std::string> sides(std::begin(kSideFiles), std::end(kSideFiles));
  if (journals_only) sides = *journals_only;
  for (const std::string& side : sides) {
    const std::string from = path + side;
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, target + side, ec);
    if (ec) {
      // A journal left beside a fresh file would be replayed into it.
      why = "renaming its journal " + from + " failed: " + ec.message();
      return {};
    }
  }
  return target;
}

// What a path holds when SQLite must not be handed it: empty for a regular
// file or nothing at all. Follows symlinks; only stats, never opens.
std::string NonFileKind(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  switch (status.type()) {
    case fs::file_type::none:
    case fs::file_type::not_found:
    case fs::file_type::regular: return {};
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a named pipe (FIFO)";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    default: return "something other than a file";
  }
}

// Why the store or a file beside it is no regular file (opening a FIFO waits
// for a writer for ever), or empty when each is one or absent.
std::string WhyNotARegularFile(const std::string& path) {
  if (const std::string kind = NonFileKind(path); !kind.empty())
    return "it is " + kind + ", not a regular file";
  for (const char* side : kSideFiles) {
    if (const std::string kind = NonFileKind(path + side); !kind.empty())
      return "the file " + path + side + " beside it is " + kind + ", not a regular file";
  }
  return {};
}

enum class Content { kNothing, kDatabase, kOther, kNotAFile };

// What the start of a file says.
struct Head {
  Content content = Content::kNothing;
  bool walMode = false;   // a database that keeps a write-ahead log
  uint32_t pageSize = 0;  // a database's page size
};

// Reads up to size bytes of the start of path into bytes; -1 when it could not
// be opened (errno says why), -2 when it is no regular file.
ssize_t ReadStart(const std::string& path, unsigned char* bytes, size_t size) {
  // Non-blocking, so a FIFO put there since the path was looked at cannot hang.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -2;
  }
  size_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  return static_cast<ssize_t>(got);
}

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Reads the start of path: kNothing for a missing or empty file (a store yet
// to be made), kDatabase for SQLite's header or a file it cannot read (SQLite
// will say why), kOther for anything else.
Head HeadOf(const std::string& path) {
  static constexpr char kHeader[] = "SQLite format 3";  // and its NUL: 16 bytes
  unsigned char head[100] = {};
  const ssize_t got = ReadStart(path, head, sizeof head);
  Head result;
  if (got == -1) {
    result.content = errno == ENOENT || errno == ENOTDIR ? Content::kNothing : Content::kDatabase;
  } else if (got == -2) {
    result.content = Content::kNotAFile;
  } else if (got == 0) {
    result.content = Content::kNothing;
  } else if (got >= 16 && std::memcmp(head, kHeader, 16) == 0) {
    result.content = Content::kDatabase;
    // The header's file format bytes are 2 in WAL mode; a page size of 1 means 65536.
    result.walMode = got >= 20 && head[18] == 2 && head[19] == 2;
    const uint32_t size = got >= 18 ? (uint32_t{head[16]} << 8) | head[17] : 0;
    result.pageSize = size == 1 ? 65536 : size;
  } else {
    result.content = Content::kOther;
  }
  return result;
}

// True when the write-ahead log at path is empty or starts with a sound
// header for pages of page_size bytes: its magic number, format, page size
// and checksum. SQLite ignores a log with any other header without a word.
bool WalHeaderFits(const std::string& path, uint32_t page_size) {
  unsigned char h[32] = {};
  const ssize_t got = ReadStart(path, h, sizeof h);
  if (got == 0) return true;
  if (got != static_cast<ssize_t>(sizeof h)) return false;
  const uint32_t magic = BigEndian32(h);
  if ((magic & ~1u) != 0x377f0682 || BigEndian32(h + 4) != 3007000 ||
      BigEndian32(h + 8) != page_size)
    return false;
  // The checksum of the first 24 bytes, read as 32-bit words in the order
  // the magic number's low bit names (1: big-endian).
  const bool big = (magic & 1) != 0;
  auto word = [&](const unsigned char* p) {
    return big ? BigEndian32(p)
               : (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  };
  uint32_t s1 = 0, s2 = 0;
  for (int i = 0; i < 24; i += 8) {
    s1 += word(h + i) + s2;
    s2 += word(h + i + 4) + s1;
  }
  return s1 == BigEndian32(h + 24) && s2 == BigEndian32(h + 28);
}

// A URI for sqlite3_open_v2 naming path with the given query.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = !path.empty() && path[0] == '/' ? "file://" : "file:";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::strchr("/-._~", c) != nullptr;
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri + "?" + query;
}

// The name through which SQLite reads a store in place without writing to it
// or beside it. With no journal there is nothing to replay: the file is taken
// as it is, without locks. A write-ahead log with its index is read without
// writing to either. With allow_new_index, a log without its index is read
// too, SQLite making the index beside it. Empty otherwise: a rollback journal
// can only be read by rolling it back into the file.
std::string ReadOnlyName(const std::string& path, bool allow_new_index) {
  const bool wal = Exists(path + "-wal");
  const bool shm = Exists(path + "-shm");
  const bool journal = Exists(path + "-journal");
  if (!wal && !journal) return FileUri(path, "immutable=1");
  if (wal && shm && !journal) return FileUri(path, "mode=ro&readonly_shm=1");
  if (allow_new_index && !journal) return FileUri(path, "mode=ro");
  return {};
}

// Runs one statement and collects its first column as text, row by row.
int Query(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* stmt = nullptr;
  int r = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  while (r == SQLITE_OK && (r = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    r = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return r == SQLITE_DONE ? SQLITE_OK : r;
}

// What a look at a file found.
enum class Verdict {
  kFresh,           // nothing there, or a database without tables: a store to be made
  kOurs,            // a store of ours
  kUnreadable,      // not a store of ours: to be moved aside
  kCannotOpen,      // to be left alone
  kForeignJournal,  // a store of ours (or one to be made) beside journals not its own
};

Verdict OnError(int rc) { return IsDamage(rc) ? Verdict::kUnreadable : Verdict::kCannotOpen; }

// Judges the database behind db. Reads only.
Verdict CheckLayout(sqlite3* db, std::string& why) {
  auto fail = [&](int r, const char* what) {
    why = std::string(what) + ": " + sqlite3_errmsg(db);
    return OnError(r);
  };
  std::vector<std::string> check;
  int rc = Query(db, "PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return fail(rc, "checking it failed");
  if (check.empty() || check[0] != "ok") {
    why = "the database is damaged: " + (check.empty() ? std::string("no answer") : check[0]);
    return Verdict::kUnreadable;
  }

  std::vector<std::string> objects, app_id, version;
  if ((rc = Query(db, "SELECT name FROM sqlite_schema", objects)) != SQLITE_OK ||
      (rc = Query(db, "PRAGMA application_id", app_id)) != SQLITE_OK ||
      (rc = Query(db, "PRAGMA user_version", version)) != SQLITE_OK)
    return fail(rc, "reading its layout failed");

  const bool ours = !app_id.empty() && app_id[0] == std::to_string(kApplicationId);
  if (objects.empty() && !ours) return Verdict::kFresh;
  if (!ours) {
    why = "it is not a settings file of this game";
    return Verdict::kUnreadable;
  }
  if (!version.empty() && std::atoi(version[0].c_str()) > kSchemaVersion) {
    why = "it was written by a newer version of the game";
    return Verdict::kCannotOpen;
  }
  std::vector<std::string> columns;
  if ((rc = Query(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", columns)) !=
      SQLITE_OK)
    return fail(rc, "reading its layout failed");
  if (columns != std::vector<std::string>{"key", "value"}) {
    why = "its table of settings is missing or has another layout";
    return Verdict::kUnreadable;
  }
  return Verdict::kOurs;
}

// Opens name with flags on a connection of its own, judges it and closes it.
// The connection never checkpoints on closing.
Verdict CheckWith(const std::string& name, int flags, std::string& why) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  Verdict verdict;
  if (rc != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    verdict = OnError(rc);
  } else {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    verdict = CheckLayout(db, why);
  }
  sqlite3_close(db);
  return verdict;
}

// Judges a copy of the file and its journals in a private folder, for when
// SQLite could read them in place only by making an index beside them or by
// rolling a journal back into the file.
Verdict CheckCopy(const std::string& path, std::string& why) {
  std::error_code ec;
  std::string folder = (fs::temp_directory_path(ec) / "gomoku-check-XXXXXX").string();
  if (ec || mkdtemp(folder.data()) == nullptr) {
    why = "no private folder could be made to check a copy of it";
    return Verdict::kCannotOpen;
  }
  const std::string copy = folder + "/prefs.sqlite3";
  fs::copy_file(path, copy, ec);
  for (const char* side : {"-wal", "-journal"}) {
    if (!ec && Exists(path + side)) fs::copy_file(path + side, copy + side, ec);
  }
  Verdict verdict;
  if (ec) {
    why = "copying it to check it failed: " + ec.message();
    verdict = Verdict::kCannotOpen;
  } else {
    verdict = CheckWith(copy, SQLITE_OPEN_READWRITE, why);
  }
  fs::remove_all(folder, ec);
  return verdict;
}

// True when another program holds SQLite's lock on the log's index at path:
// every connection to a store in WAL mode holds a read lock on its byte 128
// while it is open.
bool IndexInUse(const std::string& shm) {
  const int fd = open(shm.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 128;
  lock.l_len = 1;
  const bool held = fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  close(fd);
  return held;
}

// Judges the file at path, which is a regular file or absent, without writing
// to it or beside it: a foreign journal beside a store of ours would be
// replayed into it, and closing it would checkpoint the foreign pages in.
// kForeignJournal: the file alone is a store of ours (or one to be made) and
// the journals named in foreign are not its own.
Verdict CheckFile(const std::string& path, std::string& why, std::vector<std::string>& foreign) {
  const Head head = HeadOf(path);
  switch (head.content) {
    case Content::kNotAFile: why = "it is not a regular file"; return Verdict::kCannotOpen;
    case Content::kOther: why = "it is not a database file"; return Verdict::kUnreadable;
    case Content::kNothing:
      // SQLite would delete a write-ahead log found without its database.
      for (const char* side : {"-wal", "-journal"}) {
        if (HoldsBytes(path + side)) {
          why = "its journal " + path + side + " was found without the database";
          return Verdict::kUnreadable;
        }
      }
      return Verdict::kFresh;
    case Content::kDatabase: break;
  }
  // The file alone, as it is, without its journals and without locks.
  const std::string alone = FileUri(path, "immutable=1");
  // The journals are not the file's own when the file alone is sound: they
  // are set aside. Otherwise the file is judged alone.
  auto set_aside = [&](std::initializer_list<const char*> sides, const std::string& reason) {
    std::string alone_why;
    const Verdict verdict = CheckWith(alone, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, alone_why);
    if (verdict != Verdict::kOurs && verdict != Verdict::kFresh) {
      why = verdict == Verdict::kUnreadable ? reason + ", and " + alone_why : alone_why;
      return verdict;
    }
    why = reason;
    for (const char* side : sides)
      if (Exists(path + side)) foreign.emplace_back(side);
    return Verdict::kForeignJournal;
  };
  // A log that another program is using is its live journal: it is read in
  // place through its index, under SQLite's locks, and never set aside.
  if (Exists(path + "-wal") && IndexInUse(path + "-shm")) {
    const Verdict verdict = CheckWith(FileUri(path, "mode=ro&readonly_shm=1"),
                                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why);
    if (verdict != Verdict::kUnreadable) return verdict;
    why = "another program is using it, and it could not be read: " + why;
    return Verdict::kCannotOpen;
  }
  // A store that keeps a write-ahead log never makes a rollback journal;
  // SQLite would roll one back into the file before reading the log.
  if (head.walMode && HoldsBytes(path + "-journal"))
    return set_aside({"-journal"}, "a rollback journal " + path + "-journal lay beside it");
  if (HoldsBytes(path + "-wal") && !WalHeaderFits(path + "-wal", head.pageSize)) {
    return set_aside({"-wal", "-shm"},
                     "its write-ahead log " + path + "-wal is not one of this file");
  }
  if (!Exists(path + "-wal") && !Exists(path + "-journal"))
    return CheckWith(alone, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why);
  // A copy of the file and its journal (never the log's index, which may
  // not be sound) shows what replaying the journal would make of it.
  std::string copy_why;
  const Verdict verdict = CheckCopy(path, copy_why);
  if (verdict != Verdict::kUnreadable) {
    why = copy_why;
    return verdict;
  }
  return set_aside({"-wal", "-shm", "-journal"},
                   "with its journal replayed it would not be read (" + copy_why + ")");
}

// What opening made at a path that held no store yet, so that a store that
// could not be made leaves nothing of it behind.
class MadeFiles {
 public:
  explicit MadeFiles(std::string path) : path_(std::move(path)) {}

  // Makes the folders of the path that are missing.
  bool MakeFolders(std::string& why) {
    const fs::path parent = fs::path(path_).parent_path();
    std::error_code ec;
    for (fs::path p = parent; !p.empty() && !fs::exists(fs::symlink_status(p, ec));
         p = p.parent_path()) {
      folders_.push_back(p);  // the deepest first
      if (p == p.parent_path()) break;
    }
    if (folders_.empty()) {
      if (parent.empty() || fs::is_directory(parent, ec)) return true;
      why = "its folder " + parent.string() + " is no folder";
      return false;
    }
    fs::create_directories(parent, ec);
    if (!ec) {
      // The store holds the account's issued password: its folders are the
      // user's alone.
      for (const fs::path& folder : folders_)
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
      return true;
    }
    why = "its folder could not be made: " + ec.message();
    RemoveFolders();
    return false;
  }

  // Notes which of the file and the files beside it are there before the
  // store is made.
  void NoteFiles() {
    for (size_t i = 0; i < std::size(kAll); ++i) existed_[i] = Exists(path_ + kAll[i]);
  }

  // True when the file beside the store with this suffix was not there
  // before NoteFiles() and is now.
  bool Made(const char* side) const {
    for (size_t i = 0; i < std::size(kAll); ++i)
      if (std::strcmp(kAll[i], side) == 0) return !existed_[i] && Exists(path_ + side);
    return false;
  }

  // Removes the empty file and the files and folders made since; says what
  // was left, as a clause of the message.
  std::string Undo() {
    std::error_code ec;
    if (existed_[0]) return {};
    const bool empty = fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0 && !ec;
    if (Exists(path_) && !empty) return "; a partly made file was left at " + path_;
    for (size_t i = 0; i < std::size(kAll); ++i)
      if (!existed_[i]) fs::remove(path_ + kAll[i], ec);
    RemoveFolders();
    return "; no file was left behind";
  }

 private:
  static constexpr const char* kAll[] = {"", "-journal", "-wal", "-shm"};

  void RemoveFolders() {
    std::error_code ec;
    for (const fs::path& folder : folders_) fs::remove(folder, ec);  // only when empty
  }

  std::string path_;
  std::vector<fs::path> folders_;
  bool existed_[std::size(kAll)] = {true, true, true, true};
};

// Holds the folder of a store while it is judged and opened, so that two
// programs opening it at once take turns; gives up waiting after five seconds.
// Not SQLite's own locks (those are on the files and of another kind).
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder)
      : fd_(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    for (int tries = 0; fd_ >= 0 && tries < 500; ++tries) {
      if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      if (errno != EWOULDBLOCK && errno != EINTR) return;
      usleep(10'000);
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

constexpr const char* kNotOpen = "the settings store could not be opened";
constexpr const char* kDiskFull = "the disk is full";

// True when the file system holding path has room for little more than the
// log's index (32 KiB) beside the store.
bool DiskNearlyFull(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  struct statvfs vfs {};
  if (statvfs(folder.empty() ? "." : folder.c_str(), &vfs) != 0) return false;
  return static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize < 64 * 1024;
}

// A reason for the player why a write to the store at path failed with rc.
std::string WriteTrouble(sqlite3* db, const std::string& path, int rc) {
  const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int primary = rc & 0xff;
  // SQLite says "disk I/O error" when the disk fills while a file beside the
  // store (the log's index, the log) is grown.
  const int error = db ? sqlite3_system_errno(db) : 0;
  if (primary == SQLITE_FULL || ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) &&
                                 (error == ENOSPC || error == EDQUOT || DiskNearlyFull(path))))
    return kDiskFull;
  switch (primary) {
    case SQLITE_READONLY: return "the file or its folder is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another program is using the file";
    case SQLITE_PERM:
    case SQLITE_AUTH: return "permission to write it was refused";
    case SQLITE_CANTOPEN: return "a file beside it could not be made (" + detail + ")";
    case SQLITE_IOERR: return "the disk reported an error (" + detail + ")";
    default: return detail;
  }
}

}  // namespace

std::string KvStore::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/gomoku/prefs.sqlite3";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/gomoku/prefs.sqlite3";
  return {};
}

std::shared_ptr<KvStore> KvStore::InMemory() { return Open(kMemory); }

std::shared_ptr<KvStore> KvStore::Open(const std::string& path, const Clock& clock) {
  std::shared_ptr<KvStore> store(new KvStore);
  std::string why;
  std::string problem;

  if (path.empty()) {
    problem = "No place was given for the saved settings";
    if (DefaultPath().empty()) problem += " (neither HOME nor an absolute XDG_DATA_HOME is set)";
    problem += "; they will not be kept after this session.";
  } else {
    const OpenResult result = store->TryOpen(path, clock, why);
    if (result == OpenResult::kOk) return store;
    if (result == OpenResult::kReadOnly) {
      store->outcome_ = Outcome::kReadOnly;
      store->problem_ += std::string(store->problem_.empty() ? "" : " ") +
                         "The saved settings in " + path + " can only be read (" + why +
                         "): the values saved before are there, but changes will not be kept "
                         "after this session.";
      return store;
    }
    store->Close();
    problem = store->problem_.empty() ? "" : store->problem_ + " ";

    if (result == OpenResult::kUnreadable) {
      std::string move_why;
      const std::string aside = MoveAside(path, clock, move_why);
      if (aside.empty()) {
        problem +=
            "The saved settings in " + path + " could not be read (" + why +
            ") and could not be moved aside (" + move_why +
            "); the file was left untouched and settings will not be kept after this session.";
      } else {
        store->moved_to_ = aside;
        store->store_moved_ = true;
        std::string reopen_why;
        store->problem_.clear();
        if (store->TryOpen(path, clock, reopen_why) == OpenResult::kOk) {
          store->outcome_ = Outcome::kMovedAside;
          store->moved_to_ = aside;
          store->problem_ = problem + "The saved settings in " + path + " could not be read (" +
                            why + "); the file was moved to " + aside +
                            " and the game started with new settings.";
          return store;
        }
        store->Close();
        store->moved_to_ = aside;
        problem += "The saved settings in " + path + " could not be read (" + why +
                   "); the file was moved to " + aside + ", but a new file could not be started (" +
                   reopen_why + "); settings will not be kept after this session.";
      }
    } else if (result == OpenResult::kCannotMake) {
      problem += "The saved settings in " + path + " could not be opened (" + why +
                 "); settings will not be kept after this session.";
    } else {
      problem += "The saved settings in " + path + " could not be opened (" + why +
                 "); the file was left untouched and settings will not be kept after this session.";
    }
  }

  std::string memory_why;
  if (store->TryOpen(kMemory, clock, memory_why) != OpenResult::kOk) {
    problem += " No store in memory could be made either (" + memory_why + ").";
  }
  store->outcome_ = Outcome::kInMemory;
  store->problem_ = problem;
  return store;
}

KvStore::~KvStore() { Close(); }

void KvStore::Close() {
  for (sqlite3_stmt** stmt : {&get_, &put_, &del_, &del_all_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  wal_ = false;
  read_only_ = false;
}

KvStore::OpenResult KvStore::TryOpen(const std::string& path, const Clock& clock,
                                     std::string& why) {
  path_ = path;
  if (path == kMemory) return OpenInMemory(why) ? OpenResult::kOk : OpenResult::kCannotOpen;

  // Nothing is opened, renamed or made at a path that is no regular file.
  why = WhyNotARegularFile(path);
  if (!why.empty()) return OpenResult::kCannotOpen;

  // The folders are made first, so that two starts at once take turns.
  MadeFiles made(path);
  if (!made.MakeFolders(why)) return OpenResult::kCannotMake;
  FolderLock lock(fs::path(path).parent_path());

  Verdict verdict = Verdict::kFresh;
  for (int round = 0; round < 2; ++round) {
    std::vector<std::string> foreign;
    verdict = CheckFile(path, why, foreign);
    if (verdict != Verdict::kForeignJournal) break;
    std::string move_why;
    const std::string target = MoveAside(path, clock, move_why, &foreign);
    if (target.empty()) {
      why += "; moving it aside failed: " + move_why;
      verdict = Verdict::kCannotOpen;
      break;
    }
    std::string moved;
    for (const std::string& side : foreign) moved += (moved.empty() ? "" : " and ") + target + side;
    moved_to_ = target;
    outcome_ = Outcome::kJournalMovedAside;
    problem_ = "The saved settings in " + path + " were kept, but the journal beside them was " +
               "not theirs (" + why + "); it was moved to " + moved + ".";
  }
  if (verdict == Verdict::kUnreadable) return OpenResult::kUnreadable;
  if (verdict == Verdict::kCannotOpen || verdict == Verdict::kForeignJournal)
    return OpenResult::kCannotOpen;

  const bool fresh = verdict == Verdict::kFresh;
  made.NoteFiles();
  if (OpenForWriting(path, fresh, /*exclusive=*/false, why)) return OpenResult::kOk;
  Close();
  // On a nearly full disk the log's index (32 KiB) may not fit where the log's
  // few pages still do.
  std::string exclusive_why;
  if (!fresh && why == kDiskFull && !IndexInUse(path + "-shm")) {
    // The index the failed open began holds what room there was.
    if (made.Made("-shm")) {
      std::error_code ec;
      fs::remove(path + "-shm", ec);
    }
    if (OpenForWriting(path, fresh, /*exclusive=*/true, exclusive_why)) return OpenResult::kOk;
    Close();
  }
  std::string read_why;
  if (!fresh) {
    if (OpenForReading(path, read_why)) return OpenResult::kReadOnly;
    why += "; reading it failed too: " + read_why;
  }
  Close();
  if (!fresh) return OpenResult::kCannotOpen;
  why += made.Undo();
  return OpenResult::kCannotMake;
}

bool KvStore::OpenConnection(const std::string& name, int flags, std::string& why) {
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    const int error = db_ ? sqlite3_system_errno(db_) : 0;
    why = error == ENOSPC || error == EDQUOT ? kDiskFull
          : db_                              ? sqlite3_errmsg(db_)
                                             : sqlite3_errstr(rc);
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  return true;
}

bool KvStore::OpenInMemory(std::string& why) {
  if (!OpenConnection(kMemory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why)) return false;
  if (!Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")) {
    why = problem_;
    problem_.clear();
    return false;
  }
  return PrepareStatements(why);
}

bool KvStore::OpenForWriting(const std::string& path, bool fresh, bool exclusive,
                             std::string& why) {
  // The store and its journals hold the account's issued password: they are
  // the user's alone. A new file is made so before SQLite first writes it
  // (SQLite gives its journals the store's own mode); an existing one, and
  // journals already there, are narrowed to it.
  if (const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0)
    ::close(fd);
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    struct stat st {};
    const std::string file = path + suffix;
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
      ::chmod(file.c_str(), st.st_mode & 0700);
  }
  if (!OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why)) return false;
  // SQLite opens a file it may not write for reading, without a word.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    return false;
  }
  auto take_problem = [&](const char* what) {
    why = std::string(what) + problem_;
    problem_.clear();
    return false;
  };
  // Set before the log is first read, this keeps the log's index in memory:
  // no index file is made, and no other program can open the store meanwhile.
  if (exclusive && !Exec("PRAGMA locking_mode=EXCLUSIVE")) return take_problem("");
  if (fresh && !MakeTable(why)) return false;

  std::vector<std::string> mode;
  if (const int rc = Query(db_, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) {
    why = WriteTrouble(db_, path_, rc);  // the first read: a read-only folder shows here
    return false;
  }
  wal_ = !mode.empty() && mode[0] == "wal";
  // With WAL, each commit reaches the OS before the call returns and Save()
  // syncs a checkpoint; without it, every commit is synced on its own.
  if (!Exec(wal_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL"))
    return take_problem("");
  if (!PrepareStatements(why)) return false;
  if (fresh) return true;

  // A folder that may not be written shows only when a write needs a journal
  // beside the file: try one and undo it. A file busy with another writer is
  // no sign either way.
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(),
                      nullptr, nullptr, nullptr);
  }
  const std::string trouble = rc == SQLITE_OK ? std::string() : WriteTrouble(db_, path_, rc);
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (!sqlite3_get_autocommit(db_)) {
    why = std::string("undoing a trial write failed: ") + sqlite3_errmsg(db_);
    return false;
  }
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
    why = trouble;
    return false;
  }
  return true;
}

bool KvStore::MakeTable(std::string& why) {
  // One transaction: a start killed half way leaves no table without its
  // marks, and of two first starts at once the second finds the store made.
  auto fail = [&](int rc) {
    why = "making its table failed: " + WriteTrouble(db_, path_, rc);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  std::vector<std::string> objects, app_id;
  if ((rc = Query(db_, "SELECT name FROM sqlite_schema", objects)) != SQLITE_OK ||
      (rc = Query(db_, "PRAGMA application_id", app_id)) != SQLITE_OK)
    return fail(rc);
  if (objects.empty()) {
    const std::string sql =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id=" +
        std::to_string(kApplicationId) + ";PRAGMA user_version=" + std::to_string(kSchemaVersion);
    if ((rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
      return fail(rc);
  } else if (app_id.empty() || app_id[0] != std::to_string(kApplicationId)) {
    why = "another program made a file there at the same time";
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  if ((rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  return true;
}

bool KvStore::OpenForReading(const std::string& path, std::string& why) {
  const std::string name = ReadOnlyName(path, /*allow_new_index=*/true);
  if (name.empty()) {
    why = "its journal cannot be replayed without writing";
    return false;
  }
  if (!OpenConnection(name, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why)) return false;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (!PrepareStatements(why)) return false;
  read_only_ = true;
  return true;
}

bool KvStore::PrepareStatements(std::string& why) {
  get_ = Prepare("SELECT value FROM prefs WHERE key = ?1");
  put_ = Prepare("INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
  del_ = Prepare("DELETE FROM prefs WHERE key = ?1");
  del_all_ = Prepare("DELETE FROM prefs");
  if (!get_ || !put_ || !del_ || !del_all_) {
    why = problem_;
    problem_.clear();
    return false;
  }
  return true;
}

sqlite3_stmt* KvStore::Prepare(const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    NoteSqliteProblem("preparing a statement failed");
    sqlite3_finalize(stmt);
    return nullptr;
  }
  return stmt;
}

bool KvStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    problem_ = std::string(sql) + " failed: " + (error ? error : "unknown error");
    sqlite3_free(error);
    return false;
  }
  return true;
}

void KvStore::NoteSqliteProblem(const char* what) {
  problem_ = std::string(what) + " in the settings store " + path_ + ": " +
             (db_ ? sqlite3_errmsg(db_) : "the store is closed");
}

bool KvStore::FindRow(std::string_view key) {
  if (!get_) return false;
  BindText(get_, 1, key);
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) NoteSqliteProblem("reading a setting failed");
  return false;
}

bool KvStore::RunWrite(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) return FailWrite(WriteTrouble(db_, path_, rc));
  return true;
}

bool KvStore::FailWrite(const std::string& reason) {
  problem_ = "Your settings could not be saved in " + path_ + ": " + reason + ".";
  if (write_failed_) return false;
  write_failed_ = true;
  if (on_write_failure_) {
    const std::string why = problem_;  // the handler may clear or change problem_
    on_write_failure_(why);
  }
  return false;
}

int32_t KvStore::GetInt(std::string_view key, int32_t default_value) {
  if (!get_) return default_value;
  StatementScope scope(get_);
  if (!FindRow(key) || sqlite3_column_type(get_, 0) != SQLITE_INTEGER) return default_value;
  const int64_t v = sqlite3_column_int64(get_, 0);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    return default_value;
  return static_cast<int32_t>(v);
}

float KvStore::GetFloat(std::string_view key, float default_value) {
  if (!get_) return default_value;
  StatementScope scope(get_);
  if (!FindRow(key) || sqlite3_column_type(get_, 0) != SQLITE_FLOAT) return default_value;
  return static_cast<float>(sqlite3_column_double(get_, 0));
}

std::string KvStore::GetString(std::string_view key, std::string_view default_value) {
  if (!get_) return std::string(default_value);
  StatementScope scope(get_);
  if (!FindRow(key) || sqlite3_column_type(get_, 0) != SQLITE_TEXT)
    return std::string(default_value);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
}

bool KvStore::HasKey(std::string_view key) {
  if (!get_) return false;
  StatementScope scope(get_);
  return FindRow(key);
}

bool KvStore::SetInt(std::string_view key, int32_t value) {
  if (!put_) return FailWrite(kNotOpen);
  StatementScope scope(put_);
  BindText(put_, 1, key);
  sqlite3_bind_int64(put_, 2, value);
  return RunWrite(put_);
}

bool KvStore::SetFloat(std::string_view key, float value) {
  if (!put_) return FailWrite(kNotOpen);
  StatementScope scope(put_);
  BindText(put_, 1, key);
  sqlite3_bind_double(put_, 2, static_cast<double>(value));
  return RunWrite(put_);
}

bool KvStore::SetString(std::string_view key, std::string_view value) {
  if (!put_) return FailWrite(kNotOpen);
  StatementScope scope(put_);
  BindText(put_, 1, key);
  BindText(put_, 2, value);
  return RunWrite(put_);
}

bool KvStore::DeleteKey(std::string_view key) {
  if (!del_) return FailWrite(kNotOpen);
  StatementScope scope(del_);
  BindText(del_, 1, key);
  return RunWrite(del_);
}

bool KvStore::DeleteAll() {
  if (!del_all_) return FailWrite(kNotOpen);
  StatementScope scope(del_all_);
  return RunWrite(del_all_);
}

bool KvStore::Save() {
  if (!db_) return FailWrite(kNotOpen);
  if (read_only_) return FailWrite(WriteTrouble(db_, path_, SQLITE_READONLY));
  if (!wal_) return true;  // in memory, or every commit is already synced
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA wal_checkpoint(FULL)", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  const bool done = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 0;
  // A checkpoint that could not finish leaves SQLITE_ROW with a busy flag.
  const std::string trouble =
      done ? std::string() : WriteTrouble(db_, path_, rc == SQLITE_ROW ? SQLITE_BUSY : rc);
  sqlite3_finalize(stmt);
  return done || FailWrite(trouble);
}

}  // namespace gomoku
