// Page templates: every shipped template builds, and a malformed one says
// which file and which node are wrong instead of building half a page.
#include "platform/ui_template.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // A missing folder is passed over, because directory_iterator would throw on it. The count at
    // the end keeps the test from passing with nothing built.
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().stem().string();
      // styles.json holds the looks that pages refer to and is no page itself.
      if (entry.path().extension() != ".json" || name == "styles") continue;
      std::string problem;
      auto page = lib.Build(folder, name, &problem);
      EXPECT_NE(page, nullptr) << folder << "/" << name << ": " << problem;
      EXPECT_EQ(problem, "");
      // The root node is named after the file, without folder or extension.
      if (page) EXPECT_EQ(page->name(), name);
      ++built;
    }
  }
  EXPECT_GE(built, 5);
}

TEST(UiTemplate, BuildsKindsLooksAndStylesAsWritten) {
  TemplateLibrary lib(GOMOKU_SOURCE_DATA);
  std::string problem;
  // The text is built against the shipped styles.json, so what is expected of "btn_primary" below
  // depends on that file as well as on the text here.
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
  // A path goes down through the children by name with '/' between them, which is why a node's own
  // name may not hold one.
  auto* ok = page->FindAs<Button>("bg/btn_ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->image, "btn_primary");  // from the style
  EXPECT_EQ(ok->pressedImage, "btn_primary_pressed");
  EXPECT_FALSE(ok->enabled);
  // The "label" key of a button becomes a child node called "Text". The page gives just the words;
  // bold and the size 34 come from the style.
  auto* caption = page->FindAs<Label>("bg/btn_ok/Text");
  EXPECT_EQ(caption->text, "确定");
  EXPECT_TRUE(caption->bold) << "a bare caption keeps the style's look";
  EXPECT_FLOAT_EQ(caption->fontSize, 34);
  EXPECT_EQ(page->FindAs<InputField>("bg/name")->maxLength, 4);
  auto* hint = page->FindAs<Label>("bg/hint");
  // Six digits leave the alpha at 255. The slider's "#00FF0080" below has eight, and its last
  // pair, hex 80, is an alpha of 128.
  EXPECT_EQ(hint->textColor, (Color{0x10, 0x20, 0x30, 255}));
  EXPECT_EQ(hint->align, HAlign::kLeft);
  EXPECT_FALSE(hint->visible);
  EXPECT_FLOAT_EQ(page->FindAs<Slider>("bar")->value, 0.25f);
  EXPECT_EQ(page->FindAs<Slider>("bar")->fillColor, (Color{0, 255, 0, 128}));
  // Content of 300 in a view of 100 leaves 200 to scroll.
  EXPECT_FLOAT_EQ(page->FindAs<ScrollView>("list")->MaxOffset(), 200);
}

TEST(UiTemplate, MalformedTemplatesNameTheFileTheNodeAndTheFault) {
  // Each text has one fault. The range cases include whole numbers as well as exponents:
  // 9223372036854775807 is the largest signed 64-bit integer, and -18446744073709551615 lies below
  // the smallest, so a value must be checked before it is narrowed. 1e400 is beyond a double and
  // already fails in the parser.
  struct Case {
    const char* text;
    // A part of the message; the file's name is checked separately for every case.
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
      // Numbers that make no sense, in every kind of numeric value.
      {R"({"children": [{"name": "a", "rect": [0, 0, 1e30, 100]}]})", "a: \"rect\" must lie in"},
      {R"({"children": [{"name": "a", "rect": [9223372036854775807, 0, 1, 1]}]})",
       "a: \"rect\" must lie in -100000..100000"},
      {R"({"children": [{"name": "a", "rect": [0, -18446744073709551615, 1, 1]}]})",
       "a: \"rect\" must lie in"},
      {R"({"size": [750, 100001]})", "the root: \"size\" must lie in"},
      {R"({"children": [{"name": "a", "scale": -1e300}]})", "a: \"scale\" must lie in"},
      {R"({"children": [{"name": "a", "slice": 3e9}]})", "a: \"slice\" must lie in"},
      {R"({"children": [{"name": "a", "radius": 1e20}]})", "a: \"radius\" must lie in"},
      {R"({"children": [{"name": "a", "type": "button", "sound": 1e10}]})",
       "a: \"sound\" must lie in"},
      {R"({"children": [{"name": "a", "type": "input", "maxLength": 1e12}]})",
       "a: \"maxLength\" must lie in"},
      {R"({"children": [{"name": "a", "type": "text", "fontSize": 1e7}]})",
       "a: \"fontSize\" must lie in"},
      {R"({"children": [{"name": "a", "type": "scroll", "content": 1e38}]})",
       "a: \"content\" must lie in"},
      {R"({"children": [{"name": "a", "type": "slider", "value": -1e30}]})",
       "a: \"value\" must lie in"},
      // Beyond a double: the parser refuses the file.
      {R"({"children": [{"name": "a", "rect": [0, 0, 1e400, 1]}]})", "not valid JSON"},
      {R"({"x": -1e400})", "not valid JSON"},
  };
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("gomoku-tpl-" + std::to_string(::getpid()));
  fs::create_directories(dir / "UI");
  // With good styles in place, a page can fail for its own fault alone. Overwriting matters when a
  // folder of the same name was left behind, since copy_file would otherwise fail.
  fs::copy_file(fs::path(GOMOKU_SOURCE_DATA) / "UI" / "styles.json", dir / "UI" / "styles.json",
                fs::copy_options::overwrite_existing);
  TemplateLibrary lib(dir.string());
  int i = 0;
  for (const Case& c : cases) {
    // Bad0, Bad1 and so on: a name of its own for each case, so no answer can come from an earlier
    // file.
    const std::string name = "Bad" + std::to_string(i++);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before Build reads it.
    std::ofstream(dir / "UI" / (name + ".json")) << c.text;
    std::string problem;
    EXPECT_EQ(lib.Build("UI", name, &problem), nullptr) << c.text;
    EXPECT_NE(problem.find("UI/" + name + ".json"), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.text << " -> " << problem;
  }
  // Reached even when a case fails, because EXPECT does not leave the test as ASSERT would.
  fs::remove_all(dir);
}

TEST(UiTemplate, NestingBeyondTheLimitFailsTheTemplate) {
  // nested(3) gives "[[[]]]".
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  TemplateLibrary lib(GOMOKU_SOURCE_DATA);
  std::string problem;
  // The root object, the "children" list and the node add three levels around the array, so this
  // text is kMaxDepth + 3 levels deep.
  const std::string deep =
      R"({"children": [{"name": "a", "comment": )" + nested(TemplateLibrary::kMaxDepth) + "}]}";
  EXPECT_EQ(lib.BuildFromText(deep, "deep", "Deep", &problem), nullptr);
  // Text that comes from no file is named in the message by the second argument, here "deep".
  EXPECT_NE(problem.find("deep: nested deeper than 100 levels"), std::string::npos) << problem;
  // Far deeper than a thread's stack would take when copied node by node.
  EXPECT_EQ(lib.BuildFromText(nested(1000000), "deeper", "Deeper", &problem), nullptr);
  EXPECT_NE(problem.find("nested deeper"), std::string::npos) << problem;
  // kMaxDepth - 3 levels inside the three outer ones reach the limit exactly, and the limit itself
  // is allowed. It also shows that "comment" is a key a node may have, since an unknown key would
  // fail the template.
  const std::string shallow =
      R"({"children": [{"name": "a", "comment": )" + nested(TemplateLibrary::kMaxDepth - 3) + "}]}";
  EXPECT_NE(lib.BuildFromText(shallow, "shallow", "Shallow", &problem), nullptr) << problem;
}

// A template file that is no regular file, or too large, fails with the
// reason, and is read again once it is mended.
TEST(UiTemplate, AFileThatIsNoRegularFileOrTooLargeFailsWithTheReason) {
  const fs::path dir = fs::temp_directory_path() / ("gomoku-tpl-odd-" + std::to_string(::getpid()));
  fs::create_directories(dir / "UI");
  fs::copy_file(fs::path(GOMOKU_SOURCE_DATA) / "UI" / "styles.json", dir / "UI" / "styles.json",
                fs::copy_options::overwrite_existing);
  struct Case {
    const char* name;
    // The start of the message, not just a part of it.
    const char* says;
  } cases[] = {
      {"Pipe", "data file UI/Pipe.json: it is a named pipe (FIFO), not a regular file"},
      {"Zero", "data file UI/Zero.json: it is a device, not a regular file"},
      {"Folder", "data file UI/Folder.json: it is a folder, not a regular file"},
      {"Huge", "data file UI/Huge.json: it is larger than 4194304 bytes"},
  };
  // Opening a named pipe for reading normally waits for a writer, and there is none. The kind of
  // file has to be found out without such a wait, or Build would hang here.
  ASSERT_EQ(mkfifo((dir / "UI" / "Pipe.json").c_str(), 0600), 0);
  // The link is followed, so the message speaks of a device. Reading /dev/zero to its end would
  // never finish.
  fs::create_symlink("/dev/zero", dir / "UI" / "Zero.json");
  fs::create_directory(dir / "UI" / "Folder.json");
  // Valid JSON that is 15 bytes over the limit: 13 before the spaces and 2 after them. Its size is
  // the one thing wrong with it.
  std::ofstream(dir / "UI" / "Huge.json")
      << R"({"comment": ")" << std::string(TemplateLibrary::kMaxFileBytes, ' ') << "\"}";
  TemplateLibrary lib(dir.string());
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(lib.Build("UI", c.name, &problem), nullptr) << c.name;
    // rfind from position 0 can match at the start alone, so this asks whether the message begins
    // with the text.
    EXPECT_EQ(problem.rfind(c.says, 0), 0u) << problem;
  }
  // The pipe has to go first: opening it for writing would wait for a reader instead of making a
  // regular file.
  fs::remove(dir / "UI" / "Pipe.json");
  std::ofstream(dir / "UI" / "Pipe.json") << R"({"children": [{"name": "a"}]})";
  std::string problem;
  // The same library refused this name a moment ago, so a failure must not be remembered once the
  // file is good.
  EXPECT_NE(lib.Build("UI", "Pipe", &problem), nullptr) << problem;

  // Every page depends on the styles.
  fs::remove(dir / "UI" / "styles.json");
  ASSERT_EQ(mkfifo((dir / "UI" / "styles.json").c_str(), 0600), 0);
  // A new library has read nothing yet, so it meets the pipe when it needs the styles. The page
  // itself is the mended one and would build.
  TemplateLibrary fresh(dir.string());
  EXPECT_EQ(fresh.Build("UI", "Pipe", &problem), nullptr);
  // The message names the styles file, not the page that was asked for.
  EXPECT_EQ(problem.rfind("data file UI/styles.json: it is a named pipe", 0), 0u) << problem;
  fs::remove_all(dir);
}

