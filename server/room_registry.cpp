/*
 * Keeps two maps under one mutex: rooms_ shares ownership of the hosts, and seats_ leads from a
 * uid to a room number. Seat accepts just registered rooms and Remove drops a room's seats with
 * it, so a stored seat leads to a registered room. Lookups hand out shared_ptr copies, which stay
 * valid after the lock is released.
 */
#include "server/room_registry.h"

#include <sodium.h>

namespace gomoku::server {

namespace {
constexpr uint32_t kFirstNumber = 100000;
// The draw is 0 to 899999, so numbers run from 100000 to 999999.
constexpr uint32_t kNumbers = 900000;  // six digits
constexpr int kTries = 64;
}  // namespace

std::shared_ptr<RoomHost> InMemoryRoomRegistry::Create(const Maker& make) {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < kTries; ++i) {
    std::string id = std::to_string(kFirstNumber + randombytes_uniform(kNumbers));
    if (rooms_.count(id)) continue;
    // Runs with mutex_ held, so make must not call this registry on the same thread: std::mutex is
    // not recursive.
    auto host = make(id);
    rooms_.emplace(id, host);
    return host;
  }
  return nullptr;
}

std::shared_ptr<RoomHost> InMemoryRoomRegistry::Find(const std::string& roomId) {
  std::lock_guard lock(mutex_);
  const auto it = rooms_.find(roomId);
  return it == rooms_.end() ? nullptr : it->second;
}

void InMemoryRoomRegistry::Seat(const std::string& uid, const std::string& roomId) {
  std::lock_guard lock(mutex_);
  // A uid has one entry, so a later seat replaces the earlier one.
  if (rooms_.count(roomId)) seats_[uid] = roomId;
}

void InMemoryRoomRegistry::Unseat(const std::string& uid, const std::string& roomId) {
  std::lock_guard lock(mutex_);
  const auto it = seats_.find(uid);
  if (it != seats_.end() && it->second == roomId) seats_.erase(it);
}

std::shared_ptr<RoomHost> InMemoryRoomRegistry::SeatOf(const std::string& uid) {
  std::lock_guard lock(mutex_);
  const auto it = seats_.find(uid);
  if (it == seats_.end()) return nullptr;
  const auto room = rooms_.find(it->second);
  return room == rooms_.end() ? nullptr : room->second;
}

void InMemoryRoomRegistry::Remove(const std::string& roomId) {
  std::lock_guard lock(mutex_);
  rooms_.erase(roomId);
  std::erase_if(seats_, [&](const auto& seat) { return seat.second == roomId; });
}

// A snapshot: callers loop without the lock, and a host in it may since have been removed.
std::vector<std::shared_ptr<RoomHost>> InMemoryRoomRegistry::All() {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<RoomHost>> all;
  all.reserve(rooms_.size());
  for (const auto& [id, host] : rooms_) all.push_back(host);
  return all;
}

size_t InMemoryRoomRegistry::Size() {
  std::lock_guard lock(mutex_);
  return rooms_.size();
}

}  // namespace gomoku::server
