/*
 * Brings up SDL, its font and image libraries, a window and a renderer, then carries input to a
 * Scene and frames to the screen. Open acquires these one after another and records each success
 * in a flag or pointer; Close releases whatever is recorded, and so serves both a failed Open and
 * the destructor. Run repeats PumpEvents, the frame callback, Draw and Present, sleeping when
 * vsync has not already paced the frame. Pointer positions pass through ToCanvas on their way in,
 * while the scene's text-input requests come back through the callback that Attach installs.
 */
#include "platform/game_window.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace gomoku {

namespace {

constexpr float kWheelNotch = 60;  // canvas units
constexpr double kFrameSeconds = 1.0 / 60;
// Caps the step handed to the frame callback: after a stall of 2 s the scene advances by 0.1 s,
// not by 2 s.
constexpr double kMaxFrameStep = 0.1;
// A frame shorter than this did not wait for vsync (a hidden window, a driver
// that ignores it): it is paced by the clock instead.
constexpr double kVsyncWaitedAtLeast = 0.002;

void SetProblem(std::string* problem, std::string text) {
  if (problem) *problem = std::move(text);
}

// SDL's drivers that show nothing: it falls back to them when no display opens.
bool ShowsNothing(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

template <typename F>
void Call(const F& callback) {
  if (auto copy = callback) copy();  // the callback may replace itself
}

}  // namespace

GameWindow::~GameWindow() { Close(); }

bool GameWindow::DisplayAvailable(std::string* why) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
#if defined(__linux__) && !defined(__ANDROID__)
  // A driver named explicitly in SDL_VIDEODRIVER skips this check, since it may need neither
  // variable; the outcome is then judged by the driver SDL really starts.
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  if ((!driver || !*driver) && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    SetProblem(why, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    return false;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SetProblem(why, std::string("no video: ") + SDL_GetError());
    return false;
  }
  // A DISPLAY that names no display leaves SDL on a driver that shows nothing.
  const char* current = SDL_GetCurrentVideoDriver();
  const bool shows = !ShowsNothing(current);
  if (!shows) {
    const char* display = SDL_getenv("DISPLAY");
    SetProblem(why, std::string("no display opened") +
                        (display && *display ? std::string(" at DISPLAY=") + display : "") +
                        ": SDL fell back to its \"" + current + "\" driver, which shows nothing");
  }
  // Balances the SDL_InitSubSystem above, so the probe leaves video as it found it. It comes after
  // the message is built, because current belongs to the video driver.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return shows;
}

// The tighter of the two ratios sets the scale, and 1.0 in the list keeps a large screen from
// enlarging the window. For 540 x 960 on a usable 1366 x 768, the room is 1350 x 704, the ratios
// are 2.5 and 0.733, and the result is 396 x 704.
Vec2 GameWindow::FitSize(Vec2 preferred, Vec2 usable) {
  // What the usable area leaves for the window's inside, past its title bar
  // and frame.
  const float room_w = usable.x - kFrameMargin, room_h = usable.y - kTitleMargin;
  const float shrink = std::min({1.0f, room_w / preferred.x, room_h / preferred.y});
  // The floor wins even when the room is tiny or negative, so the result can be larger than the
  // usable area: 540 x 960 never goes below 180 x 320.
  const float s = std::max(shrink, kSmallestWindow / preferred.y);
  return {std::round(preferred.x * s), std::round(preferred.y * s)};
}

bool GameWindow::Open(const Options& options, std::string* problem) {
  if (IsOpen()) {
    SetProblem(problem, "the window is open already");
    return false;
  }
  // The caller's message, with SDL's error text in it, is complete before Close runs, so the
  // cleanup calls cannot change the error that is reported.
  auto fail = [&](std::string why) {
    SetProblem(problem, std::move(why));
    Close();
    return false;
  };
  if (options.offscreen) {
    // SDL picks its driver during SDL_InitSubSystem, so the hint has to be set before it. Override
    // priority makes it win over an SDL_VIDEODRIVER in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // The software renderer draws into the window's surface; SDL would
    // otherwise back that surface with an OpenGL texture it does not need.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    offscreen_hint_ = true;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("cannot start SDL video: ") + SDL_GetError());
  sdl_started_ = true;
  if (!options.offscreen && ShowsNothing(SDL_GetCurrentVideoDriver()))
    return fail(std::string("no display opened: SDL fell back to its \"") +
                SDL_GetCurrentVideoDriver() + "\" driver, which shows nothing");
  if (TTF_Init() != 0) return fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  ttf_started_ = true;
  // IMG_Init returns the set of formats that are ready, not an error code, hence the test of the
  // PNG bit.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    return fail(std::string("cannot start SDL_image for PNG: ") + IMG_GetError());
  img_started_ = true;

  int width = options.width, height = options.height;
  // One missing dimension discards the other as well: 800 x 0 opens at the fitted preferred size,
  // not 800 wide.
  if (width <= 0 || height <= 0) {
    // The page's shape at its preferred size, smaller where the screen's
    // usable area (without panels and docks) is smaller.
    Vec2 size = kPreferredSize;
    SDL_Rect usable{};
    if (!options.offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0)
      size = FitSize(kPreferredSize, {static_cast<float>(usable.w), static_cast<float>(usable.h)});
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, width), std::max(1, height),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return fail(std::string("cannot open the window: ") + SDL_GetError());
  if (!options.offscreen)
    sdl_renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Reached both offscreen, where no accelerated renderer was tried, and when creating the
  // accelerated one failed.
  if (!sdl_renderer_) sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl_renderer_) return fail(std::string("cannot make a renderer: ") + SDL_GetError());
  SDL_RendererInfo info{};
  // Asks the renderer that was really made: the software one is created without vsync, and Run
  // must then pace frames by itself.
  vsync_ = SDL_GetRendererInfo(sdl_renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

  renderer_ = std::make_unique<Renderer>(sdl_renderer_, options.data_dir, options.font_file);
  // Desktop SDL starts with text input on; it stays off until a field is focused.
  SDL_StopTextInput();
  clock_base_ = SDL_GetPerformanceCounter();
  return true;
}

// Releases in the reverse order of Open, with renderer_ going before the SDL_Renderer it was built
// on. Pointers and flags are cleared on the way, so a second call releases nothing twice, and a
// later Open starts afresh.
void GameWindow::Close() {
  attached_ = nullptr;
  renderer_.reset();
  if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
  sdl_renderer_ = nullptr;
  if (window_) {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
  }
  window_ = nullptr;
  if (img_started_) IMG_Quit();
  if (ttf_started_) TTF_Quit();
  if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // Without the reset, a window opened later in this process would also land on the offscreen
  // driver.
  if (offscreen_hint_) {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }
  img_started_ = ttf_started_ = sdl_started_ = offscreen_hint_ = false;
  finger_down_ = false;
}

Vec2 GameWindow::ToCanvas(float window_x, float window_y) const {
  return renderer_->WindowToCanvas(window_x, window_y, window_);
}

// PumpEvents calls this every frame; the early return means the callback is installed only when
// the scene changes or after a Close has cleared attached_.
void GameWindow::Attach(Scene& scene) {
  if (attached_ == &scene) return;
  attached_ = &scene;
  scene.onTextInputWanted = [this](bool on, Rect where) {
    // The scene keeps this callback after Close, so a late request must find the null window and
    // do nothing.
    if (!window_) return;
    if (!on) {
      SDL_StopTextInput();
      return;
    }
    // The input method places its candidate list beside this rectangle.
    const Rect w = renderer_->CanvasToWindow(where, window_);
    SDL_Rect rect{static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y)),
                  static_cast<int>(std::lround(w.w)), static_cast<int>(std::lround(w.h))};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
  };
}

