// The node tree and the scene's input: paths, geometry under scale and
// scrolling, destruction from a click, drags and typing.
#include "platform/scene.h"

#include <gtest/gtest.h>

namespace gomoku {
namespace {

// Ownership moves into the tree; the returned pointer is a plain view, good only while the parent
// still holds the node.
template <typename T>
T* AddNode(Node& parent, const char* name, Rect rect) {
  auto node = std::make_unique<T>(name);
  node->rect = rect;
  return parent.Add(std::move(node));
}

// Counts through pointers to the test's own integers, so the totals can still be read after the
// scene has deleted the behaviour.
struct Counter : Behaviour {
  explicit Counter(int* updates, int* destroyed) : updates(updates), destroyed(destroyed) {}
  ~Counter() override { ++*destroyed; }
  void Update(float) override { ++*updates; }
  int* updates;
  int* destroyed;
};

TEST(Scene, PathsFindLiveNodesOnly) {
  Scene scene({750, 1334});
  Node* bg = AddNode<Node>(scene.Root(), "bg", {0, 0, 750, 1334});
  Button* sure = AddNode<Button>(*bg, "btn_sure", {10, 10, 100, 50});
  EXPECT_EQ(scene.Root().Find("bg/btn_sure"), sure);
  EXPECT_EQ(scene.Root().FindAs<Button>("bg/btn_sure"), sure);
  EXPECT_EQ(scene.Root().FindAs<Label>("bg/btn_sure"), nullptr);
  EXPECT_EQ(scene.Root().Find("bg/none"), nullptr);
  EXPECT_EQ(scene.Root().Find("bg/btn_sure/deeper"), nullptr);
  EXPECT_EQ(scene.Root().Find(""), &scene.Root());
  // Destroy hides the node from Find at once, but the object lives on until the scene's next
  // Update, which is why sure can still be asked below.
  sure->Destroy();
  EXPECT_EQ(scene.Root().Find("bg/btn_sure"), nullptr);
  EXPECT_FALSE(sure->Interactable());
}

TEST(Scene, GeometryFollowsScaleAboutTheCentreAndScrolling) {
  Scene scene({750, 1334});
  Node* panel = AddNode<Node>(scene.Root(), "panel", {100, 100, 200, 200});
  panel->scale = 2;
  Node* child = AddNode<Node>(*panel, "child", {0, 0, 50, 50});
  // The centre (200, 200) stays put while the half-width grows from 100 to 200, so the left edge
  // lands on 0. The child starts at that scaled edge and its 50 units become 100.
  const Rect p = panel->WorldRect();
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.w, 400);
  const Rect c = child->WorldRect();
  EXPECT_FLOAT_EQ(c.x, 0);
  EXPECT_FLOAT_EQ(c.w, 100);

  ScrollView* list = AddNode<ScrollView>(scene.Root(), "list", {0, 500, 300, 200});
  list->contentHeight = 500;
  Button* item = AddNode<Button>(*list, "item", {0, 250, 300, 50});
  int clicks = 0;
  item->onClick = [&] { ++clicks; };
  // The item spans y 750 to 800 while the list ends at 700, so the point lies on the item but
  // outside its clip.
  EXPECT_EQ(scene.HitTest({10, 760}), nullptr) << "outside the scroll view: clipped";
  scene.Wheel({10, 600}, 100);
  EXPECT_FLOAT_EQ(list->offset, 100);
  EXPECT_FLOAT_EQ(item->WorldRect().y, 650);
  // The furthest offset is content less view height, 500 - 200 = 300.
  scene.Wheel({10, 600}, 1000);
  EXPECT_FLOAT_EQ(list->offset, 300) << "clamped to the content";
  // A drag inside the list scrolls it and does not click what it started on.
  list->offset = 150;
  // At offset 150 the item sits at y 600. Dragging down 75 units takes the offset to 75 and the
  // item to 675, so the release at 680 is still over it: the drag itself must cancel the click,
  // not a release elsewhere.
  const Rect r = item->WorldRect();
  scene.PointerDown({10, r.y + 5});
  scene.PointerMove({10, r.y + 80});
  scene.PointerUp({10, r.y + 80});
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(list->offset, 75);
}

TEST(Scene, AButtonMayDestroyItsOwnPageAndBehavioursGoWithIt) {
  Scene scene({750, 1334});
  Node* page = AddNode<Node>(scene.Root(), "page", {0, 0, 750, 1334});
  int updates = 0, destroyed = 0;
  page->AddBehaviour<Counter>(&updates, &destroyed);
  Button* close = AddNode<Button>(*page, "close", {0, 0, 100, 100});
  // The handler destroys the parent of the button that is running it, which works only because
  // removal waits for the next Update.
  close->onClick = [page] { page->Destroy(); };
  scene.Update(0.016f);
  EXPECT_EQ(updates, 1);
  scene.PointerDown({50, 50});
  scene.PointerUp({50, 50});
  EXPECT_EQ(destroyed, 0) << "removed at the sweep, not inside the click";
  scene.Update(0.016f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(scene.Root().children().empty());
  scene.PointerUp({50, 50});  // a stray release touches nothing
}

TEST(Scene, APlainNodeWithHandlersFollowsItsTouchUntilLifted) {
  Scene scene({750, 1334});
  Node* board = AddNode<Node>(scene.Root(), "board", {100, 100, 400, 400});
  std::vector<std::string> seen;
  auto note = [&](const char* what) {
    // The inner function outlives this call, so what is captured by value; seen belongs to the
    // test and is shared by reference.
    return [&seen, what](Vec2 p) {
      seen.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," +
                     std::to_string(int(p.y)));
    };
  };
  EXPECT_FALSE(board->IsTouchTarget());
  board->onTouchDown = note("down");
  board->onTouchMove = note("move");
  board->onTouchUp = note("up");
  ASSERT_TRUE(board->IsTouchTarget());
  scene.PointerDown({150, 160});
  scene.PointerMove({700, 160});  // outside the node: still its touch
  scene.PointerUp({700, 170});
  scene.PointerDown({50, 50});  // elsewhere: not its touch
  scene.PointerUp({50, 50});
  EXPECT_EQ(seen, (std::vector<std::string>{"down 150,160", "move 700,160", "up 700,170"}));
}

TEST(Scene, TypingRespectsTheLimitAndWholeCharacters) {
  Scene scene({750, 1334});
  InputField* field = AddNode<InputField>(scene.Root(), "field", {0, 0, 300, 80});
  field->maxLength = 4;
  std::string committed;
  field->onEndEdit = [&](const std::string& text) { committed = text; };
  bool wanted = false;
  scene.onTextInputWanted = [&](bool on, Rect) { wanted = on; };
  scene.PointerDown({10, 10});
  EXPECT_TRUE(wanted);
  scene.TextInput("五子");
  // The limit counts characters, not UTF-8 bytes: two are held, 棋 and a make four, and b is
  // dropped.
  scene.TextInput("棋ab");
  EXPECT_EQ(field->text, "五子棋a");
  scene.Backspace();
  scene.Backspace();
  EXPECT_EQ(field->text, "五子");
  // These are the first two of the three bytes of 棋. With two of four characters used, the limit
  // cannot be what rejects them.
  scene.TextInput("\xE6\xA3");  // a cut-off character is dropped
  EXPECT_EQ(field->text, "五子");
  scene.Enter();
  EXPECT_FALSE(wanted);
  EXPECT_EQ(committed, "五子");
}

}  // namespace
}  // namespace gomoku
