/*
 * Posts joins, links, messages, leaves and ticks to the room's strand, where they drive room_ and
 * then call Flush, which carries the outcome outwards: texts to links, results to accounts, seats
 * to the registry. The posted handlers hold a shared_ptr to the host, so a queued step still has a
 * live host after the registry has dropped it. links_ holds weak pointers, so the host does not
 * keep a link alive. Once removed_ is set, no further step is fed to the room.
 */
#include "server/room_host.h"

#include <algorithm>
#include <boost/asio/post.hpp>

namespace gomoku::server {

using online::Json;

// Members are initialised in declaration order, so id_ copies roomId before room_ moves from it.
// Declaring room_ ahead of id_ would break that.
RoomHost::RoomHost(ServerContext& ctx, std::string roomId, int roomType, RoomRules rules,
                   std::string homeOwner, int64_t nowMs)
    : ctx_(ctx),
      strand_(boost::asio::make_strand(ctx.io)),
      id_(roomId),
      roomType_(roomType),
      room_(std::move(roomId), roomType, rules, std::move(homeOwner), nowMs) {}

void RoomHost::Join(Seat seat, std::function<void(bool)> done) {
  boost::asio::post(strand_, [self = shared_from_this(), seat = std::move(seat),
                              done = std::move(done)] {
    // A uid that already sits here succeeds without a second room_.Join, and a removed room
    // answers false.
    bool seated = !self->removed_ && self->room_.Seated(seat.uid);
    if (!seated && !self->removed_ && self->room_.Join(seat, self->ctx_.NowMs())) {
      seated = true;
      if (std::find(self->members_.begin(), self->members_.end(), seat.uid) == self->members_.end())
        self->members_.push_back(seat.uid);
      self->ctx_.rooms.Seat(seat.uid, self->id_);
    }
    // Flush comes before done, so the registry and the published state are current when the caller
    // hears the result.
    self->Flush();
    if (done) done(seated);
  });
}

void RoomHost::Attach(std::shared_ptr<Link> link) {
  boost::asio::post(strand_, [self = shared_from_this(), link = std::move(link)] {
    const std::string& uid = link->Uid();
    if (self->removed_ || !self->room_.Seated(uid)) {
      self->ctx_.log.Info("room " + self->id_ + ": uid " + uid + " has no seat here");
      link->Send(online::Compact(online::MakeEnvelope("JOIN_ROOM_ERROR_S2C")));
      link->Close();
      return;
    }
    // For a first link, operator[] makes an empty weak_ptr and lock() gives null. On a reconnect
    // the older link is closed and replaced, and its own later Detach no longer matches.
    auto& current = self->links_[uid];
    if (auto old = current.lock(); old && old != link) old->Close();
    current = link;
    self->room_.Connected(uid, self->ctx_.NowMs());
    self->Flush();
  });
}

void RoomHost::Detach(std::shared_ptr<Link> link) {
  boost::asio::post(strand_, [self = shared_from_this(), link = std::move(link)] {
    // Without the comparison below, the late end of a replaced link would erase the new one and
    // mark a connected player as disconnected.
    const auto it = self->links_.find(link->Uid());
    if (it == self->links_.end() || it->second.lock() != link) return;  // replaced already
    self->links_.erase(it);
    if (self->removed_) return;
    self->room_.Disconnected(link->Uid(), self->ctx_.NowMs());
    self->Flush();
  });
}

void RoomHost::Message(std::shared_ptr<Link> link, std::string type, Json body) {
  boost::asio::post(strand_, [self = shared_from_this(), link = std::move(link),
                              type = std::move(type), body = std::move(body)] {
    if (self->removed_) return;
    const auto it = self->links_.find(link->Uid());
    if (it == self->links_.end() || it->second.lock() != link) return;  // an old link
    // An empty text means the message was accepted. Flush follows either way, so what the room
    // queued for a refused message goes out too.
    const std::string why = self->room_.Handle(link->Uid(), type, body, self->ctx_.NowMs());
    if (!why.empty())
      self->ctx_.log.Info("room " + self->id_ + ": " + type + " of uid " + link->Uid() +
                          " refused: " + why);
    self->Flush();
  });
}

void RoomHost::Leave(std::string uid) {
  boost::asio::post(strand_, [self = shared_from_this(), uid = std::move(uid)] {
    if (self->removed_ || !self->room_.Seated(uid)) return;
    const std::string why = self->room_.Handle(uid, "EXIT_GAME_C2S", Json(), self->ctx_.NowMs());
    if (!why.empty()) self->ctx_.log.Info("room " + self->id_ + ": leave refused: " + why);
    self->Flush();
  });
}

void RoomHost::Tick(int64_t nowMs) {
  boost::asio::post(strand_, [self = shared_from_this(), nowMs] {
    if (self->removed_) return;
    // With a deadline of 5000, a tick at 4900 stops here and one at 5000 goes on. A dissolved room
    // passes whatever its deadline, so that Flush can remove it.
    if (self->room_.NextDeadline() > nowMs && !self->room_.Dissolved()) return;
    self->room_.Tick(nowMs);
    self->Flush();
  });
}

// Must run on the strand. Texts are sent before a dissolved room closes its links, so the last
// messages are handed over first.
void RoomHost::Flush() {
  for (Outgoing& out : room_.TakeOutgoing()) {
    const auto it = links_.find(out.uid);
    // A text for a uid without a link is dropped, not kept for its next connection.
    if (it == links_.end()) continue;
    if (auto link = it->second.lock()) {
      if (ctx_.log.Verbose())
        ctx_.log.Debug("room " + id_ + " -> " + out.uid + ": " + online::MaskSecrets(out.text));
      link->Send(std::move(out.text));
    }
  }
  for (const Settlement& s : room_.TakeSettlements()) {
    auto account = ctx_.accounts.Find(s.uid);
    if (!account) {
      ctx_.log.Warn("room " + id_ + ": settlement for unknown uid " + s.uid);
      continue;
    }
    // The stored score does not go below zero: a newIntegral of -5 is saved as 0. A settlement
    // adds one game to total, and result 0 also counts as a win.
    account->integral = std::max(0, s.newIntegral);
    ++account->total;
    if (s.result == 0) ++account->win;
    if (!ctx_.accounts.Save(*account))
      ctx_.log.Error("room " + id_ + ": the settlement of uid " + s.uid + " was not stored");
  }
  inGame_ = room_.InGame();
  state_ = room_.RoomState();
  // The predicate also acts: a uid that lost its seat is released in the registry as it leaves
  // members_.
  std::erase_if(members_, [&](const std::string& uid) {
    if (room_.Seated(uid)) return false;
    ctx_.rooms.Unseat(uid, id_);
    return true;
  });
  // removed_ makes this run once, though a later Join still calls Flush. The registry lets go of
  // its pointer here, and the running handler's self keeps the host alive for the rest.
  if (room_.Dissolved() && !removed_) {
    removed_ = true;
    ctx_.rooms.Remove(id_);
    ctx_.log.Info("room " + id_ + " dissolved");
    for (auto& [uid, weak] : links_)
      if (auto link = weak.lock()) link->Close();
    links_.clear();
  }
}

}  // namespace gomoku::server
