// A page: the code of one template instance, attached to the instance's root
// node. The page manager creates it right after building the nodes and then
// calls Start(), when the page is in the tree and can look its children up.
// Update() runs once per frame. Close() destroys the page's nodes; the page
// object goes with them at the end of the frame, and every delayed call it
// started through delays_ is stopped then.
#pragma once

#include <string_view>

#include "platform/node.h"
#include "shell/delay_owner.h"

namespace gomoku {

class Page : public Behaviour {
 public:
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

 protected:
  DelayOwner delays_;
};

}  // namespace gomoku
