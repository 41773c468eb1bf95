/*
 * Steps the node tree each frame and turns pointer and keyboard events into touches, clicks, drags
 * and text edits. PointerDown hit-tests the tree and remembers the target and the scroll view
 * around it; PointerMove and PointerUp then act on that target wherever the pointer goes, without
 * a new hit test. These remembered pointers and the focused field own nothing, so Update drops
 * those in destroyed trees before Sweep removes the nodes.
 */
#include "platform/scene.h"

#include <cmath>
#include <vector>

namespace gomoku {

namespace {

// How far a press may move, in canvas units, before it becomes a drag.
constexpr float kDragThreshold = 12.0f;

// Looks at the ancestors too, so a node counts as gone once anything above it is destroyed. Null
// gives false.
bool InDestroyedTree(const Node* node) {
  for (const Node* n = node; n; n = n->parent())
    if (n->IsDestroyed()) return true;
  return false;
}

// Children are tried last to first and before the node itself, so the topmost target wins. Except
// under a scroll view, a child reaching outside its parent's rect can still be hit.
Node* HitTestIn(Node& node, Vec2 p) {
  if (!node.visible || node.IsDestroyed()) return nullptr;
  const Rect r = node.WorldRect();
  // A scroll view clips its children to its rectangle.
  if (node.kind() == NodeKind::kScroll && !r.Contains(p)) return nullptr;
  const auto& kids = node.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Node* hit = HitTestIn(**it, p)) return hit;
  if (node.IsTouchTarget() && r.Contains(p)) return &node;
  return nullptr;
}

ScrollView* EnclosingScroll(Node* node) {
  for (Node* n = node; n; n = n->parent())
    if (n->kind() == NodeKind::kScroll) return static_cast<ScrollView*>(n);
  return nullptr;
}

}  // namespace

Scene::Scene(Vec2 design_size) : size_(design_size), root_(std::make_unique<Node>("Canvas")) {
  root_->rect = {0, 0, design_size.x, design_size.y};
}

void Scene::UpdateTree(Node& node, float dt) {
  if (node.IsDestroyed()) return;
  // Snapshots: an update may add behaviours, children or destroy nodes.
  std::vector<Behaviour*> behaviours;
  for (const auto& b : node.behaviours()) behaviours.push_back(b.get());
  for (Behaviour* b : behaviours) {
    if (node.IsDestroyed()) return;
    b->Update(dt);
  }
  std::vector<Node*> kids;
  for (const auto& c : node.children()) kids.push_back(c.get());
  for (Node* c : kids) UpdateTree(*c, dt);
}

void Scene::Update(float dt) {
  UpdateTree(*root_, dt);
  if (press_target_ && InDestroyedTree(press_target_)) press_target_ = nullptr;
  if (press_scroll_ && InDestroyedTree(press_scroll_)) press_scroll_ = nullptr;
  if (focused_ && InDestroyedTree(focused_)) Focus(nullptr);
  root_->Sweep();
}

Node* Scene::HitTest(Vec2 p) const { return HitTestIn(*root_, p); }

void Scene::PointerDown(Vec2 p) {
  press_at_ = last_at_ = p;
  dragging_ = false;
  Node* hit = HitTest(p);
  press_target_ = hit;
  press_scroll_ = EnclosingScroll(hit);
  if (hit && hit->onTouchDown) {
    // Called through a copy, so the handler may replace or clear onTouchDown while it runs.
    auto handler = hit->onTouchDown;
    handler(p);
  }
  if (hit && hit->kind() == NodeKind::kButton) {
    auto* button = static_cast<Button*>(hit);
    button->pressed = button->Interactable();
  }
  if (hit && hit->kind() == NodeKind::kSlider) {
    auto* slider = static_cast<Slider*>(hit);
    const Rect r = slider->WorldRect();
    // With the slider at x 100 and 200 wide, a touch at 150 sets 0.25.
    if (r.w > 0) slider->SetValue((p.x - r.x) / r.w);
  }
  // Touching anything but the focused field ends its editing.
  if (focused_ && hit != focused_) Focus(nullptr);
  if (hit && hit->kind() == NodeKind::kInput) Focus(static_cast<InputField*>(hit));
}

