#include "apps/gomoku/game_app.h"

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "bridges/call_android.h"
#include "bridges/desktop_host.h"
#include "match/game_data.h"
#include "persistence/game_save.h"
#include "persistence/player_prefs.h"
#include "platform/app_settings.h"
#include "platform/clock.h"
#include "platform/game_window.h"
#include "platform/kv_store.h"
#include "platform/scene.h"
#include "platform/sdl_audio.h"
#include "platform/system_services.h"
#include "platform/text_cache.h"
#include "platform/ui_template.h"
#include "shell/audio_manager.h"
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

bool HasTemplates(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "UI" / "HomePage.json", ec);
}

// Presses a button with the mouse, through SDL's event queue, as a player would.
void PushClick(GameWindow& window, const Node& button) {
  const Rect where = window.renderer().CanvasToWindow(button.WorldRect(), window.window());
  const int x = static_cast<int>(where.x + where.w / 2), y = static_cast<int>(where.y + where.h / 2);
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
  for (const fs::path& candidate :
       {dir / "data", dir / ".." / "data", dir / ".." / ".." / "data", dir / ".." / "share" / "gomoku"}) {
    if (HasTemplates(candidate)) return fs::weakly_canonical(candidate, ec).string();
  }
  return {};
}

int RunGame(const GameOptions& options) {
  // 1. Data, settings, the store.
  const std::string data = FindDataDir(options);
  if (data.empty()) {
    std::cerr << "gomoku: the game's data (page templates, art, sound) was not found next to the "
                 "program or under its install prefix; give it with --data DIR\n";
    return 1;
  }
  std::vector<std::string> problems;
  const AppSettings settings = AppSettings::Load(options.settings, &problems);
  for (const std::string& p : problems) std::cerr << "gomoku: " << p << "\n";

  std::shared_ptr<KvStore> store = KvStore::Open(options.prefs);
  const std::string store_problem = store->LastProblem();
  if (!store_problem.empty()) std::cerr << "gomoku: " << store_problem << "\n";
  PlayerPrefs::Use(store);
  GameSave& save = GameSave::Instance();
  save.SetAILevelSource([] { return GameData::Instance().m_nAILevel; });

  // 2. The window and the sound.
  GameWindow window;
  std::string why;
  GameWindow::Options wo;
  wo.title = "五子棋 Gomoku";
  wo.width = options.width;
  wo.height = options.height;
  wo.offscreen = options.offscreen;
  wo.data_dir = data;
  wo.font_file = FindCjkFont();
  if (wo.font_file.empty()) std::cerr << "gomoku: no Chinese font found; texts will not show\n";
  if (!window.Open(wo, &why)) {
    std::cerr << "gomoku: the window could not be opened: " << why << "\n";
    return 1;
  }
  // Offscreen runs (tests, screenshots) stay silent.
  std::string audio_why;
  std::unique_ptr<AudioOutput> audio_out = options.offscreen
                                               ? std::make_unique<SilentAudio>()
                                               : SdlAudio::Open(data, &audio_why);
  if (!options.offscreen && audio_out->IsSilent())
    std::cerr << "gomoku: no sound: " << audio_why << "\n";

  // 3. The scene and what the pages reach.
  const Clock& clock = Clock::Real();
  UseForDelayTime delay_host(clock.Seconds());
  TimingTools timing(clock);
  TemplateLibrary templates(data);
  DesktopSystem system;
  DesktopHost host;
  CallAndroid bridge(host, save);
  AudioManager audio(*audio_out, save);
  Scene scene({UIManager::kCanvasWidth, UIManager::kCanvasHeight});

  ShellServices services;
  services.save = &save;
  services.clock = &clock;
  services.templates = &templates;
  services.system = &system;
  services.timing = &timing;
  services.settings = settings;
  services.screen = window.WindowPixelSize();
  services.rankName = [](int score) { return GameData::netLevelName[GameData::NetRankIndex(score)]; };
  services.startLocalTwoPlayers = [] {
    GameData& game = GameData::Instance();
    game.nGameMode = kModeTwoPlayers;
    game.m_nGameState = game.m_nLastState = kStatePlayingTwo;
    UIManager::Instance()->GetUI("GamePage");
  };
  services.startOnlineMatch = [] {
    GameData& game = GameData::Instance();
    game.nGameMode = kModeOnlineRandom;
    game.m_nGameState = game.m_nLastState = kStatePlayingOnline;
    UIManager::Instance()->GetUI("GamePage");
  };

  RegisterShellPages();
  UIManager& ui = UIManager::Create(scene.Root(), services);
  scene.onButtonSound = [&audio](int sound) { audio.playSound(sound); };

  bool running = true;
  int exit_code = 0;
  host.moreGamesUrl = settings.moreGamesUrl;
  host.openUrl = [&system](const std::string& url) { system.OpenUrl(url); };
  host.confirm = [&ui](const std::string& question, std::function<void()> yes) {
    ui.showMessage(question, 0, std::move(yes), nullptr, 0, true);
  };
  host.quit = [&running] { running = false; };
  window.onBack = [] { CallAndroid::Call_AppQuit(); };
  window.onQuitRequested = [&running] { running = false; };

  ui.Start();
  if (!store_problem.empty() && store->IsInMemory()) {
    ui.showMessage("您的设置和进度本次无法保存", store_problem);
  }
  store->SetWriteFailureHandler([&ui](const std::string& reason) {
    ui.showMessage("保存设置失败，刚才的更改可能不会保留", reason);
  });
  if (!options.page.empty() && !ui.GetUI(options.page)) {
    std::cerr << "gomoku: no page " << options.page
              << (ui.lastTemplateProblem.empty() ? "" : " (" + ui.lastTemplateProblem + ")") << "\n";
  }
  for (const std::string& path : options.clicks) {
    auto* button = ui.node().FindAs<Button>(path);
    if (!button || !button->Click()) std::cerr << "gomoku: cannot press " << path << "\n";
  }

  // 4. The frame loop.
  int frame = 0;
  double last = window.Now();
  auto step = [&](double now, float dt) {
    ++frame;
    const Vec2 pixels = window.WindowPixelSize();
    if (pixels.x != ui.services().screen.x || pixels.y != ui.services().screen.y)
      ui.SetScreenSize(pixels);
    delay_host.Frame(clock.Seconds());
    scene.Update(dt);
    (void)now;
    if (options.selfTestQuit) {
      if (frame == 10) PushKey(SDLK_ESCAPE);
      if (frame == 20) {
        if (UI_PromptDialog::Instance && UI_PromptDialog::Instance->btn_sure) {
          PushClick(window, *UI_PromptDialog::Instance->btn_sure);
        } else {
          std::cerr << "gomoku: the back key asked nothing\n";
          exit_code = 3;
          running = false;
        }
      }
      if (frame > 60) {
        std::cerr << "gomoku: the quit was not confirmed\n";
        exit_code = 3;
        running = false;
      }
    }
    if (options.frames > 0 && frame >= options.frames) running = false;
  };

  if (!options.screenshot.empty()) {
    // A fixed number of frames, then the picture: no pacing needed.
    for (int i = 0; i < kScreenshotFrame && running; ++i) {
      window.PumpEvents(scene);
      const double now = window.Now();
      step(now, static_cast<float>(now - last));
      last = now;
      window.Draw(scene);
      if (i + 1 == kScreenshotFrame) {
        std::string shot_why;
        if (!window.SaveScreenshot(options.screenshot, &shot_why)) {
          std::cerr << "gomoku: screenshot failed: " << shot_why << "\n";
          exit_code = 1;
        }
      }
      window.Present();
    }
  } else {
    window.Run(scene, step, [&running] { return running; });
  }
  PlayerPrefs::Save();
  return exit_code;
}

}  // namespace gomoku