void GameWindow::PumpEvents(Scene& scene) {
  if (!IsOpen()) return;
  Attach(scene);
  // Set before any event is converted: Draw also passes the design size, but the first pump runs
  // before the first draw.
  renderer_->SetDesignSize(scene.DesignSize());
  bool quit = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      // Mouse events SDL makes from touches are skipped: the fingers are used.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          scene.PointerDown(ToCanvas(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          scene.PointerUp(ToCanvas(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        // Movement without the left button held is dropped, so the scene sees drags but no
        // hovering.
        if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
          scene.PointerMove(ToCanvas(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Only the first finger down is a touch; others are ignored until it lifts.
        if (e.type == SDL_FINGERDOWN && !finger_down_) {
          finger_down_ = true;
          finger_ = e.tfinger.fingerId;
        } else if (!finger_down_ || e.tfinger.fingerId != finger_ || e.type == SDL_FINGERDOWN) {
          break;
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // Finger positions come as fractions of the window, 0 to 1, so they are scaled first: 0.5
        // across a window 540 wide is 270.
        const Vec2 p = ToCanvas(e.tfinger.x * w, e.tfinger.y * h);
        if (e.type == SDL_FINGERDOWN) {
          scene.PointerDown(p);
        } else if (e.type == SDL_FINGERMOTION) {
          scene.PointerMove(p);
        } else {
          // A second finger still on the glass stays ignored after this; only a new SDL_FINGERDOWN
          // can become the touch.
          finger_down_ = false;
          scene.PointerUp(p);
        }
        break;
      }
      case SDL_MOUSEWHEEL: {
#if SDL_VERSION_ATLEAST(2, 26, 0)
        const int x = e.wheel.mouseX, y = e.wheel.mouseY;
#else
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
#endif
        // preciseY keeps fractions of a notch, so a touchpad's 0.5 scrolls by -30 and a full notch
        // by -60. A flipped wheel reports the opposite sign, which is undone first.
        float notches = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        // Turning the wheel away from the user goes back towards the start.
        scene.Wheel(ToCanvas(static_cast<float>(x), static_cast<float>(y)), -notches * kWheelNotch);
        break;
      }
      case SDL_TEXTINPUT: scene.TextInput(e.text.text); break;
      case SDL_TEXTEDITING: scene.TextEditing(e.edit.text); break;
      case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
          // Backspace follows key repeat, so holding it goes on deleting; Enter and Escape act
          // once per press.
          case SDLK_BACKSPACE: scene.Backspace(); break;
          case SDLK_RETURN:
          case SDLK_KP_ENTER:
            if (!e.key.repeat) scene.Enter();
            break;
          case SDLK_ESCAPE:
          case SDLK_AC_BACK:
            if (!e.key.repeat) Call(onBack);
            break;
          default: break;
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
        break;
      case SDL_QUIT: quit = true; break;
      default: break;
    }
  }
  // Closing the last window also brings SDL_QUIT: one request for both.
  if (quit) Call(onQuitRequested);
}

