// The game put together in this process, offscreen: what the player sees of
// the dialogs at every window shape, the back key, and the messages for a
// store that cannot be kept and a browser that cannot start.
#include "apps/gomoku/game_app.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "persistence/player_prefs.h"
#include "platform/game_window.h"
#include "platform/kv_store.h"
#include "platform/node.h"
#include "platform/renderer.h"
#include "platform/system_services.h"
#include "shell/prompt_dialog.h"
#include "shell/ui_manager.h"

namespace gomoku {
namespace {

namespace fs = std::filesystem;

// Runs a whole GameApp in the test's own process, with its store, settings and log in a temporary
// directory made for that one test, so no state passes between tests. A test calls Start, steps
// the game by hand with Frames, then looks at the node tree through Dialogs and Text. Input and
// messages are followed by at least one Frame before the result is checked. The log is read last,
// after app_ has been destroyed.
class GameAppTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place, so it needs the string's writable buffer, and dir_ is
  // taken from the changed text. A constructor cannot use the ASSERT macros, which return, hence
  // ADD_FAILURE.
  GameAppTest() {
    std::string pattern = (fs::temp_directory_path() / "gomoku-game-app-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    dir_ = pattern;
  }
  // The game goes first, while its files still exist. The error_code overload keeps a failed
  // removal from throwing out of a destructor.
  ~GameAppTest() override {
    app_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string File(const std::string& name) const { return (dir_ / name).string(); }

  // A prefs of "-" picks the fixture's own store file; any other string reaches the game
  // unchanged. The new game is built before the assignment releases an old one, so a test that
  // starts several must reset app_ between them.
  GameApp& Start(int width = 540, int height = 960, std::string prefs = "-") {
    GameOptions o;
    o.exe = GOMOKU_PATH;
    o.dataDir = GOMOKU_DATA_DIR;
    o.prefs = prefs == "-" ? File("prefs.sqlite3") : prefs;
    o.settings = File("settings.json");
    o.log = File("gomoku.log");
    o.offscreen = true;
    o.width = width;
    o.height = height;
    app_ = std::make_unique<GameApp>(o);
    std::string why;
    EXPECT_TRUE(app_->Start(&why)) << why;
    return *app_;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Frame();
  }

  std::vector<Node*> Dialogs() const { return app_->ui().OpenPages(UI_PromptDialog::kName); }

  // A missing node, a node that is not a Label and a hidden label all give an empty string, so
  // comparing with the expected words also checks that the player can see them.
  static std::string Text(Node* dialog, const char* path) {
    auto* label = dynamic_cast<Label*>(dialog->Find(path));
    return label && label->visible ? label->text : std::string();
  }

  std::string Log() const {
    std::ifstream in(File("gomoku.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Only queues the down and up events; nothing reacts until a later Frame takes them from SDL's
  // queue.
  static void PressKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = key;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&e);
    }
  }

  // Every part of the dialog that must be seen, in output pixels, lies on the output.
  void ExpectDialogOnScreen(Node* dialog, const std::string& where) {
    const Vec2 out = app_->window().WindowPixelSize();
    const Letterbox box = app_->window().renderer().Layout();
    // Parts that a dialog lacks or hides are skipped, since its kinds show different buttons.
    for (const char* path :
         {"bg", "bg/title", "bg/btn_close", "bg/btn_singleSure", "bg/btn_sure"}) {
      Node* n = dialog->Find(path);
      if (!n || !n->visible) continue;
      const Rect r = n->WorldRect();
      // Layout units become output pixels through the letterbox, for the top left and bottom right
      // corners. The half pixel allowed below absorbs rounding: on an output 1080 high, a bottom
      // edge at 1080.4 passes and one at 1081 fails.
      const Vec2 a = box.ToPixels({r.x, r.y}), b = box.ToPixels({r.x + r.w, r.y + r.h});
      EXPECT_GE(a.x, 0) << where << " " << path;
      EXPECT_GE(a.y, 0) << where << " " << path;
      EXPECT_LE(b.x, out.x + 0.5f) << where << " " << path;
      EXPECT_LE(b.y, out.y + 0.5f) << where << " " << path;
    }
  }

  // Every byte of a Chinese character in UTF-8 is 0x80 or above, so it can never match a letter
  // here. Digits and ASCII punctuation are let through.
  static bool HasLatinLetters(const std::string& text) {
    for (unsigned char c : text)
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
  }

  fs::path dir_;
  std::unique_ptr<GameApp> app_;
};

TEST_F(GameAppTest, DialogsFitPortraitLargeAndLandscapeWindows) {
  struct Case {
    int width, height;
  } cases[] = {{720, 1280}, {1080, 1920}, {1920, 1080}};
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
    Start(c.width, c.height);
    Frames(2);
    app_->ui().showMessage("恭喜获得2000元宝", 0, nullptr, nullptr, 0, true);
    app_->ui().showMessage("您的设置和进度本次无法保存", "设置文件无法写入，详情已记入日志");
    Frames(2);
    ASSERT_EQ(Dialogs().size(), 2u) << where;
    for (Node* dialog : Dialogs()) ExpectDialogOnScreen(dialog, where);
    std::string why;
    EXPECT_TRUE(app_->window().SaveScreenshot(File("dialog-" + where + ".png"), &why)) << why;
    app_.reset();
  }
}

TEST_F(GameAppTest, ADialogOpenDuringAResizeFitsTheNewWindow) {
  Start(540, 960);
  app_->ui().showMessage(
      "退出游戏？", 0, [] {}, nullptr, 0, true);
  Frames(2);
  SDL_SetWindowSize(app_->window().window(), 1600, 900);
  Frames(3);
  // Without the new width the fit check below would measure the old window and prove nothing.
  ASSERT_EQ(app_->window().WindowPixelSize().x, 1600);
  ASSERT_EQ(Dialogs().size(), 1u);
  ExpectDialogOnScreen(Dialogs()[0], "1600x900");
  // The dialog has to fit without being shrunk itself.
  EXPECT_EQ(Dialogs()[0]->scale, 1);
}

TEST_F(GameAppTest, StackedDialogsKeepEveryTitleInSight) {
  Start();
  for (int i = 0; i < 4; ++i) app_->ui().showMessage("x", 0, nullptr, nullptr, 0, true);
  Frames(1);
  const std::vector<Node*> dialogs = Dialogs();
  ASSERT_EQ(dialogs.size(), 4u);
  for (size_t i = 1; i < dialogs.size(); ++i) {
    const Rect under = dialogs[i - 1]->Find("bg/title")->WorldRect();
    const Rect over = dialogs[i]->Find("bg/title")->WorldRect();
    // The plate above clears the one beneath it, or the panel reached the
    // canvas's foot and stays on it.
    EXPECT_TRUE(over.y >= under.y + under.h || over.y == under.y) << i;
    ExpectDialogOnScreen(dialogs[i], "stack " + std::to_string(i));
  }
  // The loop also accepts equal heights, so four dialogs in one spot would pass it; this demands a
  // real step between the first two.
  EXPECT_GT(dialogs[1]->Find("bg/title")->WorldRect().y,
            dialogs[0]->Find("bg/title")->WorldRect().y + 90);
}

TEST_F(GameAppTest, TheBackKeyAsksOnceAndAgainClosesTheQuestion) {
  Start(1920, 1080);  // a landscape window, where the question once overflowed
  Frames(1);
  PressKey(SDLK_ESCAPE);
  Frames(1);
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Text(Dialogs()[0], "bg/text_prompt"), "退出游戏？");
  ExpectDialogOnScreen(Dialogs()[0], "1920x1080");
  PressKey(SDLK_ESCAPE);
  Frames(2);
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_TRUE(app_->Running()) << "closing the question does not quit";
  // A third press shows that closing the question leaves the key ready to ask again.
  PressKey(SDLK_ESCAPE);
  Frames(1);
  EXPECT_EQ(Dialogs().size(), 1u);
}

TEST_F(GameAppTest, AStoreThatCannotBeKeptIsToldInChineseAndLogged) {
  struct Case {
    const char* name;
    std::string prefs;
    const char* says;
  } cases[] = {
      {"no place", "", "您的设置和进度本次无法保存"},
      {"moved aside", "garbage", "之前的设置文件无法读取，已另存，进度从头开始"},
      {"not a file", "folder", "您的设置和进度本次无法保存"},
  };
  for (const Case& c : cases) {
    // "garbage" and "folder" are markers, replaced by paths to a file that is no database and to a
    // directory.
    std::string prefs = c.prefs;
    if (prefs == "garbage") {
      prefs = File("garbage.sqlite3");
      std::ofstream(prefs) << "not a store of ours";
    } else if (prefs == "folder") {
      prefs = File("folder");
      fs::create_directory(prefs);
    }
    Start(540, 960, prefs);
    Frames(1);
    ASSERT_EQ(Dialogs().size(), 1u) << c.name;
    EXPECT_EQ(Text(Dialogs()[0], "bg/text_prompt"), c.says) << c.name;
    // The second line must say something, yet hold no paths or library error text, which would
    // bring Latin letters.
    const std::string second = Text(Dialogs()[0], "bg/text_netPrompt");
    EXPECT_FALSE(second.empty()) << c.name;
    EXPECT_FALSE(HasLatinLetters(second)) << c.name << ": " << second;
    auto* line = dynamic_cast<Label*>(Dialogs()[0]->Find("bg/text_netPrompt"));
    EXPECT_TRUE(line && line->wrap) << c.name;
    app_.reset();
    EXPECT_NE(Log().find("store: "), std::string::npos) << c.name << ": " << Log();
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()) > 2, true)
      << "the moved file is kept beside the fresh store";
}

