/*
 * Checks the settings store from the outside: values are written, the store is closed by leaving a
 * scope or by reset, and a second open shows what really reached the file. RunSql and QueryText
 * reach the same file through separate SQLite connections, so a test can plant foreign data or
 * look at the result without trusting the store's own reads. The later tests hand the store files
 * it cannot use and separate two results: unreadable content is moved aside and a fresh store
 * takes its place, while a file that cannot or must not be opened stays as it is and the session
 * runs in memory. Where the name of a file moved aside matters, a manual clock fixes the time in
 * it.
 */
#include "platform/kv_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/persistence/temp_dir.h"

namespace gomoku {
namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using namespace std::string_literals;

// 2026-01-01 00:00 UTC, as the name of a file moved aside shows it.
constexpr const char* kAsideSuffix = ".corrupt-20260101-000000";

// Runs SQL on a file through its own connection, as another program would.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  // The message comes from SQLite's own allocator, so sqlite3_free has to release it; a null
  // pointer, when there was no error, is fine.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Returns the first column of the first row as text. A failed open, a bad statement, no row and a
// NULL all give an empty string, so callers compare with text that is not empty.
std::string QueryText(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string result;
  // Read-only mode keeps the check from creating a file that is missing.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The statement is finalized before the close, because sqlite3_close refuses while a statement
    // is still alive. A null statement does no harm.
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// ---- Values ----

TEST(KvStoreValues, EveryKindOfValueComesBackAfterReopening) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  // Each case sets one of the three optionals, which picks the setter and the getter. An optional
  // tells a stored 0 or empty text from a value that is not part of the case.
  struct Case {
    std::string key;
    std::optional<int32_t> i;
    std::optional<float> f;
    std::optional<std::string> s;
  };
  // The s suffix keeps the characters after a NUL: "a\0b"s has three, where a plain literal would
  // end at the first.
  const std::vector<Case> cases = {
      {"int_max", std::numeric_limits<int32_t>::max(), {}, {}},
      {"int_min", std::numeric_limits<int32_t>::min(), {}, {}},
      {"int_zero", 0, {}, {}},
      {"float", {}, 1.5f, {}},
      {"float_max", {}, std::numeric_limits<float>::max(), {}},
      {"float_negative", {}, -0.25f, {}},
      {"text_empty", {}, {}, ""},
      {"text_chinese", {}, {}, "五子棋"},
      {"text_with_nul", {}, {}, "a\0b"s},
      {"text_sql", {}, {}, "'); DROP TABLE prefs; --"},
      {"", 7, {}, {}},                           // the empty key is a key like any other
      {"'); DELETE FROM prefs; --", 8, {}, {}},  // keys are bound, never spliced into SQL
      {"键 with spaces", 9, {}, {}},
      {"nul\0key"s, 10, {}, {}},
  };
  {
    auto store = KvStore::Open(path);
    ASSERT_EQ(store->LastProblem(), "");
    for (const Case& c : cases) {
      if (c.i) {
        EXPECT_TRUE(store->SetInt(c.key, *c.i));
      }
      if (c.f) {
        EXPECT_TRUE(store->SetFloat(c.key, *c.f));
      }
      if (c.s) {
        EXPECT_TRUE(store->SetString(c.key, *c.s));
      }
    }
    // No Save(): every write is committed on its own.
  }
  // The first store was closed at the end of its block, so the values read from here on come from
  // the file.
  auto store = KvStore::Open(path);
  EXPECT_EQ(store->LastProblem(), "");
  EXPECT_FALSE(store->HasKey("nul")) << "a key is not cut at a NUL";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(store->HasKey(c.key));
    if (c.i) {
      // No case stores -99, so a match cannot come from the default.
      EXPECT_EQ(store->GetInt(c.key, -99), *c.i);
    }
    if (c.f) {
      // Compared for exact equality: a float must come back unchanged, the largest one included.
      EXPECT_EQ(store->GetFloat(c.key, -99.0f), *c.f);
    }
    if (c.s) {
      EXPECT_EQ(store->GetString(c.key, "default"), *c.s);
    }
  }
}

