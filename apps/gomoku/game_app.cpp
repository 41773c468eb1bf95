#include "apps/gomoku/game_app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "bridges/ads_sdk.h"
#include "bridges/call_android.h"
#include "bridges/desktop_host.h"
#include "engine/engine_log.h"
#include "match/game_data.h"
#include "match/game_page.h"
#include "match/match_pages.h"
#include "persistence/game_save.h"
#include "persistence/player_prefs.h"
#include "platform/app_settings.h"
#include "platform/clock.h"
#include "platform/game_window.h"
#include "platform/kv_store.h"
#include "platform/line_stream.h"
#include "platform/log_file.h"
#include "platform/scene.h"
#include "platform/sdl_audio.h"
#include "platform/system_services.h"
#include "platform/text_cache.h"
#include "platform/ui_template.h"
#include "shell/audio_manager.h"
#include "shell/interlude_page.h"
#include "shell/prompt_dialog.h"
#include "shell/shell_pages.h"
#include "shell/timing_tools.h"
#include "shell/ui_manager.h"
#include "shell/use_for_delay_time.h"

namespace gomoku {

namespace {

namespace fs = std::filesystem;

// Frames drawn before a screenshot is taken: pages open, art and text load.
constexpr int kScreenshotFrame = 6;
// The frame time of a screenshot run, in seconds.
constexpr double kScreenshotStep = 1.0 / 60;

// A folder of page templates; whether the first page's is there is checked
// when it opens, so a missing one is named rather than the folder passed by.
bool HasTemplates(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir / "UI", ec) && fs::is_directory(dir / "Prefebs", ec);
}

// Presses a button with the mouse, through SDL's event queue, as a player would.
void PushClick(GameWindow& window, const Node& button) {
  const Rect where = window.renderer().CanvasToWindow(button.WorldRect(), window.window());
  const int x = static_cast<int>(where.x + where.w / 2),
            y = static_cast<int>(where.y + where.h / 2);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(window.window());
    SDL_PushEvent(&e);
  }
}

void PushKey(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
}

}  // namespace

std::string FindDataDir(const GameOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(options.exe, ec);
  const fs::path dir = exe.parent_path();
  for (const fs::path& candidate : {dir / "data", dir / ".." / "data", dir / ".." / ".." / "data",
                                    dir / ".." / "share" / "gomoku"}) {
    if (HasTemplates(candidate)) return fs::weakly_canonical(candidate, ec).string();
  }
  return {};
}

// Everything the game holds while it runs, in the order it is built (and
// torn down in reverse): the scene's pages go before what they reach.
struct GameApp::Parts {
  std::shared_ptr<LogFile> log;
  bool verbose = false;
  // std::clog while the game runs: the pages' and the host's debug lines.
  std::unique_ptr<LineStream> debugLines;
  std::streambuf* oldClog = nullptr;
  std::string data;
  AppSettings settings;
  std::shared_ptr<KvStore> store;
  std::string storeProblem;
  GameWindow window;
  std::unique_ptr<AudioOutput> audioOut;
  UseForDelayTime delayHost{Clock::Real().Seconds()};
  TimingTools timing{Clock::Real()};
  std::unique_ptr<TemplateLibrary> templates;
  DesktopSystem system;
  DesktopHost host;
  ADSDK ads;
  std::unique_ptr<CallAndroid> bridge;
  std::unique_ptr<AudioManager> audio;
  Scene scene{{UIManager::kCanvasWidth, UIManager::kCanvasHeight}};
  UIManager* ui = nullptr;
  bool running = true;
  int exitCode = 0;
  int frame = 0;
  double last = 0;
};

GameApp::GameApp(GameOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  if (parts_) PlayerPrefs::Save();
  // The store outlives the window (PlayerPrefs holds it): it tells no page any more.
  if (parts_ && parts_->store) parts_->store->SetWriteFailureHandler(nullptr);
  SetEngineLogSink({});
  if (parts_ && parts_->debugLines) {
    std::clog.rdbuf(parts_->oldClog);
    parts_->debugLines->Flush();
  }
}

