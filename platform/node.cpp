/*
 * Implements the tree of interface nodes and the input logic of its widgets. Parents own their
 * children, and positions, scale and alpha are worked out on demand by walking up the parent
 * links, so no cached layout needs refreshing. Removal has two steps: Destroy only marks a node,
 * and a later Sweep from above frees it, which keeps pointers usable in between.
 */
#include "platform/node.h"

#include <algorithm>

namespace gomoku {

namespace {

// Where a node's children are placed: the top-left of the node's world
// rectangle (less a scroll view's offset) and the scale its children inherit.
struct Frame {
  float x = 0, y = 0, s = 1;
};

// Scaling is about the node's centre, not its corner. With a default parent frame, x 10, w 100 and
// scale 0.5, the centre stays at 60 and the result spans 35 to 85.
Rect WorldRectIn(const Node& node, const Frame& parent) {
  const float s = parent.s * node.scale;
  const float cx = parent.x + parent.s * (node.rect.x + node.rect.w * 0.5f);
  const float cy = parent.y + parent.s * (node.rect.y + node.rect.h * 0.5f);
  return {cx - s * node.rect.w * 0.5f, cy - s * node.rect.h * 0.5f, s * node.rect.w,
          s * node.rect.h};
}

Frame ChildFrame(const Node& node) {
  Frame parent;
  if (node.parent()) parent = ChildFrame(*node.parent());
  const Rect r = WorldRectIn(node, parent);
  Frame f{r.x, r.y, parent.s * node.scale};
  // The offset is in the view's own units, so it is scaled too: offset 30 at scale 2 lifts the
  // children by 60.
  if (node.kind() == NodeKind::kScroll) f.y -= f.s * static_cast<const ScrollView&>(node).offset;
  return f;
}

}  // namespace

Node::Node(std::string name, NodeKind kind) : name_(std::move(name)), kind_(kind) {}

Node::~Node() {
  // Behaviours go first: a page's destructor may still look at its nodes.
  behaviours_.clear();
  children_.clear();
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return children_.back().get();
}

// Skips destroyed nodes, so a replacement with the same name is found before the sweep. Hidden
// nodes are still found.
Node* Node::Child(std::string_view name) const {
  for (const auto& c : children_)
    if (!c->destroyed_ && c->name_ == name) return c.get();
  return nullptr;
}

// Walks one name per slash, from this node down; an empty path gives the node itself.
Node* Node::Find(std::string_view path) const {
  const Node* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    at = at->Child(step);
    if (!at) return nullptr;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(at);
}

void Node::SetAsLastSibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const auto& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  // Moves this node to the end and keeps the others in order: A, B, C becomes A, C, B for B.
  std::rotate(it, it + 1, siblings.end());
}

void Node::Destroy() {
  destroyed_ = true;
  visible = false;
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible || n->destroyed_) return false;
  return true;
}

// Frees marked children with their whole subtrees, then descends into those that remain. The node
// it is called on is not removed, even if marked.
void Node::Sweep() {
  std::erase_if(children_, [](const auto& c) { return c->destroyed_; });
  for (const auto& c : children_) c->Sweep();
}

Rect Node::WorldRect() const {
  Frame parent;
  if (parent_) parent = ChildFrame(*parent_);
  return WorldRectIn(*this, parent);
}

float Node::WorldScale() const {
  float s = 1;
  for (const Node* n = this; n; n = n->parent_) s *= n->scale;
  return s;
}

float Node::WorldAlpha() const {
  float a = 1;
  for (const Node* n = this; n; n = n->parent_) a *= n->color.a / 255.0f;
  return a;
}

void Node::AttachBehaviour(std::unique_ptr<Behaviour> behaviour) {
  behaviour->node_ = this;
  behaviours_.push_back(std::move(behaviour));
}

bool Button::Click() {
  if (!Interactable()) return false;
  if (onClick) {
    auto handler = onClick;  // the handler may replace itself or destroy the page
    handler();
  }
  // True means the click was accepted, even with no handler set. Members are not touched after the
  // handler runs, as the button may be gone.
  return true;
}

size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx, so counting the others counts code points.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void InputField::Type(std::string_view utf8) {
  size_t have = Utf8Length(text);
  size_t i = 0;
  while (i < utf8.size()) {
    size_t len = 1;
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    if (i + len > utf8.size()) break;  // a cut-off sequence is dropped
    // The limit counts code points, not bytes; zero or less means no limit.
    if (maxLength > 0 && have >= static_cast<size_t>(maxLength)) break;
    text.append(utf8.substr(i, len));
    ++have;
    i += len;
  }
}

void InputField::Backspace() {
  if (text.empty()) return;
  size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  // end now rests on the first byte of the last code point, so a three-byte character goes as a
  // whole.
  text.erase(end);
}

void InputField::EndEdit() {
  // Remembered so that ending an edit twice reports it once.
  const bool was = focused;
  focused = false;
  composition.clear();
  if (was && onEndEdit) {
    auto handler = onEndEdit;
    handler(text);
  }
}

void Slider::SetValue(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  // Compared after clamping, so dragging past an end already reached does not call onChange again.
  if (v == value) return;
  value = v;
  if (onChange) onChange(value);
}

// Content shorter than the view gives 0, which keeps the clamp bounds in ScrollBy in order; height
// 900 in a 500 view gives 400.
float ScrollView::MaxOffset() const { return std::max(0.0f, contentHeight - rect.h); }

void ScrollView::ScrollBy(float dy) { offset = std::clamp(offset + dy, 0.0f, MaxOffset()); }

}  // namespace gomoku
