/*
 * Looks up a page's nodes by path and logs one that is absent or of the wrong type; OnClick and
 * SetText then do nothing, so a template lacking a node does not stop the page.
 */
#include "shell/page.h"

#include <iostream>

#include "shell/ui_manager.h"

namespace gomoku {

Node* Page::Find(std::string_view path) const {
  Node* n = node().Find(path);
  if (!n) std::clog << node().name() << ": no node " << path << "\n";
  return n;
}

Button* Page::FindButton(std::string_view path) const {
  Node* n = Find(path);
  auto* b = dynamic_cast<Button*>(n);
  // Find has already logged a missing node, so only a wrong type is reported here.
  if (n && !b) std::clog << node().name() << ": " << path << " is not a button\n";
  return b;
}

Label* Page::FindLabel(std::string_view path) const {
  Node* n = Find(path);
  auto* l = dynamic_cast<Label*>(n);
  if (n && !l) std::clog << node().name() << ": " << path << " is not a text\n";
  return l;
}

Button* Page::OnClick(std::string_view path, std::function<void()> handler) const {
  Button* b = FindButton(path);
  if (b) b->onClick = std::move(handler);
  return b;
}

void Page::SetText(std::string_view path, const std::string& text) const {
  if (Label* l = FindLabel(path)) l->text = text;
}

ShellServices& Page::services() const { return ui_.services(); }

GameSave& Page::save() const { return ui_.save(); }

PageEvents& Page::events() const { return ui_.events(); }

std::function<void()> Page::WhileOpen(std::function<void()> fn) const {
  // Only a weak pointer is kept, so the callback may outlive the page: after ~Page the flag is
  // false or gone, and fn is skipped.
  std::weak_ptr<bool> alive = alive_;
  return [alive, fn = std::move(fn)] {
    const auto open = alive.lock();
    if (open && *open && fn) fn();
  };
}

}  // namespace gomoku
