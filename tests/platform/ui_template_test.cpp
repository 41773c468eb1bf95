// Page templates: every shipped template builds, and a malformed one says
// which file and which node are wrong instead of building half a page.
#include "platform/ui_template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace gomoku {
namespace {

namespace fs = std::filesystem;

TEST(UiTemplate, EveryShippedTemplateBuilds) {
  TemplateLibrary lib(GOMOKU_SOURCE_DATA);
  int built = 0;
  for (const char* folder : {"UI", "Prefebs"}) {
    const fs::path dir = fs::path(GOMOKU_SOURCE_DATA) / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().stem().string();
      if (entry.path().extension() != ".json" || name == "styles") continue;
      std::string problem;
      auto page = lib.Build(folder, name, &problem);
      EXPECT_NE(page, nullptr) << folder << "/" << name << ": " << problem;
      EXPECT_EQ(problem, "");
      if (page) EXPECT_EQ(page->name(), name);
      ++built;
    }
  }
  EXPECT_GE(built, 5);
}

TEST(UiTemplate, BuildsKindsLooksAndStylesAsWritten) {
  TemplateLibrary lib(GOMOKU_SOURCE_DATA);
  std::string problem;
  auto page = lib.BuildFromText(R"({
    "size": [750, 1334],
    "children": [
      { "name": "bg", "type": "image", "image": "panel", "slice": 44, "rect": [10, 20, 300, 400],
        "scale": 1.5, "children": [
          { "name": "btn_ok", "style": "btn_primary", "rect": [0, 0, 200, 90], "label": "确定",
            "enabled": false },
          { "name": "name", "type": "input", "rect": [0, 100, 200, 60], "maxLength": 4 },
          { "name": "hint", "type": "text", "text": "a\nb", "color": "#102030", "align": "left",
            "visible": false } ] },
      { "name": "bar", "type": "slider", "value": 0.25, "fillColor": "#00FF0080" },
      { "name": "list", "type": "scroll", "rect": [0, 0, 100, 100], "content": 300 } ] })",
                                "test", "Test", &problem);
  ASSERT_NE(page, nullptr) << problem;
  Node* bg = page->Find("bg");
  EXPECT_EQ(bg->image, "panel");
  EXPECT_EQ(bg->slice, 44);
  EXPECT_FLOAT_EQ(bg->scale, 1.5f);
  auto* ok = page->FindAs<Button>("bg/btn_ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->image, "btn_primary");  // from the style
  EXPECT_EQ(ok->pressedImage, "btn_primary_pressed");
  EXPECT_FALSE(ok->enabled);
  auto* caption = page->FindAs<Label>("bg/btn_ok/Text");
  EXPECT_EQ(caption->text, "确定");
  EXPECT_TRUE(caption->bold) << "a bare caption keeps the style's look";
  EXPECT_FLOAT_EQ(caption->fontSize, 34);
  EXPECT_EQ(page->FindAs<InputField>("bg/name")->maxLength, 4);
  auto* hint = page->FindAs<Label>("bg/hint");
  EXPECT_EQ(hint->textColor, (Color{0x10, 0x20, 0x30, 255}));
  EXPECT_EQ(hint->align, HAlign::kLeft);
  EXPECT_FALSE(hint->visible);
  EXPECT_FLOAT_EQ(page->FindAs<Slider>("bar")->value, 0.25f);
  EXPECT_EQ(page->FindAs<Slider>("bar")->fillColor, (Color{0, 255, 0, 128}));
  EXPECT_FLOAT_EQ(page->FindAs<ScrollView>("list")->MaxOffset(), 200);
}

TEST(UiTemplate, MalformedTemplatesNameTheFileTheNodeAndTheFault) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"children": [{"name": "a", "type": "image", "colr": "#FFFFFF"}]})",
       "unknown key \"colr\""},
      {R"({"children": [{"name": "a", "type": "buton"}]})", "unknown type \"buton\""},
      {R"({"children": [{"name": "a", "color": "red"}]})", "not a colour"},
      {R"({"children": [{"name": "a", "rect": [1, 2, 3]}]})", "list of 4 numbers"},
      {R"({"children": [{"name": "a", "style": "nope"}]})", "unknown style \"nope\""},
      {R"({"children": [{"type": "image"}]})", "child 0 has no \"name\""},
      {R"({"children": [{"name": "a/b"}]})", "may not hold '/'"},
      {R"({"children": [{"name": "a", "children": [{"name": "b", "visible": 1}]}]})",
       "a/b: \"visible\""},
      {R"({"children": [{"name": "a", "type": "slider", "value": 2}]})", "0..1"},
      {R"({"children": [{"name": "a", "type": "text", "fontSize": 0}]})", "above 0"},
      {R"({"children": {"name": "a"}})", "must be a list"},
      {R"([1, 2])", "JSON object"},
      {R"({"children": [)", "not valid JSON"},
  };
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("gomoku-tpl-" + std::to_string(::getpid()));
  fs::create_directories(dir / "UI");
  fs::copy_file(fs::path(GOMOKU_SOURCE_DATA) / "UI" / "styles.json", dir / "UI" / "styles.json",
                fs::copy_options::overwrite_existing);
  TemplateLibrary lib(dir.string());
  int i = 0;
  for (const Case& c : cases) {
    const std::string name = "Bad" + std::to_string(i++);
    std::ofstream(dir / "UI" / (name + ".json")) << c.text;
    std::string problem;
    EXPECT_EQ(lib.Build("UI", name, &problem), nullptr) << c.text;
    EXPECT_NE(problem.find("UI/" + name + ".json"), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.text << " -> " << problem;
  }
  fs::remove_all(dir);
}

TEST(UiTemplate, MissingTemplatesAndUnsafeNamesYieldNothingQuietly) {
  TemplateLibrary lib(GOMOKU_SOURCE_DATA);
  for (const char* name : {"NoSuchPage", "../UI/HomePage", "UI/HomePage", "", "Home Page"}) {
    std::string problem = "stale";
    EXPECT_EQ(lib.Build("UI", name, &problem), nullptr) << name;
    EXPECT_EQ(problem, "") << name;
  }
  EXPECT_EQ(lib.Build("..", "HomePage"), nullptr);
}

}  // namespace
}  // namespace gomoku