// A styles file or page whose numbers are beyond a double fails with the
// file's name instead of ending the program.
TEST(UiTemplate, NumbersBeyondADoubleInTheStylesFailEveryPageWithTheFile) {
  const fs::path dir = fs::temp_directory_path() / ("gomoku-tpl-big-" + std::to_string(::getpid()));
  fs::create_directories(dir / "UI");
  // The largest double is about 1.8e308, so 1e400 has no value to be read as. The page beside it
  // is fine, and the failure can come from the styles alone.
  std::ofstream(dir / "UI" / "styles.json") << R"({"panel": {"radius": 1e400}})";
  std::ofstream(dir / "UI" / "HomePage.json") << R"({"children": [{"name": "a"}]})";
  TemplateLibrary lib(dir.string());
  std::string problem;
  EXPECT_EQ(lib.Build("UI", "HomePage", &problem), nullptr);
  EXPECT_EQ(problem.rfind("data file UI/styles.json: not valid JSON", 0), 0u) << problem;
  // The parser's own reason is passed on, which tells a number out of range from broken syntax.
  EXPECT_NE(problem.find("number overflow"), std::string::npos) << problem;
  fs::remove_all(dir);
}

TEST(UiTemplate, MissingTemplatesAndUnsafeNamesYieldNothingQuietly) {
  TemplateLibrary lib(GOMOKU_SOURCE_DATA);
  // A caller can tell a page that does not exist from a broken one: both give null, but here the
  // problem stays empty. Names with '/', dots or a space are treated as missing, even where the
  // joined path would lead back into the UI folder.
  for (const char* name : {"NoSuchPage", "../UI/HomePage", "UI/HomePage", "", "Home Page"}) {
    // Filled beforehand to show that Build clears it.
    std::string problem = "stale";
    EXPECT_EQ(lib.Build("UI", name, &problem), nullptr) << name;
    EXPECT_EQ(problem, "") << name;
  }
  // The folder is checked like the name, and the problem argument may be left out.
  EXPECT_EQ(lib.Build("..", "HomePage"), nullptr);
}

}  // namespace
}  // namespace gomoku
