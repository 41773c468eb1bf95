/*
 * Checks that the static PlayerPrefs calls act on whichever KvStore was last given to Use, and
 * that null selects a new in-memory store. The first test writes through one store, lets it go,
 * then opens the same path again to see what was kept. The choice outlives a single test, so the
 * fixture resets it after each one.
 */
#include "persistence/player_prefs.h"

#include <gtest/gtest.h>

#include "tests/persistence/temp_dir.h"

namespace gomoku {
namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void TearDown() override { PlayerPrefs::Use(nullptr); }
};

TEST_F(PlayerPrefsTest, ForwardsEveryOperationToTheStoreInUse) {
  testing_support::TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  PlayerPrefs::Use(KvStore::Open(path));
  PlayerPrefs::SetInt("i", -3);
  PlayerPrefs::SetFloat("f", 0.5f);
  PlayerPrefs::SetString("s", "棋");
  PlayerPrefs::SetInt("gone", 1);
  PlayerPrefs::DeleteKey("gone");
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 4), 4);
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));

  PlayerPrefs::Use(nullptr);  // let the file go, as the app does at exit
  auto store = KvStore::Open(path);
  EXPECT_EQ(store->GetInt("i"), -3);
  EXPECT_EQ(store->GetFloat("f"), 0.5f);
  EXPECT_EQ(store->GetString("s"), "棋");
  EXPECT_FALSE(store->HasKey("gone"));

  // The test keeps its own pointer to this store, so it can see what DeleteAll did without asking
  // PlayerPrefs.
  PlayerPrefs::Use(store);
  EXPECT_EQ(PlayerPrefs::GetString("s", "x"), "棋");
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(store->HasKey("i"));
}

TEST_F(PlayerPrefsTest, UntilAStoreIsChosenValuesStayInMemory) {
  PlayerPrefs::Use(nullptr);
  EXPECT_TRUE(PlayerPrefs::Store().IsInMemory());
  PlayerPrefs::SetInt("k", 1);
  PlayerPrefs::Use(nullptr);
  EXPECT_FALSE(PlayerPrefs::HasKey("k")) << "each reset starts an empty store";
}

}  // namespace
}  // namespace gomoku