TEST(KvStoreValues, WrongTypeOrMissingKeyReadsTheDefaultAndKeepsTheValue) {
  auto store = KvStore::InMemory();
  ASSERT_TRUE(store->SetInt("int", 5));
  ASSERT_TRUE(store->SetFloat("float", 2.5f));
  ASSERT_TRUE(store->SetString("text", "12"));
  // "12" and "2.5" look like numbers, and SQLite would convert them if asked for one. The store
  // must go by the stored type and give the default.
  ASSERT_TRUE(store->SetString("float_text", "2.5"));

  struct Case {
    const char* key;
    char read_as;  // 'i', 'f' or 's'
  };
  for (const Case c : {Case{"int", 'f'}, Case{"int", 's'}, Case{"float", 'i'}, Case{"float", 's'},
                       Case{"text", 'i'}, Case{"float_text", 'f'}, Case{"missing", 'i'},
                       Case{"missing", 'f'}, Case{"missing", 's'}}) {
    SCOPED_TRACE(std::string(c.key) + " as " + c.read_as);
    if (c.read_as == 'i') {
      EXPECT_EQ(store->GetInt(c.key, -7), -7);
    }
    if (c.read_as == 'f') {
      EXPECT_EQ(store->GetFloat(c.key, -7.5f), -7.5f);
    }
    if (c.read_as == 's') {
      EXPECT_EQ(store->GetString(c.key, "dflt"), "dflt");
    }
  }
  EXPECT_FALSE(store->HasKey("missing")) << "a read stores nothing";
  // The reads with the wrong type must not have converted or replaced what is stored.
  EXPECT_EQ(store->GetInt("int"), 5);
  EXPECT_EQ(store->GetFloat("float"), 2.5f);
  EXPECT_EQ(store->GetString("text"), "12");
  EXPECT_EQ(store->LastProblem(), "");
}

TEST(KvStoreValues, IntegerOutsideThirtyTwoBitsWrittenByAnotherProgramReadsTheDefault) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  // The returned store is dropped at once, which leaves a closed file with its prefs table for
  // RunSql to write to.
  KvStore::Open(path);
  // 4294967296 is 2 to the power of 32, whose low 32 bits are all 0. A reader that merely cut the
  // number down would return 0, not the default of 3.
  RunSql(path, "INSERT INTO prefs VALUES('big', 4294967296), ('null', NULL)");
  auto store = KvStore::Open(path);
  EXPECT_EQ(store->GetInt("big", 3), 3);
  EXPECT_EQ(store->GetInt("null", 4), 4);
  EXPECT_EQ(store->GetString("null", "x"), "x");
}

TEST(KvStoreValues, ANewWriteReplacesTheValueAndItsType) {
  auto store = KvStore::InMemory();
  store->SetInt("k", 1);
  store->SetString("k", "one");
  // The default 0 differs from the old 1, so this shows that the integer is gone and not just
  // hidden behind the text.
  EXPECT_EQ(store->GetInt("k", 0), 0);
  EXPECT_EQ(store->GetString("k"), "one");
}

TEST(KvStoreValues, DeleteKeyAndDeleteAllRemoveOnlyWhatTheySay) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    auto store = KvStore::Open(path);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetString("c", "3");
    EXPECT_TRUE(store->DeleteKey("a"));
    // Deleting a key that is not there counts as success, so callers need not check for it first.
    EXPECT_TRUE(store->DeleteKey("never-there"));
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
  }
  // The second open shows that the deletion reached the file too.
  auto store = KvStore::Open(path);
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(store->HasKey("b"));
  EXPECT_TRUE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  // The store has to stay usable after DeleteAll: the rows go, but the place to write new ones
  // remains.
  store->SetInt("after", 1);
  EXPECT_EQ(store->GetInt("after"), 1);
}

// ---- The file ----

