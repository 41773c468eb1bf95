#include "server/room.h"

#include <utility>

namespace gomoku::server {

Room::Room(std::string roomId, int roomType, RoomRules rules, std::string homeOwner, int64_t)
    : id_(std::move(roomId)),
      roomType_(roomType),
      rules_(rules),
      homeOwner_(std::move(homeOwner)) {}

Room::~Room() = default;

bool Room::Join(const Seat& seat, int64_t) {
  if (seats_.size() >= 2) return false;
  seats_.push_back(seat);
  return true;
}

bool Room::Seated(const std::string& uid) const {
  for (const Seat& s : seats_)
    if (s.uid == uid) return true;
  return false;
}

void Room::Connected(const std::string&, int64_t) {}
void Room::Disconnected(const std::string&, int64_t) {}
std::string Room::Handle(const std::string&, std::string_view, const online::Json&, int64_t) {
  return "not yet";
}
void Room::Tick(int64_t) {}
std::vector<Outgoing> Room::TakeOutgoing() { return std::exchange(outgoing_, {}); }
std::vector<Settlement> Room::TakeSettlements() { return std::exchange(settlements_, {}); }
bool Room::InGame() const { return false; }
bool Room::Dissolved() const { return dissolved_; }
int Room::RoomType() const { return roomType_; }
const std::string& Room::Id() const { return id_; }
int64_t Room::NextDeadline() const { return std::numeric_limits<int64_t>::max(); }

}  // namespace gomoku::server
