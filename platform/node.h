// The scene's building block: a tree of named nodes, each a rectangle in its
// parent's layout units with a scale, a tint and visible / enabled states.
// Pages are trees of nodes built from templates (ui_template.h) and are found
// by path: root.Find("bg/btn_sure").
//
// Kinds:
//   Node         a group, or an image when `image` (an art name) or `fill` is set
//   Label        a line or block of text
//   Button       clicks when enabled and visible; normal, pressed, disabled looks
//   InputField   text typed through the system's text input; commits on end of editing
//   Slider       a value 0..1 drawn as a filled bar (a progress bar when not interactive)
//   ScrollView   children scrolled vertically by wheel or drag, clipped to the rect
//
// Code lives in behaviours attached to nodes (pages, managers); the scene calls
// every live behaviour once per frame. A node closes by Destroy(): it is hidden
// at once and removed, with its behaviours, at the scene's next sweep, so a
// button may destroy its own page from its click handler.
//
// Nothing here draws; the renderer reads the tree. Frame thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gomoku {

struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Vec2 {
  float x = 0, y = 0;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

enum class NodeKind { kGroup, kLabel, kButton, kInput, kSlider, kScroll };
enum class HAlign { kLeft, kCenter, kRight };
enum class VAlign { kTop, kMiddle, kBottom };

class Node;

// Code attached to a node. Update runs once per frame while the node is live
// (visible in the hierarchy or not, but not destroyed).
class Behaviour {
 public:
  virtual ~Behaviour() = default;
  virtual void Update(float /*dt*/) {}
  Node& node() const { return *node_; }

 private:
  friend class Node;
  Node* node_ = nullptr;
};

class Node {
 public:
  explicit Node(std::string name, NodeKind kind = NodeKind::kGroup);
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  NodeKind kind() const { return kind_; }

  // ---- Layout and looks ----
  Rect rect;            // top-left and size, in the parent's units
  float scale = 1.0f;   // about the rect's centre; applies to the subtree
  Color color;          // tint of the image or fill; its alpha fades the subtree
  std::string image;    // art name: data/art/<image>.png; empty for none
  int slice = 0;        // nine-slice inset of the image, in image pixels; 0 stretches
  bool fill = false;    // without an image: fill the rect with color
  float radius = 0;     // corner radius of a fill, in layout units
  bool block = false;   // swallows touches (a modal backdrop)
  bool visible = true;  // SetActive
  bool enabled = true;

  // ---- Tree ----
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  // Adds on top of the other children; returns the child.
  Node* AddChild(std::unique_ptr<Node> child);
  template <typename T>
  T* Add(std::unique_ptr<T> child) {
    return static_cast<T*>(AddChild(std::move(child)));
  }
  // The direct child of that name that is not destroyed, or null.
  Node* Child(std::string_view name) const;
  // A descendant by a path of names separated by '/'; null when any step is
  // missing. An empty path is the node itself.
  Node* Find(std::string_view path) const;
  template <typename T>
  T* FindAs(std::string_view path) const {
    return dynamic_cast<T*>(Find(path));
  }
  // Moves this node to the top of its siblings.
  void SetAsLastSibling();

  // Hides the node now and removes it at the next sweep.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  // Visible, with every ancestor visible, and not destroyed.
  bool ActiveInHierarchy() const;
  // Removes destroyed nodes of the subtree (their behaviours go with them).
  void Sweep();

  // ---- Geometry ----
  // The node's rectangle in the root's units, scales of the node and its
  // ancestors applied; WorldScale is the product of those scales.
  Rect WorldRect() const;
  float WorldScale() const;
  // The tint's alpha multiplied down from the root.
  float WorldAlpha() const;

  // ---- Behaviours ----
  template <typename T, typename... Args>
  T& AddBehaviour(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AttachBehaviour(std::move(owned));
    return ref;
  }
  void AttachBehaviour(std::unique_ptr<Behaviour> behaviour);
  template <typename T>
  T* GetBehaviour() const {
    for (const auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  // A plain node that watches its own touches (a board taking taps, a
  // picture strip paged by drags): each handler gets the point in canvas
  // units. Setting any of them makes the node a touch target. A touch that
  // went down on the node keeps reporting to it until it is lifted, wherever
  // it moves.
  std::function<void(Vec2)> onTouchDown, onTouchMove, onTouchUp;

  // Touches reach this node (buttons, fields, sliders, scroll views, blocks,
  // nodes with touch handlers).
  virtual bool IsTouchTarget() const { return block || onTouchDown || onTouchMove || onTouchUp; }

 private:
  std::string name_;
  NodeKind kind_;
  Node* parent_ = nullptr;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

// Text. The renderer shapes it with the game's font at the output resolution.
class Label : public Node {
 public:
  explicit Label(std::string name) : Node(std::move(name), NodeKind::kLabel) {}
  std::string text;
  float fontSize = 28;  // layout units
  Color textColor{90, 58, 34, 255};
  HAlign align = HAlign::kCenter;
  VAlign valign = VAlign::kMiddle;
  bool wrap = false;  // break lines at the rect's width
  bool bold = false;
  Color outline{0, 0, 0, 0};  // drawn when its alpha is not 0
};

class Button : public Node {
 public:
  explicit Button(std::string name) : Node(std::move(name), NodeKind::kButton) {}
  std::string pressedImage;   // look while a touch is down; empty: the image darkened
  std::string disabledImage;  // look while disabled; empty: the image greyed
  int clickSound = 0;         // effect played on a click; -1 for none
  std::function<void()> onClick;
  bool pressed = false;  // a touch went down on the button and is still on it

  bool Interactable() const { return enabled && ActiveInHierarchy(); }
  // A click: calls onClick when interactable. True when it did.
  bool Click();
  bool IsTouchTarget() const override { return true; }
};

class InputField : public Node {
 public:
  explicit InputField(std::string name) : Node(std::move(name), NodeKind::kInput) {}
  std::string text;
  std::string placeholder;
  std::string composition;  // an input method's text not yet committed
  int maxLength = 0;        // in characters; 0 for no limit
  float fontSize = 30;
  Color textColor{90, 58, 34, 255};
  bool focused = false;
  std::function<void(const std::string&)> onEndEdit;

  // Appends committed UTF-8 text, up to maxLength characters.
  void Type(std::string_view utf8);
  // Removes the last character.
  void Backspace();
  // Editing ends: focus goes, onEndEdit receives the text.
  void EndEdit();
  bool IsTouchTarget() const override { return enabled; }
};

class Slider : public Node {
 public:
  explicit Slider(std::string name) : Node(std::move(name), NodeKind::kSlider) {}
  float value = 0;  // 0..1
  std::string fillImage;
  Color fillColor{78, 154, 107, 255};
  bool interactive = false;
  std::function<void(float)> onChange;
  // Sets the value clamped to 0..1; calls onChange when it changed.
  void SetValue(float v);
  bool IsTouchTarget() const override { return interactive && enabled; }
};

class ScrollView : public Node {
 public:
  explicit ScrollView(std::string name) : Node(std::move(name), NodeKind::kScroll) {}
  float contentHeight = 0;  // layout units; children scroll within it
  float offset = 0;         // 0 .. max(0, contentHeight - rect.h)
  void ScrollBy(float dy);
  float MaxOffset() const;
  bool IsTouchTarget() const override { return true; }
};

// The number of UTF-8 characters in text (continuation bytes not counted).
size_t Utf8Length(std::string_view text);

}  // namespace gomoku