TEST(KvStoreFile, IsMadeWithItsFoldersInWalModeAndSaves) {
  TempDir dir;
  // Neither a nor b exists yet, so opening has to make both folders.
  const std::string path = dir.File("a/b/prefs.sqlite3");
  {
    auto store = KvStore::Open(path);
    EXPECT_EQ(store->LastProblem(), "");
    EXPECT_EQ(store->Path(), path);
    EXPECT_FALSE(store->IsInMemory());
    store->SetInt("k", 1);
    EXPECT_TRUE(store->Save());
  }
  EXPECT_TRUE(std::filesystem::exists(path));
  // WAL mode is recorded in the database file itself, so a new connection sees what the store
  // chose.
  EXPECT_EQ(QueryText(path, "PRAGMA journal_mode"), "wal");
  // The value is an integer in the table; SQLite turns it into the text "1" when the column is
  // read as text.
  EXPECT_EQ(QueryText(path, "SELECT value FROM prefs WHERE key = 'k'"), "1");
}

// The mode bits of a file or folder, 0 when it is not there.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  // lstat looks at the path itself and does not follow a symbolic link. The mask drops the file
  // type and keeps the nine permission bits.
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(KvStoreFile, TheStoreItsJournalsAndItsNewFoldersAreTheUsersAlone) {
  TempDir dir;
  const std::string path = dir.File("a/b/prefs.sqlite3");
  // Under this mask a file asked for with 0666 becomes 0644 and a folder asked for with 0777
  // becomes 0755. The narrower modes expected below therefore have to come from the store. The
  // mask belongs to the whole process, so the old one is put back at the end.
  const mode_t old = ::umask(022);  // what most sessions run with
  {
    auto store = KvStore::Open(path);
    store->SetInt("k", 1);  // the journals are made by now
    // Checked while the store is open, because a clean close of the last connection removes the
    // -wal and -shm files.
    for (const char* suffix : {"", "-wal", "-shm"})
      EXPECT_EQ(ModeOf(path + suffix), 0600u) << suffix;
  }
  EXPECT_EQ(ModeOf(dir.File("a")), 0700u);
  EXPECT_EQ(ModeOf(dir.File("a/b")), 0700u);

  // A store made readable by others before (an older version, a copy) is
  // narrowed when it is next opened.
  ::chmod(path.c_str(), 0644);
  {
    auto store = KvStore::Open(path);
    EXPECT_EQ(store->LastProblem(), "");
    EXPECT_EQ(store->GetInt("k", 0), 1);
    EXPECT_EQ(ModeOf(path), 0600u);
  }
  ::umask(old);
}

TEST(KvStoreFile, AnEmptyFileIsAFreshStoreNotADamagedOne) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  // SQLite takes a file of zero bytes for an empty database, and the store must not treat it as
  // damage.
  WriteBytes(path, "");
  auto store = KvStore::Open(path);
  EXPECT_EQ(store->LastProblem(), "");
  EXPECT_TRUE(store->SetInt("k", 1));
  EXPECT_FALSE(std::filesystem::exists(path + kAsideSuffix));
}

TEST(KvStoreFile, InMemoryStoreKeepsValuesAndSaves) {
  auto store = KvStore::InMemory();
  EXPECT_TRUE(store->IsInMemory());
  EXPECT_EQ(store->LastProblem(), "");
  store->SetInt("k", 3);
  // Save succeeds although there is no file, so callers need no special case for a store in
  // memory.
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(store->GetInt("k"), 3);
  EXPECT_EQ(KvStore::InMemory()->GetInt("k", -1), -1) << "each in-memory store is its own";
}

