// The scene: the root of the node tree on the design canvas, the per-frame
// step of every live behaviour, and touch and keyboard input in canvas units.
//
//   Scene scene({750, 1334});
//   scene.Update(dt);             // every behaviour once, then destroyed nodes go
//   scene.PointerDown({x, y});    // touches, in canvas units (the window maps them)
//   scene.PointerUp({x, y});      // a press and release on one button clicks it
//
// Touches go to the topmost touch target under the point: the last child is on
// top of its siblings and children are above their parent. A press that moves
// more than a few units inside a scroll view scrolls it instead of clicking.
// A touch on an input field focuses it (the host then starts the system's
// text input); a touch elsewhere, or Enter, ends its editing.
// Frame thread only.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/node.h"

namespace gomoku {

class Scene {
 public:
  explicit Scene(Vec2 design_size);

  Node& Root() { return *root_; }
  const Node& Root() const { return *root_; }
  Vec2 DesignSize() const { return size_; }

  // Runs every live behaviour's Update, parents before children, in drawing
  // order, then removes destroyed nodes. Behaviours attached during the pass
  // start on the next frame.
  void Update(float dt);
  void Sweep() { root_->Sweep(); }

  // ---- Touches (canvas units) ----
  void PointerDown(Vec2 p);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p);
  // A wheel turn over p; positive dy scrolls the content up (towards its end).
  void Wheel(Vec2 p, float dy);
  // The topmost touch target under p, or null.
  Node* HitTest(Vec2 p) const;

  // ---- Keyboard (to the focused input field) ----
  void TextInput(std::string_view utf8);
  void TextEditing(std::string_view composition);
  void Backspace();
  void Enter();
  InputField* Focused() const;
  // Focuses a field (null: none); the previous one ends its editing.
  void Focus(InputField* field);

  // The host starts or stops the system's text input (and its input method).
  std::function<void(bool on, Rect where)> onTextInputWanted;
  // A button was clicked: the effect it asks for (Button::clickSound).
  std::function<void(int sound)> onButtonSound;

 private:
  void UpdateTree(Node& node, float dt);

  Vec2 size_;
  std::unique_ptr<Node> root_;
  // The press being tracked: its target and where it went down.
  Node* press_target_ = nullptr;
  ScrollView* press_scroll_ = nullptr;
  Vec2 press_at_{};
  Vec2 last_at_{};
  bool dragging_ = false;
  InputField* focused_ = nullptr;
};

}  // namespace gomoku