TEST_F(GameAppTest, AJournalMovedAsideKeepsTheProgressAndAsksThePlayerNothing) {
  const std::string prefs = File("prefs.sqlite3");
  {
    auto store = KvStore::Open(prefs);
    store->SetInt("qx_wzq_simulate_gold", 4321);
    store->Save();
  }
  // SQLite looks for a database's write-ahead journal under its name plus "-wal". The block above
  // ends first, so the store handle is gone before this file is written.
  std::ofstream(prefs + "-wal") << std::string(4096, 'x');  // no journal of ours
  Start(540, 960, prefs);
  Frames(1);
  EXPECT_TRUE(Dialogs().empty()) << "the progress is kept: nothing to tell";
  // The default of 0 would show up if the game had begun a fresh store.
  EXPECT_EQ(PlayerPrefs::GetInt("qx_wzq_simulate_gold", 0), 4321);
  app_.reset();
  EXPECT_NE(Log().find("store: "), std::string::npos) << Log();
}

TEST_F(GameAppTest, ASettingsLinkWithoutABrowserIsSaid) {
  std::ofstream(File("settings.json")) << R"({"infoHost": "https://example.org"})";
  Start();
  Frames(1);
  ASSERT_TRUE(app_->ui().GetUI("SettingPage"));
  auto* link = app_->ui().node().FindAs<Button>("SettingPage/bg/btn_service");
  ASSERT_TRUE(link);
  const char* old = std::getenv("PATH");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  // The directory does not exist, so no browser launcher can be found. PATH is put back straight
  // after the click, as later tests share this process.
  setenv("PATH", File("no-programs-here").c_str(), 1);
  link->Click();
  setenv("PATH", saved.c_str(), 1);
  Frames(1);
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Text(Dialogs()[0], "bg/text_prompt"), "无法打开浏览器，请手动访问以下网址");
  EXPECT_EQ(Text(Dialogs()[0], "bg/text_netPrompt"), "https://example.org/info/services.html");
  app_.reset();
  EXPECT_NE(Log().find("browser: xdg-open could not be started"), std::string::npos) << Log();
}

