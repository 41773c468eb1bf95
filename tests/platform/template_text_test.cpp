// The shipped templates' texts against their labels, shaped with the game's
// font at one pixel a layout unit: a text that runs past its label's width,
// or wrapped lines that do not fit its height, are cut on the screen.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/text_cache.h"
#include "platform/ui_template.h"

namespace gomoku {
namespace {

namespace fs = std::filesystem;

// Room for the font's own side bearings, in layout units.
constexpr int kSlack = 2;
// The least room between a button's edge and a text laid on it, in layout units.
constexpr float kButtonMargin = 16;

class TemplateTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = FindCjkFont();
    if (font_.empty()) GTEST_SKIP() << "no CJK font installed";
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    texts_ = std::make_unique<TextCache>(renderer_, font_);
  }
  void TearDown() override {
    texts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    if (TTF_WasInit()) TTF_Quit();
  }

  // The style a label draws its text in.
  static TextStyle StyleOf(const Label& label) {
    TextStyle style;
    style.pixel_size = static_cast<int>(label.fontSize);
    style.bold = label.bold;
    style.wrap_width = label.wrap ? static_cast<int>(label.rect.w) : 0;
    return style;
  }

  // What is wrong with text in label, or empty when it fits.
  std::string Misfit(const Label& label, const std::string& text) {
    if (text.empty() || label.rect.w <= 0) return {};
    const TextCache::Text* t = texts_->Get(text, StyleOf(label));
    if (!t) return {};
    if (t->w > label.rect.w + kSlack)
      return "\"" + text + "\" is " + std::to_string(t->w) + " wide in " +
             std::to_string(static_cast<int>(label.rect.w));
    if (label.wrap && t->h > label.rect.h + kSlack)
      return "\"" + text + "\" wraps to " + std::to_string(t->h) + " high in " +
             std::to_string(static_cast<int>(label.rect.h));
    return {};
  }

  // The text's extent in its label's parent's units.
  Rect Extent(const Label& label, const std::string& text) {
    const TextCache::Text* t = texts_->Get(text, StyleOf(label));
    if (!t) return {};
    Rect r{label.rect.x, label.rect.y, static_cast<float>(t->w), static_cast<float>(t->h)};
    if (label.align == HAlign::kCenter) r.x += (label.rect.w - r.w) / 2;
    if (label.align == HAlign::kRight) r.x += label.rect.w - r.w;
    if (label.valign == VAlign::kMiddle) r.y += (label.rect.h - r.h) / 2;
    if (label.valign == VAlign::kBottom) r.y += label.rect.h - r.h;
    return r;
  }

  static void Labels(const Node& node, const std::string& path,
                     std::vector<std::pair<std::string, const Label*>>& out) {
    for (const auto& child : node.children()) {
      const std::string at = path + "/" + child->name();
      if (const auto* label = dynamic_cast<const Label*>(child.get())) out.emplace_back(at, label);
      Labels(*child, at, out);
    }
  }

  std::string font_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextCache> texts_;
};

TEST_F(TemplateTexts, EveryTextOfTheTemplatesFitsItsLabel) {
  TemplateLibrary library(GOMOKU_SOURCE_DATA);
  int checked = 0;
  for (const char* folder : {"UI", "Prefebs"}) {
    for (const auto& file : fs::directory_iterator(fs::path(GOMOKU_SOURCE_DATA) / folder)) {
      const std::string name = file.path().stem().string();
      if (file.path().extension() != ".json" || name == "styles") continue;
      std::string problem;
      std::unique_ptr<Node> page = library.Build(folder, name, &problem);
      ASSERT_TRUE(page) << name << ": " << problem;
      std::vector<std::pair<std::string, const Label*>> labels;
      Labels(*page, name, labels);
      for (const auto& [path, label] : labels) {
        EXPECT_EQ(Misfit(*label, label->text), "") << path;
        ++checked;
        const Node* parent = label->parent();
        if (label->text.empty() || !parent) continue;
        const Rect text = Extent(*label, label->text);
        // A text in a scroll view is seen whole: no line cut at its foot.
        if (parent->kind() == NodeKind::kScroll)
          EXPECT_LE(text.y + text.h, parent->rect.h + kSlack)
              << path << " is cut by the scroll view";
        // A text laid on a button beside its caption keeps clear of the button's edges.
        if (parent->kind() == NodeKind::kButton && label->name() != "Text") {
          EXPECT_GE(text.x, kButtonMargin) << path;
          EXPECT_LE(text.x + text.w, parent->rect.w - kButtonMargin) << path;
        }
      }
    }
  }
  EXPECT_GT(checked, 100);
}

// Texts the game puts in the message dialog at run time.
TEST_F(TemplateTexts, TheGamesOwnMessagesFitTheDialog) {
  struct Case {
    const char* label;
    const char* text;
  } cases[] = {
      {"bg/text_prompt", "之前的设置文件无法读取，已另存，进度从头开始"},
      {"bg/text_prompt", "保存设置失败，刚才的更改可能不会保留"},
      {"bg/text_prompt", "无法打开浏览器，请手动访问以下网址"},
      {"bg/text_netPrompt", "旧文件已改名留在原处，详情已记入日志"},
      {"bg/text_netPrompt", "磁盘已满或文件无法写入，详情已记入日志"},
      {"bg/text_netPrompt", "https://example.org/a-rather-long-information-host/info/privacy.html"},
  };
  TemplateLibrary library(GOMOKU_SOURCE_DATA);
  std::string problem;
  std::unique_ptr<Node> dialog = library.Build("UI", "UI_PromptDialog", &problem);
  ASSERT_TRUE(dialog) << problem;
  for (const Case& c : cases) {
    const auto* label = dialog->FindAs<Label>(c.label);
    ASSERT_TRUE(label) << c.label;
    EXPECT_EQ(Misfit(*label, c.text), "") << c.label;
  }
}

}  // namespace
}  // namespace gomoku
