// RoomRegistry: the live rooms of the server by number, and the room each
// player has a seat in, behind a narrow interface (InMemoryRoomRegistry for
// one process). Safe from any thread; the rooms themselves are RoomHosts,
// each run on its own strand.
//
//   Create(make)           // make(number) with a new six-digit number, kept; null when full
//   Find(roomId)           // the host, or null
//   Seat(uid, roomId)      // uid sits in that room (until Unseat or the room's removal)
//   Unseat(uid, roomId)    // uid left that room (a later seat elsewhere is kept)
//   SeatOf(uid)            // the host of the room uid sits in, or null
//   Remove(roomId)         // the room and its seats are gone
//   All()                  // every host, for the deadline ticks
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace gomoku::server {

class RoomHost;

class RoomRegistry {
 public:
  virtual ~RoomRegistry() = default;
  using Maker = std::function<std::shared_ptr<RoomHost>(const std::string& roomId)>;
  virtual std::shared_ptr<RoomHost> Create(const Maker& make) = 0;
  virtual std::shared_ptr<RoomHost> Find(const std::string& roomId) = 0;
  virtual void Seat(const std::string& uid, const std::string& roomId) = 0;
  virtual void Unseat(const std::string& uid, const std::string& roomId) = 0;
  virtual std::shared_ptr<RoomHost> SeatOf(const std::string& uid) = 0;
  virtual void Remove(const std::string& roomId) = 0;
  virtual std::vector<std::shared_ptr<RoomHost>> All() = 0;
  virtual size_t Size() = 0;
};

class InMemoryRoomRegistry final : public RoomRegistry {
 public:
  std::shared_ptr<RoomHost> Create(const Maker& make) override;
  std::shared_ptr<RoomHost> Find(const std::string& roomId) override;
  void Seat(const std::string& uid, const std::string& roomId) override;
  void Unseat(const std::string& uid, const std::string& roomId) override;
  std::shared_ptr<RoomHost> SeatOf(const std::string& uid) override;
  void Remove(const std::string& roomId) override;
  std::vector<std::shared_ptr<RoomHost>> All() override;
  size_t Size() override;

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<RoomHost>> rooms_;
  std::map<std::string, std::string> seats_;  // uid -> room number
};

}  // namespace gomoku::server
