// The renderer: draws the scene's node tree with an SDL_Renderer, the design
// canvas scaled uniformly to fit the output and centred on it, the bars beside
// or above it in dark wood. Images, text and rounded fills are drawn at the
// output's own resolution, so they stay sharp at any window size and on HiDPI
// screens.
//
//   Renderer renderer(sdl_renderer, data_dir, font_file);
//   renderer.Draw(scene.Root(), scene.DesignSize());  // clears, then the tree
//   renderer.SavePng(path, &problem);                 // after Draw, before present
//   Vec2 p = renderer.WindowToCanvas(mouse_x, mouse_y, window);
//
// Every visible node is drawn in tree order, a parent before its children and
// children first to last:
//   image         stretched to the rect, or nine-sliced when `slice` is set (the
//                 inset in image pixels, one image pixel a layout unit), tinted
//                 by `color` and faded by the world alpha
//   fill          without an image: the rect in `color`, rounded by `radius`
//   Label         its text placed by align / valign, wrapped at the rect's width
//                 when `wrap`, with an outline behind it when outline.a > 0
//   Button        pressed: pressedImage (or the image darkened), 3 % smaller,
//                 caption included; disabled: disabledImage (or the image greyed)
//   InputField    the text, or the placeholder faded, left with a padding; the
//                 input method's composition underlined; a blinking caret
//   Slider        the track, then the fill over the value's part of the width
//   ScrollView    children clipped to its rect
// Nothing is drawn outside the canvas.
//
// Frame thread only. The renderer does not own the SDL_Renderer and must go
// before it (and before TTF_Quit).
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/text_cache.h"
#include "platform/texture_cache.h"

namespace gomoku {

// Where the design canvas lies on the output.
struct Letterbox {
  float scale = 1;     // output pixels per canvas unit
  float x = 0, y = 0;  // the canvas's top-left corner, in output pixels

  // The largest uniform scale at which design fits in output, centred.
  static Letterbox Fit(Vec2 output, Vec2 design);
  Vec2 ToCanvas(Vec2 pixel) const { return {(pixel.x - x) / scale, (pixel.y - y) / scale}; }
  Vec2 ToPixels(Vec2 canvas) const { return {x + canvas.x * scale, y + canvas.y * scale}; }
};

class Renderer {
 public:
  // data_dir holds art/<name>.png; font_file is the text's font (a CJK one).
  Renderer(SDL_Renderer* renderer, std::string data_dir, std::string font_file);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the whole output to the bar colour and draws the tree of root on a
  // canvas of design_size units. Does not present.
  void Draw(const Node& root, Vec2 design_size);

  // The canvas size the mappings below use: the last one drawn, or set here
  // before the first frame.
  void SetDesignSize(Vec2 design_size) { design_ = design_size; }
  // The canvas's place on the renderer's output as it is now.
  Letterbox Layout() const;
  // A point in the window's coordinates (SDL's mouse and window units, which
  // on HiDPI screens are not output pixels) as canvas units, and back.
  Vec2 WindowToCanvas(float window_x, float window_y, SDL_Window* window) const;
  Rect CanvasToWindow(Rect canvas, SDL_Window* window) const;

  // Writes the frame drawn so far as a PNG file. False, with problem set,
  // when reading the pixels or writing the file failed.
  bool SavePng(const std::string& path, std::string* problem);

  TextCache& texts() { return texts_; }
  TextureCache& images() { return images_; }

 private:
  struct Frame;
  void DrawNode(const Node& node, const Frame& parent);
  void DrawLook(const Node& node, const SDL_Rect& px, float unit, float alpha);
  void DrawImage(const TextureCache::Image& image, int slice, const SDL_Rect& px, float unit,
                 SDL_Color mod);
  void NineSlice(SDL_Texture* texture, int tw, int th, int inset, const SDL_Rect& px, int corner);
  void FillRect(const SDL_Rect& px, float radius_px, SDL_Color color);
  void DrawText(const TextCache::Text& text, int x, int y, float alpha);
  void DrawLabel(const Label& label, const SDL_Rect& px, float unit, float alpha);
  void DrawInput(const InputField& field, const SDL_Rect& px, float unit, float alpha);
  void DrawSlider(const Slider& slider, const SDL_Rect& px, float unit, float alpha);
  SDL_Rect ToPixels(const Rect& canvas) const;
  // Narrows the clip to px; false (nothing pushed) when nothing is left.
  bool PushClip(const SDL_Rect& px);
  void PopClip();
  bool InClip(const SDL_Rect& px) const;

  SDL_Renderer* renderer_;
  TextureCache images_;
  TextCache texts_;
  // White rounded-corner pieces by radius in quarter pixels, nine-sliced.
  std::map<int, SDL_Texture*> rounded_;
  Vec2 design_{750, 1334};
  Letterbox box_;
  std::vector<SDL_Rect> clips_;
};

}  // namespace gomoku