void GameWindow::Draw(const Scene& scene) {
  if (renderer_) renderer_->Draw(scene.Root(), scene.DesignSize());
}

void GameWindow::Present() {
  if (sdl_renderer_) SDL_RenderPresent(sdl_renderer_);
}

bool GameWindow::SaveScreenshot(const std::string& path, std::string* problem) {
  if (!renderer_) {
    SetProblem(problem, "no window is open");
    return false;
  }
  return renderer_->SavePng(path, problem);
}

// Gives 0 x 0 while no window is open.
Vec2 GameWindow::WindowPixelSize() const {
  int w = 0, h = 0;
  if (sdl_renderer_) SDL_GetRendererOutputSize(sdl_renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// The whole counter ticks are subtracted before the conversion to double, which keeps precision on
// a large counter. Each successful Open starts the count again from 0.
double GameWindow::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - clock_base_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// keep_going is asked once per frame, before the events, so a quit request that arrives in
// PumpEvents still lets that frame be updated and shown. An empty keep_going leaves only IsOpen()
// to end the loop.
void GameWindow::Run(Scene& scene, std::function<void(double now, float dt)> on_frame,
                     std::function<bool()> keep_going) {
  double last = Now();
  while (IsOpen() && (!keep_going || keep_going())) {
    const double start = Now();
    const auto dt = static_cast<float>(std::clamp(start - last, 0.0, kMaxFrameStep));
    last = start;
    PumpEvents(scene);
    if (on_frame) on_frame(start, dt);
    Draw(scene);
    Present();
    const double now = Now();
    if (vsync_ && now - start >= kVsyncWaitedAtLeast) continue;
    const double wait = start + kFrameSeconds - now;
    // Sleeps for what is left of the frame, cut to whole milliseconds: after 5 ms of work 11.67 ms
    // remain and the delay is 11. A frame that has overrun 1/60 s goes straight on to the next.
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
}

}  // namespace gomoku
