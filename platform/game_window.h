// The game's window: SDL video, its renderer and the frame loop. It turns SDL's
// events into the scene's touches and keys, draws the scene through the
// Renderer and paces frames at 60 a second.
//
//   GameWindow window;
//   if (!window.Open({.title = "Gomoku", .data_dir = dir, .font_file = font}, &why)) ...;
//   window.onQuitRequested = [&] { running = false; };
//   window.Run(scene, [&](double now, float dt) { scene.Update(dt); },
//              [&] { return running; });
//
// Input, in canvas units: the left mouse button and the first finger are
// touches; a wheel notch scrolls 60 units; text input and the input method's
// composition go to the focused field, which turns the system's text input on
// and off; Backspace and Enter edit it; Escape and the Android back key call
// onBack; closing the window calls onQuitRequested.
//
// Offscreen (Options::offscreen) uses SDL's offscreen video driver and a
// software renderer: no display needed, for tests and screenshots. Otherwise
// only a real display counts (DisplayAvailable), and a window opened without
// a size fits the screen's usable area (FitSize).
// Frame thread only (the thread that opened the window).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/renderer.h"
#include "platform/scene.h"

namespace gomoku {

class GameWindow {
 public:
  struct Options {
    std::string title;
    // Window units; 0: kPreferredSize, made smaller to fit the display.
    int width = 0, height = 0;
    bool offscreen = false;
    std::string data_dir;   // holds art/<name>.png
    std::string font_file;  // the text's font
  };

  GameWindow() = default;
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // The window's size when none is given: the page's shape, 540 x 960.
  static constexpr Vec2 kPreferredSize{540, 960};
  // Room the usable area keeps for the window's title bar, and for its frame.
  static constexpr float kTitleMargin = 64, kFrameMargin = 16;
  // The least height the window is made, however small the screen.
  static constexpr float kSmallestWindow = 320;

  // Whether a window can be opened here at all: a display opened, not one
  // of SDL's drivers that show nothing. When not, why says so in a line.
  static bool DisplayAvailable(std::string* why);
  // preferred shrunk, keeping its shape, until it fits usable (a screen's
  // area without panels, in window units) with its title bar and frame.
  static Vec2 FitSize(Vec2 preferred, Vec2 usable);

  // Starts SDL video, SDL_ttf and SDL_image and opens the window (resizable,
  // HiDPI). False, with problem set and nothing left open, when it cannot.
  bool Open(const Options& options, std::string* problem);
  bool IsOpen() const { return window_ != nullptr; }

  // Hands the events that came since the last call to scene (and to the
  // callbacks below); makes scene's text-input requests reach SDL from now on,
  // so the scene must not be used after the window is gone.
  void PumpEvents(Scene& scene);
  // Clears and draws the scene; shown by Present().
  void Draw(const Scene& scene);
  void Present();
  bool SaveScreenshot(const std::string& path, std::string* problem);

  // The output's size in pixels (more than the window's size on HiDPI).
  Vec2 WindowPixelSize() const;
  // Seconds on a steady clock.
  double Now() const;

  // Frames until keep_going says no: events, on_frame(now, dt) (dt the time
  // since the last frame, at most 0.1 s), draw, present, wait for the next
  // 1/60 s (vsync when the renderer has it).
  void Run(Scene& scene, std::function<void(double now, float dt)> on_frame,
           std::function<bool()> keep_going);

  Renderer& renderer() { return *renderer_; }
  SDL_Window* window() { return window_; }

  std::function<void()> onBack;
  std::function<void()> onQuitRequested;

 private:
  void Close();
  void Attach(Scene& scene);
  Vec2 ToCanvas(float window_x, float window_y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_renderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool sdl_started_ = false, ttf_started_ = false, img_started_ = false;
  bool offscreen_hint_ = false;
  bool vsync_ = false;
  Uint64 clock_base_ = 0;
  Scene* attached_ = nullptr;
  // The finger that acts as the touch, while one is down.
  bool finger_down_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace gomoku