void GameApp::Log(const std::string& line) {
  if (parts_ && parts_->log) parts_->log->Line(line);
}

GameWindow& GameApp::window() { return parts_->window; }
Scene& GameApp::scene() { return parts_->scene; }
UIManager& GameApp::ui() { return *parts_->ui; }
bool GameApp::Running() const { return parts_ && parts_->running; }

bool GameApp::Start(std::string* why) {
  parts_ = std::make_unique<Parts>();
  Parts& p = *parts_;

  // 1. The log, data, settings, the store.
  std::string log_why;
  p.log = options_.log.empty() ? nullptr : LogFile::Open(options_.log, &log_why);
  if (!options_.log.empty() && !p.log) std::cerr << "gomoku: no log file: " << log_why << "\n";
  p.verbose = options_.verbose;
  auto toLog = [log = p.log, verbose = p.verbose](const std::string& line) {
    if (log) log->Line(line);
    if (verbose) std::fprintf(stderr, "%s\n", line.c_str());
  };
  SetEngineLogSink(toLog);
  // Debug lines of the pages and the host go the same way (to the terminal
  // as well when there is no log file); the game's own messages to the
  // player's terminal use std::cerr.
  p.debugLines = std::make_unique<LineStream>(
      [toLog, toTerminal = !p.log && !p.verbose](const std::string& line) {
        toLog(line);
        if (toTerminal) std::fprintf(stderr, "%s\n", line.c_str());
      });
  p.oldClog = std::clog.rdbuf(p.debugLines.get());
  p.data = FindDataDir(options_);
  if (p.data.empty()) {
    *why =
        "the game's data (page templates, art, sound) was not found next to the program or "
        "under its install prefix; give it with --data DIR";
    return false;
  }
  std::vector<std::string> problems;
  p.settings = AppSettings::Load(options_.settings, &problems);
  for (const std::string& problem : problems) {
    std::cerr << "gomoku: " << problem << "\n";
    Log("settings: " + problem);
  }
  p.store = KvStore::Open(options_.prefs);
  p.storeProblem = p.store->LastProblem();
  if (!p.storeProblem.empty()) {
    std::cerr << "gomoku: " << p.storeProblem << "\n";
    Log("store: " + p.storeProblem);
  }
  PlayerPrefs::Use(p.store);
  GameSave::SetAppVersion(p.settings.appVersion);
  GameSave& save = GameSave::Instance();
  save.SetAILevelSource([] { return GameData::Instance().m_nAILevel; });

  // 2. The window and the sound; offscreen runs (tests, screenshots) stay silent.
  GameWindow::Options wo;
  wo.title = "五子棋 Gomoku";
  wo.width = options_.width;
  wo.height = options_.height;
  wo.offscreen = options_.offscreen;
  wo.data_dir = p.data;
  wo.font_file = FindCjkFont();
  if (wo.font_file.empty()) std::cerr << "gomoku: no Chinese font found; texts will not show\n";
  std::string window_why;
  if (!p.window.Open(wo, &window_why)) {
    *why = "the window could not be opened: " + window_why;
    return false;
  }
  const Vec2 opened = p.window.WindowPixelSize();
  Log("window: " + std::to_string(static_cast<int>(opened.x)) + "x" +
      std::to_string(static_cast<int>(opened.y)) + " pixels");
  std::string audio_why;
  p.audioOut =
      options_.offscreen ? std::make_unique<SilentAudio>() : SdlAudio::Open(p.data, &audio_why);
  if (!options_.offscreen && p.audioOut->IsSilent()) {
    std::cerr << "gomoku: " << audio_why << "\n";
    Log(audio_why);
  }

  // 3. The pages and what they reach.
  p.templates = std::make_unique<TemplateLibrary>(p.data);
  p.bridge = std::make_unique<CallAndroid>(p.host, save);
  p.audio = std::make_unique<AudioManager>(*p.audioOut, save);

  ShellServices services;
  services.save = &save;
  services.clock = &Clock::Real();
  services.templates = p.templates.get();
  services.system = &p.system;
  services.timing = &p.timing;
  services.settings = p.settings;
  services.screen = p.window.WindowPixelSize();
  services.audio = p.audio.get();
  services.ads = &p.ads;
  RegisterShellPages();
  RegisterMatchPages();
  p.ui = &UIManager::Create(p.scene.Root(), services);
  UIManager& ui = *p.ui;
  p.scene.onButtonSound = [&p](int sound) { p.audio->playSound(sound); };

  p.host.moreGamesUrl = p.settings.moreGamesUrl;
  p.host.openUrl = [&p](const std::string& url) { p.system.OpenUrl(url); };
  // Every address the game opens goes through p.system (the settings page's
  // links, the page of more games): a browser that cannot start is said.
  p.system.onOpenFailed = [this, &ui](const std::string& url, const std::string& reason) {
    Log("browser: " + reason);
    ui.showMessage("无法打开浏览器，请手动访问以下网址", url);
  };
  p.host.confirm = [&ui](const std::string& question, std::function<void()> yes) {
    // The back key again while its question is open closes it, as on a phone,
    // instead of stacking a second one.
    for (Node* page : ui.OpenPages(UI_PromptDialog::kName)) {
      auto* dialog = page->GetBehaviour<UI_PromptDialog>();
      if (dialog && !dialog->IsClosed() && dialog->text_prompt &&
          dialog->text_prompt->text == question) {
        dialog->OnCancel();
        return;
      }
    }
    ui.showMessage(question, 0, std::move(yes), nullptr, 0, true);
  };
  p.host.quit = [&p] { p.running = false; };
  p.host.playVideo = [&ui](std::function<void()> watched) {
    if (!InterludePage::Play(ui, std::move(watched))) std::cerr << "gomoku: no interlude page\n";
  };
  p.window.onBack = [] { CallAndroid::Call_AppQuit(); };
  p.window.onQuitRequested = [&p] { p.running = false; };

  ui.Start();
  if (ui.OpenPages(ui.firstPage).empty()) {
    *why = "the first page " + ui.firstPage + " could not be opened: " +
           (ui.lastTemplateProblem.empty()
                ? "its template UI/" + ui.firstPage + ".json is missing from " + p.data
                : ui.lastTemplateProblem);
    return false;
  }
  // The player reads a Chinese sentence that fits the dialog; the store's own
  // words are in the log (and on the terminal, above).
  // A journal that was not the store's own was moved aside with the progress
  // kept: the log says so, the player need not be asked to read it.
  switch (p.store->OpenOutcome()) {
    case KvStore::Outcome::kInMemory:
    case KvStore::Outcome::kReadOnly:
      ui.showMessage("您的设置和进度本次无法保存", "设置文件无法写入，详情已记入日志");
      break;
    case KvStore::Outcome::kMovedAside:
      ui.showMessage("之前的设置文件无法读取，已另存，进度从头开始",
                     "旧文件已改名留在原处，详情已记入日志");
      break;
    default: break;
  }
  p.store->SetWriteFailureHandler([this, &ui](const std::string& reason) {
    Log("store: " + reason);
    ui.showMessage("保存设置失败，刚才的更改可能不会保留",
                   "磁盘已满或文件无法写入，详情已记入日志");
  });
  if (!options_.page.empty() && !ui.GetUI(options_.page)) {
    std::cerr << "gomoku: no page " << options_.page
              << (ui.lastTemplateProblem.empty() ? "" : " (" + ui.lastTemplateProblem + ")")
              << "\n";
  }
  for (const std::string& path : options_.clicks) {
    // A path names a button on the page layer or the pop-up layer.
    auto* button = ui.node().FindAs<Button>(path);
    if (!button && ui.m_popCanvas) button = ui.m_popCanvas->FindAs<Button>(path);
    if (!button || !button->Click()) std::cerr << "gomoku: cannot press " << path << "\n";
  }
  if (!options_.moves.empty()) PlayMoves(options_.moves);
  p.last = p.window.Now();
  return true;
}