// Remembers an environment variable when made and puts it back when destroyed, so a test that
// changes it does not affect later ones in the same process.
class ScopedEnv {
 public:
  explicit ScopedEnv(const char* name) : name_(name) {
    // The text is copied, because the pointer from getenv may stop being valid once the variable
    // is changed.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // Null removes the variable, while "" sets it to empty text; the path test needs both.
  void Set(const char* value) {
    if (value)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
  }

 private:
  // The pointer is kept, not the text, so the name must outlive the object, as a string literal
  // does.
  const char* name_;
  // No value means the variable was not set at all, which the destructor must tell apart from one
  // set to empty text.
  std::optional<std::string> old_;
};

TEST(KvStoreFile, DefaultPathFollowsTheXdgDataHome) {
  ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // Only an absolute XDG_DATA_HOME is used; unset, empty and relative ones fall back to
  // .local/share under HOME. With neither variable there is no path, and an empty path makes Open
  // run in memory.
  for (const Case c : {
           Case{"/data", "/home/u", "/data/gomoku/prefs.sqlite3"},
           Case{nullptr, "/home/u", "/home/u/.local/share/gomoku/prefs.sqlite3"},
           Case{"", "/home/u", "/home/u/.local/share/gomoku/prefs.sqlite3"},
           Case{"relative/dir", "/home/u", "/home/u/.local/share/gomoku/prefs.sqlite3"},
           Case{nullptr, nullptr, ""},
       }) {
    // A null pointer cannot be turned into a std::string, so an unset variable is shown by a word.
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
    xdg.Set(c.xdg);
    home.Set(c.home);
    EXPECT_EQ(KvStore::DefaultPath(), c.expected);
  }
}

// ---- Bad files ----

std::string RandomBytes(size_t n) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(20260101);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(rng());
  return bytes;
}

// Writes each kind of bad file at path.
void MakeBadFile(const std::string& kind, const std::string& path) {
  if (kind == "text") {
    WriteBytes(path, "these are not the settings you are looking for\n");
  } else if (kind == "random bytes") {
    WriteBytes(path, RandomBytes(8192));
  } else if (kind == "damaged store") {
    {
      // The inner block closes the store before the bytes are read, so the fifty values are in the
      // main file and not in the log.
      auto store = KvStore::Open(path);
      for (int i = 0; i < 50; ++i) store->SetString("key" + std::to_string(i), "value");
    }
    std::string bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 8192u);
    // The first 4096 bytes, which hold the file's header, stay intact, so the file still looks
    // like a store from its start. Bytes 4096 to 8191 are overwritten, and the damage shows once
    // the table is read.
    for (size_t i = 4096; i < 8192; ++i) bytes[i] = '\xA5';  // the table's page
    WriteBytes(path, bytes);
  } else if (kind == "another program's database") {
    // A sound SQLite database, so it is its foreign content and not damage that must make the
    // store reject it.
    RunSql(path,
           "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
  } else if (kind == "our file with another table") {
    // The table has the expected name but the columns a, b and c instead of key and value, so
    // checking the name alone would not catch it.
    RunSql(path, "PRAGMA application_id = 1196313429; CREATE TABLE prefs(a, b, c)");
  }
}

// The parameter is the kind of bad file: it selects the branch in MakeBadFile and also supplies
// the test's name.
class KvStoreBadFile : public ::testing::TestWithParam<const char*> {};