TEST_F(GameAppTest, AFailedWriteIsToldInChineseAndLogged) {
  Start();
  Frames(1);
  // Makes sure the single dialog counted later comes from the failed write.
  ASSERT_TRUE(Dialogs().empty());
  // Another connection holds the store's write lock past its busy wait, as a
  // full disk or a lost file would fail the write.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File("prefs.sqlite3").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The write has to be tried while the other connection holds its lock; the rollback then frees
  // the store for the game's shutdown.
  PlayerPrefs::SetInt("qx_wzq_bgm", 0);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Frames(1);
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Text(Dialogs()[0], "bg/text_prompt"), "保存设置失败，刚才的更改可能不会保留");
  EXPECT_FALSE(HasLatinLetters(Text(Dialogs()[0], "bg/text_netPrompt")));
  app_.reset();
  EXPECT_NE(Log().find("store: "), std::string::npos) << Log();
}

TEST_F(GameAppTest, DebugLinesOfThePagesGoToTheLogNotTheTerminal) {
  Start();
  // Capturing starts after Start, so start-up output does not count. It would catch std::clog if
  // that still led to stderr.
  testing::internal::CaptureStderr();
  std::clog << "select level 0\n";
  const std::string terminal = testing::internal::GetCapturedStderr();
  EXPECT_EQ(terminal, "");
  app_.reset();
  EXPECT_NE(Log().find("select level 0"), std::string::npos) << Log();
}

}  // namespace
}  // namespace gomoku
