// The SDL side drawn offscreen: pixels of a rendered tree, the window-to-canvas
// mapping and SDL events reaching the scene.
#include "platform/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/game_window.h"
#include "platform/scene.h"
#include "platform/text_cache.h"
#include "tests/persistence/temp_dir.h"

namespace gomoku {
namespace {

using testing_support::TempDir;

constexpr Vec2 kDesign{750, 1334};
constexpr Color kPaper{240, 230, 200, 255};
constexpr Color kBar{0x2E, 0x21, 0x18, 255};
constexpr Color kRed{200, 40, 40, 255};
constexpr Color kBlue{40, 40, 200, 255};

// A PNG of size w x h: a border of `inset` pixels in one colour, the rest in another.
void WritePng(const std::string& path, int w, int h, int inset, Color border, Color middle) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = x < inset || y < inset || x >= w - inset || y >= h - inset;
      const Color c = edge ? border : middle;
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
    }
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

// A frame read back from its PNG.
class Picture {
 public:
  explicit Picture(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return;
    surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  bool ok() const { return surface_ != nullptr; }
  int w() const { return surface_->w; }
  int h() const { return surface_->h; }
  Color At(int x, int y) const {
    Color c;
    const Uint32 p = static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
    SDL_GetRGBA(p, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  // How many pixels of the rectangle are far from colour c.
  int CountUnlike(SDL_Rect r, Color c) const {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if (!Near(At(x, y), c, 40)) ++n;
    return n;
  }
  static bool Near(Color a, Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

::testing::AssertionResult ColorNear(Color got, Color want, int tolerance = 3) {
  if (Picture::Near(got, want, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "), want ("
         << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

Color Mix(Color over, float alpha, Color under) {
  auto m = [alpha](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(std::lround(a * alpha + b * (1 - alpha)));
  };
  return {m(over.r, under.r), m(over.g, under.g), m(over.b, under.b), 255};
}

template <typename T = Node>
T* Add(Node& parent, const std::string& name, Rect rect) {
  auto* node = parent.Add(std::make_unique<T>(name));
  node->rect = rect;
  return node;
}

class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::filesystem::create_directories(dir_.path() / "art");
  }

  // Opens the window at w x h; false (the test failed) when it cannot.
  bool Open(int w, int h) {
    std::string problem;
    GameWindow::Options options;
    options.title = "test";
    options.width = w;
    options.height = h;
    options.offscreen = true;
    options.data_dir = dir_.path().string();
    options.font_file = FindCjkFont();
    const bool ok = window_.Open(options, &problem);
    EXPECT_TRUE(ok) << problem;
    return ok;
  }

  // Canvas units to output pixels of the last frame.
  SDL_Point Px(float x, float y) {
    const Vec2 p = window_.renderer().Layout().ToPixels({x, y});
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  std::unique_ptr<Picture> DrawAndRead(const Scene& scene) {
    window_.Draw(scene);
    const std::string path = dir_.File("frame.png");
    std::string problem;
    EXPECT_TRUE(window_.SaveScreenshot(path, &problem)) << problem;
    auto picture = std::make_unique<Picture>(path);
    EXPECT_TRUE(picture->ok()) << IMG_GetError();
    return picture;
  }

  TempDir dir_;
  GameWindow window_;
};

TEST_F(OffscreenTest, DrawsTheTreeLetterboxedWithItsLooks) {
  // 500 x 667: the canvas at half size, 62.5 pixels of bar on either side.
  ASSERT_TRUE(Open(500, 667));
  WritePng(dir_.File("art/frame.png"), 32, 32, 8, kRed, kBlue);
  WritePng(dir_.File("art/white.png"), 16, 16, 0, {}, {255, 255, 255, 255});

  Scene scene(kDesign);
  Node& root = scene.Root();
  Node* paper = Add(root, "paper", {0, 0, kDesign.x, kDesign.y});
  paper->fill = true;
  paper->color = kPaper;
  // 300 x 200 units, a 16-unit border when nine-sliced (4 pixels of the 32
  // stretched over 300 units would be 37 units wide).
  Node* panel = Add(root, "panel", {50, 50, 300, 200});
  panel->image = "frame";
  panel->slice = 8;
  Node* rounded = Add(root, "rounded", {400, 300, 300, 200});
  rounded->fill = true;
  rounded->radius = 40;
  rounded->color = kBlue;
  auto* pressed = Add<Button>(root, "pressed", {50, 300, 300, 100});
  pressed->image = "white";
  pressed->color = {100, 200, 100, 255};
  pressed->pressed = true;
  auto* disabled = Add<Button>(root, "disabled", {50, 420, 300, 60});
  disabled->image = "white";
  disabled->enabled = false;
  auto* label = Add<Label>(root, "title", {400, 50, 300, 160});
  label->text = "五子棋";
  label->fontSize = 80;
  label->textColor = {20, 20, 20, 255};
  auto* scroll = Add<ScrollView>(root, "list", {50, 500, 300, 200});
  scroll->contentHeight = 400;
  scroll->offset = 50;
  // Units 150..350 of the content, 100..300 after the offset: half inside.
  Node* row = Add(*scroll, "row", {0, 150, 300, 200});
  row->fill = true;
  row->color = kRed;
  Node* missing = Add(root, "missing", {400, 800, 200, 200});
  missing->image = "no_such_art";

  auto frame = DrawAndRead(scene);
  ASSERT_TRUE(frame->ok());
  ASSERT_EQ(frame->w(), 500);
  ASSERT_EQ(frame->h(), 667);
  auto at = [&](float x, float y) {
    const SDL_Point p = Px(x, y);
    return frame->At(p.x, p.y);
  };

  EXPECT_TRUE(ColorNear(frame->At(10, 300), kBar));   // left bar
  EXPECT_TRUE(ColorNear(frame->At(490, 300), kBar));  // right bar
  EXPECT_TRUE(ColorNear(at(20, 1300), kPaper));

  EXPECT_TRUE(ColorNear(at(54, 54), kRed));     // corner
  EXPECT_TRUE(ColorNear(at(200, 150), kBlue));  // middle
  EXPECT_TRUE(ColorNear(at(80, 150), kBlue)) << "the border is stretched, not nine-sliced";
  EXPECT_TRUE(ColorNear(at(56, 150), kRed));

  EXPECT_TRUE(ColorNear(at(402, 302), kPaper)) << "the corner is not rounded";
  EXPECT_TRUE(ColorNear(at(550, 302), kBlue));
  EXPECT_TRUE(ColorNear(at(402, 400), kBlue));

  // Pressed: darkened to 78 % and 3 % smaller (4.5 units off each side).
  EXPECT_TRUE(ColorNear(at(200, 350), {78, 156, 78, 255}));
  EXPECT_TRUE(ColorNear(at(52, 350), kPaper)) << "the pressed button is not smaller";
  EXPECT_TRUE(ColorNear(at(60, 350), {78, 156, 78, 255}));
  // Disabled: greyed and faded.
  EXPECT_TRUE(ColorNear(at(200, 450), Mix({170, 165, 160, 255}, 0.8f, kPaper)));

  EXPECT_TRUE(ColorNear(at(200, 680), kRed));
  EXPECT_TRUE(ColorNear(at(200, 720), kPaper)) << "the scroll view does not clip its child";
  EXPECT_TRUE(ColorNear(at(200, 620), kRed)) << "the offset does not scroll the child";

  EXPECT_TRUE(ColorNear(at(500, 900), kPaper));
  EXPECT_EQ(window_.renderer().images().MissingCount(), 1);

  if (FindCjkFont().empty()) GTEST_SKIP() << "no CJK font installed";
  const SDL_Point a = Px(400, 50), b = Px(700, 210);
  const int ink = frame->CountUnlike({a.x, a.y, b.x - a.x, b.y - a.y}, kPaper);
  // Three glyphs of 40 pixels: hundreds of pixels of ink, and none beyond the rect.
  EXPECT_GT(ink, 300);
  const SDL_Point c = Px(400, 210), d = Px(700, 290);
  EXPECT_EQ(frame->CountUnlike({c.x, c.y, d.x - c.x, d.y - c.y}, kPaper), 0);
}

TEST_F(OffscreenTest, LabelTextFollowsItsAlignment) {
  if (FindCjkFont().empty()) GTEST_SKIP() << "no CJK font installed";
  ASSERT_TRUE(Open(375, 667));
  struct Case {
    HAlign align;
    VAlign valign;
    float want_x, want_y;  // where the ink's centre should be, in canvas units
  };
  const Case cases[] = {
      {HAlign::kLeft, VAlign::kTop, 130, 130},
      {HAlign::kCenter, VAlign::kMiddle, 375, 300},
      {HAlign::kRight, VAlign::kBottom, 620, 470},
  };
  for (const Case& c : cases) {
    Scene scene(kDesign);
    Node* paper = Add(scene.Root(), "paper", {0, 0, kDesign.x, kDesign.y});
    paper->fill = true;
    paper->color = kPaper;
    auto* label = Add<Label>(scene.Root(), "label", {100, 100, 550, 400});
    label->text = "棋";
    label->fontSize = 60;
    label->textColor = {0, 0, 0, 255};
    label->align = c.align;
    label->valign = c.valign;
    auto frame = DrawAndRead(scene);
    ASSERT_TRUE(frame->ok());
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < frame->h(); ++y)
      for (int x = 0; x < frame->w(); ++x)
        if (!Picture::Near(frame->At(x, y), kPaper, 60)) {
          sx += x;
          sy += y;
          ++n;
        }
    ASSERT_GT(n, 50);
    const Vec2 centre = window_.renderer().Layout().ToCanvas(
        {static_cast<float>(sx / n), static_cast<float>(sy / n)});
    EXPECT_NEAR(centre.x, c.want_x, 12) << "align " << static_cast<int>(c.align);
    EXPECT_NEAR(centre.y, c.want_y, 12) << "valign " << static_cast<int>(c.valign);
  }
}

TEST_F(OffscreenTest, ThinLinesSurviveAnImageDrawnMuchSmaller) {
  // A 400 px image, paper with a dark line 2 px wide every 40 px, drawn 50 px
  // wide: each line falls inside one picture pixel, between the samples that
  // plain bilinear scaling takes, so without first halving it would vanish.
  const std::string path = (dir_.path() / "art" / "grid.png").string();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 400, 400, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) {
      const bool line = x % 40 >= 1 && x % 40 < 3;
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          line ? SDL_MapRGBA(s->format, 0, 0, 0, 255)
               : SDL_MapRGBA(s->format, kPaper.r, kPaper.g, kPaper.b, 255);
    }
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  ASSERT_TRUE(Open(750, 1334));
  Scene scene(kDesign);
  Add(scene.Root(), "grid", {100, 100, 50, 50})->image = "grid";
  auto picture = DrawAndRead(scene);
  // Each of the ten lines darkens its 5 px column of the small picture.
  int darkened = 0;
  for (int i = 0; i < 10; ++i) {
    const SDL_Point p = Px(100 + i * 5, 125);
    const Color c = picture->At(p.x, p.y);
    if (c.r < kPaper.r - 20) ++darkened;
  }
  EXPECT_EQ(darkened, 10);
}

TEST_F(OffscreenTest, WindowPointsMapToTheCentredCanvasAndBack) {
  ASSERT_TRUE(Open(1000, 1000));
  Renderer& renderer = window_.renderer();
  renderer.SetDesignSize(kDesign);
  const float scale = 1000 / kDesign.y;  // the height limits it
  const float left = (1000 - kDesign.x * scale) / 2;
  const Vec2 origin = renderer.WindowToCanvas(left, 0, window_.window());
  EXPECT_NEAR(origin.x, 0, 0.01);
  EXPECT_NEAR(origin.y, 0, 0.01);
  const Vec2 middle = renderer.WindowToCanvas(500, 500, window_.window());
  EXPECT_NEAR(middle.x, kDesign.x / 2, 0.01);
  EXPECT_NEAR(middle.y, kDesign.y / 2, 0.01);
  EXPECT_LT(renderer.WindowToCanvas(100, 500, window_.window()).x, 0);  // in the bar

  const Rect field{100, 600, 550, 90};
  const Rect w = renderer.CanvasToWindow(field, window_.window());
  EXPECT_NEAR(w.x, left + 100 * scale, 0.01);
  EXPECT_NEAR(w.w, 550 * scale, 0.01);
  const Vec2 back = renderer.WindowToCanvas(w.x + w.w, w.y + w.h, window_.window());
  EXPECT_NEAR(back.x, field.x + field.w, 0.01);
  EXPECT_NEAR(back.y, field.y + field.h, 0.01);
  EXPECT_EQ(window_.WindowPixelSize().x, 1000);
}

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST_F(OffscreenTest, EventsReachTheSceneInCanvasUnits) {
  // 750 x 667: the canvas at half size, 187.5 pixels of bar on either side.
  ASSERT_TRUE(Open(750, 667));
  Scene scene(kDesign);
  auto* button = Add<Button>(scene.Root(), "ok", {100, 100, 200, 100});
  int clicks = 0;
  button->onClick = [&] { ++clicks; };
  auto* field = Add<InputField>(scene.Root(), "name", {100, 400, 500, 80});
  auto* scroll = Add<ScrollView>(scene.Root(), "list", {100, 700, 500, 400});
  scroll->contentHeight = 1000;
  int backs = 0, quits = 0;
  window_.onBack = [&] { ++backs; };
  window_.onQuitRequested = [&] { ++quits; };
  window_.PumpEvents(scene);  // the window's own start-up events

  // The button's centre (200, 150) is at pixel (287.5, 75).
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 287, 75));
  Push(MouseButton(SDL_MOUSEBUTTONUP, 287, 75));
  // The same click made by SDL from a touch: the finger events carry it.
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 287, 75, SDL_TOUCH_MOUSEID));
  Push(MouseButton(SDL_MOUSEBUTTONUP, 287, 75, SDL_TOUCH_MOUSEID));
  window_.PumpEvents(scene);
  EXPECT_EQ(clicks, 1);

  // A finger at the same place, in the window's normalised coordinates.
  for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 287.5f / 750;
    e.tfinger.y = 75.0f / 667;
    Push(e);
  }
  window_.PumpEvents(scene);
  EXPECT_EQ(clicks, 2);

