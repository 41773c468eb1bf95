/*
 * Holds one shared current store and passes each static call to it, so whatever Use() installed
 * last serves the next call.
 */
#include "persistence/player_prefs.h"

#include <utility>

namespace gomoku {

namespace {

// Returned by reference so that Use() can replace the pointer itself.
std::shared_ptr<KvStore>& Current() {
  static std::shared_ptr<KvStore> store = KvStore::InMemory();
  return store;
}

}  // namespace

void PlayerPrefs::Use(std::shared_ptr<KvStore> store) {
  // A null is never kept, which lets Store() dereference without a test. Nothing is copied over
  // from the old store, and a KvStore reference taken earlier stays valid only while someone else
  // shares ownership.
  Current() = store ? std::move(store) : KvStore::InMemory();
}

KvStore& PlayerPrefs::Store() { return *Current(); }

void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
bool PlayerPrefs::Save() { return Store().Save(); }

}  // namespace gomoku
