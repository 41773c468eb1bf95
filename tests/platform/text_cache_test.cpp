// Text through SDL_ttf into a software renderer: caching, eviction and line breaks.
#include "platform/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

namespace gomoku {
namespace {

// Used both for the test's own font and for the styles, so the widths measured here compare with
// what the cache renders.
constexpr int kPixels = 32;

class TextCacheTest : public ::testing::Test {
 protected:
  // A skip or a failed ASSERT leaves SetUp at once and the test body does not run, but TearDown
  // does, with the later handles still null. The software renderer draws into the surface in
  // memory, so no window is needed.
  void SetUp() override {
    font_file_ = FindCjkFont();
    if (font_file_.empty()) GTEST_SKIP() << "no CJK font installed";
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    font_ = TTF_OpenFont(font_file_.c_str(), kPixels);
    ASSERT_NE(font_, nullptr) << TTF_GetError();
  }
  // Order matters: the renderer goes before the surface it draws into, and the font is closed
  // before TTF_Quit. A test's TextCache is a local of its body, so it is gone before the renderer
  // is.
  void TearDown() override {
    if (font_) TTF_CloseFont(font_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    if (TTF_WasInit()) TTF_Quit();
  }
  int Width(const std::string& text) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font_, text.c_str(), &w, &h);
    return w;
  }

  std::string font_file_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  TTF_Font* font_ = nullptr;
};

TEST_F(TextCacheTest, RendersEachTextOnceAndDropsWhatIsNoLongerDrawn) {
  TextCache texts(renderer_, font_file_);
  const TextStyle brown{.pixel_size = kPixels, .color = {90, 58, 34, 255}};
  const TextCache::Text* first = texts.Get("五子棋", brown);
  ASSERT_NE(first, nullptr);
  // Three full-width characters at 32 pixels take about 96, so more than 64 means the third one
  // was drawn too.
  EXPECT_GT(first->w, 2 * kPixels);
  EXPECT_EQ(texts.Get("五子棋", brown), first);
  // Any part of the key makes another text; the alpha does not (it is faded when drawn).
  TextStyle faded = brown;
  faded.color.a = 10;
  EXPECT_EQ(texts.Get("五子棋", faded), first);
  // The unary plus turns each lambda into a plain function pointer. Lambdas have a type each, and
  // a braced list needs one common type.
  for (auto change : {+[](TextStyle& s) { s.color.r = 0; }, +[](TextStyle& s) { s.bold = true; },
                      +[](TextStyle& s) { s.outline = 2; }, +[](TextStyle& s) { s.pixel_size++; },
                      +[](TextStyle& s) { s.wrap_width = 50; }}) {
    TextStyle other = brown;
    change(other);
    EXPECT_NE(texts.Get("五子棋", other), first);
  }
  EXPECT_EQ(texts.Get("", brown), nullptr);
  // Two hits: the repeated Get and the faded one. Six misses: the first Get and the five changed
  // styles. The empty text counts as neither.
  EXPECT_EQ(texts.stats().hits, 2);
  EXPECT_EQ(texts.stats().misses, 6);

  // "kept" is drawn every frame, the others not again.
  for (uint64_t frame = 0; frame <= TextCache::kEvictAfterFrames + 60; ++frame) {
    // The texts made above are last asked for before the first EndFrame, so they go unused for
    // more than kEvictAfterFrames frames, while this Get keeps its own entry in use.
    ASSERT_NE(texts.Get("kept", brown), nullptr);
    texts.EndFrame();
  }
  EXPECT_EQ(texts.stats().entries, 1u);
  EXPECT_NE(texts.Get("五子棋", brown), nullptr);  // made again on demand
}

TEST_F(TextCacheTest, WrappedLinesBreakWhereTheTextAllows) {
  TextCache texts(renderer_, font_file_);
  struct Case {
    std::string text;
    std::string room;  // the wrap width is this much text
    std::string widest;
    int lines;
  };
  // With room for three characters, seven split as 3 + 3 + 1, so three lines. In the second case
  // five would fit, but "，" would then start the next line, so "五" moves down with it and "一二三四"
  // is left as the widest.
  const Case cases[] = {
      {"一二三四五六七", "一二三", "一二三", 3},
      {"一二三四五，六", "一二三四五", "一二三四", 2},  // no line starts with "，"
      {"一二三（四五", "一二三（", "一二三", 2},        // nor ends with "（"
      {"good luck have fun", "good luck ha", "good luck", 2},
      {"abcdefghij", "abcde", "abcde", 2},  // a word longer than the line is cut
      {"一二\n三四五六", "一二三四五六七", "三四五六", 2},
  };
  for (const Case& c : cases) {
    // Measured with the same font file the cache uses, so the cases hold for whichever font was
    // found.
    const TextStyle style{.pixel_size = kPixels, .wrap_width = Width(c.room)};
    const TextCache::Text* text = texts.Get(c.text, style);
    ASSERT_NE(text, nullptr) << c.text;
    EXPECT_NEAR(text->w, Width(c.widest), 2) << c.text;
    EXPECT_EQ(text->h, c.lines * TTF_FontLineSkip(font_)) << c.text;
  }
}

TEST_F(TextCacheTest, AFontThatCannotBeOpenedDrawsNothingAndSaysSoOnce) {
  TextCache texts(renderer_, "no-such-font.ttf");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(texts.Get("五子棋", {}), nullptr);
  EXPECT_EQ(texts.Get("五子棋", {.pixel_size = 40}), nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no-such-font.ttf"), std::string::npos) << said;
  // The first newline is the last character, so two failed Gets printed one line. Empty output
  // would pass here as well, since npos equals 0 - 1; the check above rules that out.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

}  // namespace
}  // namespace gomoku
