// A page: the code of one template instance, attached to the instance's root
// node. The page manager creates it right after building the nodes, with the
// page's context (the manager, its services and events, the opener's typed
// arguments), and then calls Start(), when the page is in the tree and can
// look its children up. Update() runs once per frame. Close() destroys the
// page's nodes; the page object goes with them at the end of the frame, and
// every delayed call it started through delays_ is stopped then, as is every
// event subscription it holds.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/node.h"
#include "shell/delay_owner.h"
#include "shell/page_context.h"
#include "shell/page_events.h"

namespace gomoku {

class GameSave;
struct ShellServices;

class Page : public Behaviour {
 public:
  explicit Page(const PageContext& context) : ui_(context.ui) {}
  ~Page() override { *alive_ = false; }

  // Looks the page's children up and wires its buttons.
  virtual void Start() {}
  // Destroys the page (idempotent).
  virtual void Close() { node().Destroy(); }
  bool IsClosed() const { return node().IsDestroyed(); }

  // Child lookups that say in the log which path a template lacks.
  Node* Find(std::string_view path) const;
  Button* FindButton(std::string_view path) const;
  Label* FindLabel(std::string_view path) const;
  // Wires a button's click; does nothing when the button is missing.
  Button* OnClick(std::string_view path, std::function<void()> handler) const;
  // Sets a label's text; does nothing when the label is missing.
  void SetText(std::string_view path, const std::string& text) const;

  UIManager& ui() const { return ui_; }
  ShellServices& services() const;
  GameSave& save() const;
  PageEvents& events() const;
  // Expires when the page object goes.
  std::weak_ptr<bool> Liveness() const { return alive_; }

 protected:
  // A callback for others to keep (a dialog's answer, the host's video
  // answer) that runs only while this page is open.
  std::function<void()> WhileOpen(std::function<void()> fn) const;

  DelayOwner delays_;

 private:
  UIManager& ui_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace gomoku