void GameApp::PlayMoves(const std::string& moves) {
  GamePage* page = parts_->ui->OpenPage<GamePage>(GamePage::kName);
  if (!page) {
    std::cerr << "gomoku: --moves needs an open board\n";
    return;
  }
  std::istringstream words(moves);
  std::string word;
  while (words >> word) {
    int x = -1, y = -1;
    char comma = 0;
    std::istringstream point(word);
    if (!(point >> x >> comma >> y) || comma != ',' || x < 0 || x > 14 || y < 0 || y > 14) {
      std::cerr << "gomoku: --moves takes points such as 7,7 separated by spaces, not " << word
                << "\n";
      return;
    }
    MatchSession& session = page->session();
    session.showChessOnBoard(x, y, false);
    if (session.m_nWillChessPt >= 0) session.sureChessInCallBack();
  }
}

void GameApp::Step(float dt) {
  Parts& p = *parts_;
  ++p.frame;
  const Vec2 pixels = p.window.WindowPixelSize();
  if (pixels.x != p.ui->services().screen.x || pixels.y != p.ui->services().screen.y)
    p.ui->SetScreenSize(pixels);
  p.system.Poll();
  p.delayHost.Frame(Clock::Real().Seconds());
  p.scene.Update(dt);
  if (options_.selfTestQuit) {
    if (p.frame == 10) PushKey(SDLK_ESCAPE);
    if (p.frame == 20) {
      if (UI_PromptDialog::Instance && UI_PromptDialog::Instance->btn_sure) {
        PushClick(p.window, *UI_PromptDialog::Instance->btn_sure);
      } else {
        std::cerr << "gomoku: the back key asked nothing\n";
        p.exitCode = 3;
        p.running = false;
      }
    }
    if (p.frame > 60) {
      std::cerr << "gomoku: the quit was not confirmed\n";
      p.exitCode = 3;
      p.running = false;
    }
  }
  if (options_.frames > 0 && p.frame >= options_.frames) p.running = false;
}

