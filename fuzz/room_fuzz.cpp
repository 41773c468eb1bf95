// Fuzz target: the game room's message handling. Any bytes are a session of
// lines into a room with two seated, connected players; each line is one
// message from one of them, after some time passed. The room must never
// crash, every text it sends must be one envelope to a player of the room, a
// refused message must leave the moves as they were, and its moves must stay
// a legal record (points on the board, none twice).
//
// The first byte chooses the room: even a random match, odd a friend room
// (then its rules come from the bits). Each line's first byte is the sender
// (bit 0: Ann or Bob) and the seconds that pass before it (bits 1..6); 63 in
// those bits drops the sender's link, or opens it again. The rest of the line
// is the received text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "online/message.h"
#include "server/room.h"

namespace {

using namespace gomoku;
using namespace gomoku::server;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool LegalRecord(const POSFORMAT& record) {
  if (record.num > kBoardPoints) return false;
  bool seen[kPackedPoints] = {};
  for (int i = 0; i < record.num; ++i) {
    const int p = record.pos[i];
    if (!PosInBoard(p) || seen[p]) return false;
    seen[p] = true;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string uids[2] = {"101", "202"};
  int64_t now = 1'700'000'000'000;
  const uint8_t kind = data[0];
  RoomRules rules;
  if (kind & 1) {
    rules.round = 1 + ((kind >> 1) & 3);
    rules.backOne = kind & 8;
    rules.noHands = kind & 16;
    rules.limitSound = (kind & 32) ? 5 : 60;
  }
  Room room("000001", kind & 1, rules, (kind & 1) ? uids[0] : "", now);
  room.Join({uids[0], "Ann", 100, 1, 0}, now);
  room.Join({uids[1], "Bob", 100, 2, 0}, now);
  bool connected[2] = {true, true};
  room.Connected(uids[0], now);
  room.Connected(uids[1], now);
  if (kind & 1) {
    room.Handle(uids[0], "USER_READY_C2S", online::Json{{"ready", true}}, now);
    room.Handle(uids[1], "USER_READY_C2S", online::Json{{"ready", true}}, now);
  }

  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty()) continue;
    const int sender = line[0] & 1;
    const int step = (static_cast<uint8_t>(line[0]) >> 1) & 63;
    line.remove_prefix(1);
    if (step == 63) {
      connected[sender] = !connected[sender];
      if (connected[sender]) {
        room.Connected(uids[sender], now);
      } else {
        room.Disconnected(uids[sender], now);
      }
    } else {
      now += step * 1000;
      room.Tick(now);
      const POSFORMAT before = room.Moves();
      std::string why;
      if (auto envelope = online::ParseEnvelope(line, &why)) {
        const std::string refused = room.Handle(uids[sender], online::MessageType(*envelope),
                                                online::BodyOf(*envelope), now);
        if (!refused.empty()) {
          Check(room.Moves().num == before.num);
          Check(room.Moves().pos == before.pos);
        }
      }
    }
    Check(LegalRecord(room.Moves()));
    for (const Outgoing& out : room.TakeOutgoing()) {
      Check(out.uid == uids[0] || out.uid == uids[1]);
      std::string why;
      Check(online::ParseEnvelope(out.text, &why).has_value());
    }
    room.TakeSettlements();
    if (room.Dissolved()) Check(room.NextDeadline() == std::numeric_limits<int64_t>::max());
    if (room.InGame()) Check(room.NextDeadline() > now);
  }
  return 0;
}
