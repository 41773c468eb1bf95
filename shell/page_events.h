// PageEvents: the news one page gives and others hear while they are open.
// A page that changes something other pages show (the level, a stage won,
// the move-number setting) publishes an event; a page that shows it
// subscribes when it opens and holds the Subscription, which unsubscribes
// when the page goes. Nothing calls another page directly.
//
//   Subscription s = events.Subscribe<LevelChanged>([this](const LevelChanged&) { ... });
//   events.Publish(LevelChanged{});
//
// Handlers run in the order they subscribed. A handler may publish, subscribe
// or drop subscriptions meanwhile: one dropped before its turn is not called,
// one added during a publish waits for the next. A Subscription may outlive
// its bus. Frame thread only.
//
// Gold has its own event on the save (GameSave::RefreshGoldDisplays), raised
// by every change of the balance wherever it comes from.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace gomoku {

// ---- The events ----

// The player's experience or online score changed, so the rank titles shown
// may have.
struct LevelChanged {};
// A challenge stage was won: the stage lists redraw their marks and locks.
struct StagePassed {
  int level = 0;
  int stage = 0;  // 1-based
};
// The setting that shows move numbers on every stone (or the newest only)
// changed.
struct MoveNumbersChanged {};

// ---- The bus ----

class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }
  // Stops hearing the event (idempotent).
  void Reset();
  bool Active() const { return !bus_.expired(); }

 private:
  friend class PageEvents;
  struct Handlers;
  Subscription(std::weak_ptr<Handlers> bus, std::type_index type, uint64_t token)
      : bus_(std::move(bus)), type_(type), token_(token) {}
  std::weak_ptr<Handlers> bus_;
  std::type_index type_ = typeid(void);
  uint64_t token_ = 0;
};

class PageEvents {
 public:
  PageEvents();

  template <class E>
  [[nodiscard]] Subscription Subscribe(std::function<void(const E&)> handler) {
    return Add(typeid(E), [handler = std::move(handler)](const void* e) {
      handler(*static_cast<const E*>(e));
    });
  }
  template <class E>
  void Publish(const E& event) {
    Raise(typeid(E), &event);
  }
  // How many subscribers hear E now.
  template <class E>
  size_t Count() const {
    return CountOf(typeid(E));
  }

 private:
  using Erased = std::function<void(const void*)>;
  Subscription Add(std::type_index type, Erased handler);
  void Raise(std::type_index type, const void* event);
  size_t CountOf(std::type_index type) const;
  std::shared_ptr<Subscription::Handlers> handlers_;
};

}  // namespace gomoku