void Scene::PointerMove(Vec2 p) {
  if (!press_target_) return;
  // A target with its own move handler gets none of the slider, scroll or button handling below,
  // and dragging_ stays false.
  if (press_target_->onTouchMove) {
    auto handler = press_target_->onTouchMove;
    handler(p);
    last_at_ = p;
    return;
  }
  const float dx = p.x - press_at_.x, dy = p.y - press_at_.y;
  if (press_target_->kind() == NodeKind::kSlider) {
    auto* slider = static_cast<Slider*>(press_target_);
    const Rect r = slider->WorldRect();
    if (r.w > 0) slider->SetValue((p.x - r.x) / r.w);
  } else if (press_scroll_ && (dragging_ || std::hypot(dx, dy) > kDragThreshold)) {
    // Starting a drag takes the press off the button. dragging_ then holds until the next
    // PointerDown, so coming back within the threshold goes on scrolling and the release does not
    // click.
    if (!dragging_ && press_target_->kind() == NodeKind::kButton)
      static_cast<Button*>(press_target_)->pressed = false;
    dragging_ = true;
    const float s = press_scroll_->WorldScale();
    // Moving from y 300 to 280 at world scale 2 scrolls by 10. last_at_ also follows the moves
    // below the threshold, so the content does not jump by that distance when the drag starts.
    press_scroll_->ScrollBy((last_at_.y - p.y) / (s > 0 ? s : 1));
  } else if (press_target_->kind() == NodeKind::kButton) {
    auto* button = static_cast<Button*>(press_target_);
    button->pressed = button->Interactable() && button->WorldRect().Contains(p);
  }
  last_at_ = p;
}

void Scene::PointerUp(Vec2 p) {
  Node* target = press_target_;
  // Cleared first, so a handler that calls back into the scene finds no press in progress.
  press_target_ = nullptr;
  press_scroll_ = nullptr;
  if (!target || InDestroyedTree(target)) return;
  if (target->onTouchUp) {
    auto handler = target->onTouchUp;
    handler(p);
    return;
  }
  if (dragging_ || target->kind() != NodeKind::kButton) return;
  auto* button = static_cast<Button*>(target);
  const bool was_pressed = button->pressed;
  button->pressed = false;
  if (was_pressed && button->WorldRect().Contains(p) && button->Interactable()) {
    if (button->clickSound >= 0 && onButtonSound) onButtonSound(button->clickSound);
    button->Click();
  }
}

void Scene::Wheel(Vec2 p, float dy) {
  if (ScrollView* scroll = EnclosingScroll(HitTest(p))) scroll->ScrollBy(dy);
}

void Scene::Focus(InputField* field) {
  if (field == focused_) return;
  InputField* old = focused_;
  // Switched before EndEdit and the host callback run, so a nested call to Focus or Focused sees
  // the new field.
  focused_ = field;
  if (old && !InDestroyedTree(old)) old->EndEdit();
  if (field) {
    field->focused = true;
    if (onTextInputWanted) onTextInputWanted(true, field->WorldRect());
  } else if (onTextInputWanted) {
    onTextInputWanted(false, {});
  }
}

InputField* Scene::Focused() const { return focused_; }

void Scene::TextInput(std::string_view utf8) {
  if (!focused_) return;
  focused_->composition.clear();
  focused_->Type(utf8);
}

void Scene::TextEditing(std::string_view composition) {
  if (focused_) focused_->composition = std::string(composition);
}

void Scene::Backspace() {
  // While a composition is open, the key belongs to the input method and the committed text stays
  // as it is.
  if (focused_ && focused_->composition.empty()) focused_->Backspace();
}

void Scene::Enter() {
  if (focused_) Focus(nullptr);
}

}  // namespace gomoku
