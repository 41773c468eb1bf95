/*
 * Keeps a list of type-erased handlers and delivers an event to those registered for its exact
 * type. The bus owns the list through a shared pointer while subscriptions hold weak ones, so
 * either side may go first. Tokens tie the parts together: adding hands one out, raising looks
 * handlers up by it, and resetting a subscription removes by it.
 */
#include "shell/page_events.h"

#include <algorithm>

namespace gomoku {

struct Subscription::Handlers {
  struct Entry {
    std::type_index type;
    uint64_t token;
    std::function<void(const void*)> handler;
  };
  std::vector<Entry> entries;
  // Counts up without reuse, so 0 can stand for no subscription and a stale token matches no later
  // entry.
  uint64_t last = 0;

  void Remove(uint64_t token) {
    std::erase_if(entries, [token](const Entry& e) { return e.token == token; });
  }
};

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    // The old subscription ends first; otherwise its handler would stay listed with no token left
    // to remove it.
    Reset();
    bus_ = std::move(other.bus_);
    type_ = other.type_;
    token_ = other.token_;
    other.bus_.reset();
    other.token_ = 0;
  }
  return *this;
}

void Subscription::Reset() {
  if (auto bus = bus_.lock()) bus->Remove(token_);
  bus_.reset();
  token_ = 0;
}

PageEvents::PageEvents() : handlers_(std::make_shared<Subscription::Handlers>()) {}

Subscription PageEvents::Add(std::type_index type, Erased handler) {
  const uint64_t token = ++handlers_->last;
  handlers_->entries.push_back({type, token, std::move(handler)});
  return Subscription(handlers_, type, token);
}

void PageEvents::Raise(std::type_index type, const void* event) {
  // The tokens of this moment: a handler may change the list as it runs.
  std::vector<uint64_t> tokens;
  for (const auto& e : handlers_->entries)
    if (e.type == type) tokens.push_back(e.token);
  const auto keep = handlers_;  // a handler may end the bus's owner
  for (uint64_t token : tokens) {
    // Searched afresh for each token, since an earlier handler may have changed the vector and
    // invalidated a kept iterator.
    auto it = std::find_if(keep->entries.begin(), keep->entries.end(),
                           [token](const auto& e) { return e.token == token; });
    if (it == keep->entries.end()) continue;
    auto handler = it->handler;  // the handler may drop its own subscription
    handler(event);
  }
}

size_t PageEvents::CountOf(std::type_index type) const {
  return std::count_if(handlers_->entries.begin(), handlers_->entries.end(),
                       [type](const auto& e) { return e.type == type; });
}

}  // namespace gomoku