  // A click on the field focuses it and turns text input on.
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 300, 220));
  Push(MouseButton(SDL_MOUSEBUTTONUP, 300, 220));
  window_.PumpEvents(scene);
  ASSERT_EQ(scene.Focused(), field);
  EXPECT_TRUE(SDL_IsTextInputActive());
  SDL_Event text{};
  text.type = SDL_TEXTEDITING;
  SDL_strlcpy(text.edit.text, "wu", sizeof text.edit.text);
  Push(text);
  window_.PumpEvents(scene);
  EXPECT_EQ(field->composition, "wu");
  text = {};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "五子", sizeof text.text.text);
  Push(text);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  Push(key);
  key.key.keysym.sym = SDLK_RETURN;
  Push(key);
  window_.PumpEvents(scene);
  EXPECT_EQ(field->text, "五");
  EXPECT_EQ(scene.Focused(), nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());

  // Two notches towards the user scroll the list 120 units on.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  wheel.wheel.preciseY = -2;
  wheel.wheel.mouseX = 375;
  wheel.wheel.mouseY = 450;
  Push(wheel);
  window_.PumpEvents(scene);
  EXPECT_FLOAT_EQ(scroll->offset, 120);

  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(window_.window());
  Push(close);
  close = {};
  close.type = SDL_QUIT;
  Push(close);
  window_.PumpEvents(scene);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace gomoku
