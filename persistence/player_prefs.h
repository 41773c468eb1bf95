// The game's static door to the key-value store. Every call forwards to the
// current store unchanged. Until Use() is called the current store is one in
// memory, so nothing reaches a file by accident; the app opens the real file
// at start-up with PlayerPrefs::Use(KvStore::Open(KvStore::DefaultPath())).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/kv_store.h"

namespace gomoku {

class PlayerPrefs {
 public:
  PlayerPrefs() = delete;

  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Flushes the store to disk; false when that failed.
  static bool Save();

  // Makes store the current one (null goes back to a fresh in-memory store).
  static void Use(std::shared_ptr<KvStore> store);
  static KvStore& Store();
};

}  // namespace gomoku