void GameApp::Frame() {
  Parts& p = *parts_;
  p.window.PumpEvents(p.scene);
  const double now = p.window.Now();
  // A picture's frames step by a fixed time, so the same run draws the same
  // picture (the pages' animations follow the frame time).
  const double dt = options_.screenshot.empty() ? std::min(now - p.last, 0.1) : kScreenshotStep;
  Step(static_cast<float>(dt));
  p.last = now;
  p.window.Draw(p.scene);
}

void GameApp::Present() { parts_->window.Present(); }

int GameApp::Run() {
  Parts& p = *parts_;
  if (!options_.screenshot.empty()) {
    // The time asked for, as frames at least as far apart as they step (so
    // the delayed calls, which run on the real clock, are due by the end),
    // then a fixed number of frames and the picture.
    const int waitFrames = static_cast<int>(options_.wait / kScreenshotStep);
    for (int i = 0; i < waitFrames && p.running; ++i) {
      const double due = p.window.Now() + kScreenshotStep;
      Frame();
      Present();
      while (p.window.Now() < due) SDL_Delay(1);
    }
    for (int i = 0; i < kScreenshotFrame && p.running; ++i) {
      Frame();
      if (i + 1 == kScreenshotFrame) {
        std::string why;
        if (!p.window.SaveScreenshot(options_.screenshot, &why)) {
          std::cerr << "gomoku: screenshot failed: " << why << "\n";
          p.exitCode = 1;
        }
      }
      Present();
    }
    return p.exitCode;
  }
  p.window.Run(
      p.scene, [this](double, float dt) { Step(dt); }, [&p] { return p.running; });
  return p.exitCode;
}

int RunGame(const GameOptions& options) {
  GameApp app(options);
  std::string why;
  if (!app.Start(&why)) {
    std::cerr << "gomoku: " << why << "\n";
    return 1;
  }
  return app.Run();
}

}  // namespace gomoku