TEST_P(KvStoreBadFile, IsMovedAsideIntactAndAFreshStoreStarts) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  MakeBadFile(GetParam(), path);
  // Taken before the store opens the path, so any change made while the file is examined or moved
  // would show in the comparison.
  const std::string before = ReadBytes(path);
  ManualClock clock;

  auto store = KvStore::Open(path, clock);

  const std::string aside = path + kAsideSuffix;
  ASSERT_TRUE(std::filesystem::exists(aside));
  EXPECT_EQ(ReadBytes(aside), before) << "the bad file is kept byte for byte";
  EXPECT_NE(store->LastProblem().find("could not be read"), std::string::npos)
      << store->LastProblem();
  EXPECT_NE(store->LastProblem().find(aside), std::string::npos) << store->LastProblem();
  EXPECT_EQ(store->Path(), path);
  EXPECT_FALSE(store->IsInMemory());
  // The damaged store held key1, so this shows that nothing is salvaged into the fresh store.
  EXPECT_FALSE(store->HasKey("key1"));
  ASSERT_TRUE(store->SetInt("fresh", 1));
  EXPECT_TRUE(store->Save());
  store.reset();

  // The second open finds a sound store, so the problem is reported once and not at each start.
  auto again = KvStore::Open(path, clock);
  EXPECT_EQ(again->LastProblem(), "");
  EXPECT_EQ(again->GetInt("fresh"), 1);
  EXPECT_EQ(ReadBytes(aside), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KvStoreBadFile,
                         ::testing::Values("text", "random bytes", "damaged store",
                                           "another program's database",
                                           "our file with another table"),
                         [](const auto& info) {
                           std::string name;
                           // Test names may not hold spaces or quotes, so those are dropped:
                           // "another program's database" becomes "anotherprogramsdatabase". The
                           // cast matters because isalnum is undefined for negative char values.
                           for (char c : std::string(info.param))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

TEST(KvStoreBadFiles, ASecondBadFileInTheSameSecondDoesNotReplaceTheFirst) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  // The clock is not moved between the two opens, so both bad files ask for the same name and the
  // second has to get "-2" added.
  ManualClock clock;
  WriteBytes(path, "first bad file");
  KvStore::Open(path, clock);
  WriteBytes(path, "second bad file");
  auto store = KvStore::Open(path, clock);
  EXPECT_EQ(ReadBytes(path + kAsideSuffix), "first bad file");
  EXPECT_EQ(ReadBytes(path + kAsideSuffix + "-2"), "second bad file");
  EXPECT_NE(store->LastProblem().find(path + kAsideSuffix + "-2"), std::string::npos);
}

TEST(KvStoreBadFiles, TheJournalBesideABadFileMovesWithIt) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  WriteBytes(path, "not a database");
  // Left in place, this journal would lie beside the fresh store, which uses the same path and so
  // the same journal name.
  WriteBytes(path + "-wal", "a journal that belongs to the bad file");
  ManualClock clock;
  auto store = KvStore::Open(path, clock);
  EXPECT_EQ(ReadBytes(path + kAsideSuffix + "-wal"), "a journal that belongs to the bad file");
  EXPECT_TRUE(store->SetInt("k", 2));
  EXPECT_EQ(store->GetInt("k"), 2);
}

TEST(KvStoreBadFiles, AFileThatCannotBeOpenedIsLeftAloneAndTheStoreRunsInMemory) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string path;       // the store to open
    std::string untouched;  // a file that must stay as it is
    const char* reason;
  };
  // A "folder" that is a file: nothing can be made inside it.
  WriteBytes(dir.File("blocker"), "a file, not a folder");
  // A store of a newer version of the game.
  const std::string newer = dir.File("newer.sqlite3");
  // The store returned here is closed at the end of the statement, before RunSql opens the file
  // and its bytes are read.
  KvStore::Open(newer)->SetInt("kept", 1);
  // The file itself is sound and its value readable; the raised version number alone must keep the
  // store from using it or moving it aside.
  RunSql(newer, "PRAGMA user_version = 2");
  const std::string newer_bytes = ReadBytes(newer);

  for (const Case& c :
       {Case{"folder is a file", dir.File("blocker/prefs.sqlite3"), dir.File("blocker"), "folder"},
        Case{"newer version", newer, newer, "newer version"}}) {
    SCOPED_TRACE(c.name);
    // Compared again after the writes, to show that the values of the session in memory do not
    // reach the file.
    const std::string before = ReadBytes(c.untouched);
    auto store = KvStore::Open(c.path);
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_NE(store->LastProblem().find("could not be opened"), std::string::npos)
        << store->LastProblem();
    EXPECT_NE(store->LastProblem().find(c.reason), std::string::npos) << store->LastProblem();
    EXPECT_TRUE(store->SetInt("k", 1));
    EXPECT_EQ(store->GetInt("k"), 1) << "the session still keeps its values";
    EXPECT_EQ(ReadBytes(c.untouched), before);
  }
  // The value is still there for the version of the game that wrote it.
  EXPECT_EQ(QueryText(newer, "SELECT value FROM prefs WHERE key = 'kept'"), "1");
  EXPECT_FALSE(std::filesystem::exists(newer + kAsideSuffix));
}

TEST(KvStoreBadFiles, NoPathGivesAnInMemoryStoreWithAProblem) {
  auto store = KvStore::Open("");
  EXPECT_TRUE(store->IsInMemory());
  // Unlike a store from InMemory(), which reports no problem, one opened without a path has to say
  // that it will not keep its values.
  EXPECT_NE(store->LastProblem(), "");
  EXPECT_TRUE(store->SetInt("k", 1));
}

}  // namespace
}  // namespace gomoku
