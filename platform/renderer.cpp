/*
 * Paints a node tree through SDL, once per call of Draw. Draw fixes the letterbox and the bottom
 * of the clip stack, then DrawNode goes down the tree, painting a node before its children and
 * later siblings over earlier ones. Position, scale and alpha travel down in a Frame; rectangles
 * stay in canvas units until ToPixels turns them into output pixels. The conversions between
 * window and canvas use the design size that Draw stores, so they match the frame drawn last.
 * Textures are shared between nodes, so tint and alpha are set again before each use.
 */
#include "platform/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gomoku {

namespace {

constexpr SDL_Color kBarColor{0x2E, 0x21, 0x18, 255};
// A pressed button: its look darkened (without a pressed image) and shrunk.
constexpr float kPressedShade = 0.78f;
constexpr float kPressedScale = 0.97f;
// A disabled button without a disabled image: greyed and faded.
constexpr float kDisabledTint[3] = {170 / 255.0f, 165 / 255.0f, 160 / 255.0f};
constexpr float kDisabledAlpha = 0.8f;
// Input fields, in layout units.
constexpr float kInputPadding = 16;
constexpr float kCaretWidth = 2;
constexpr float kUnderline = 2;
constexpr float kPlaceholderAlpha = 0.55f;
constexpr Uint64 kCaretBlinkMs = 500;
// A label's outline, in layout units.
constexpr float kOutlineWidth = 2;

int Round(float v) { return static_cast<int>(std::lround(v)); }

// Clamping keeps an out-of-range value from wrapping round: 1.2 * 255 = 306 becomes 255, not 50.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(Round(v), 0, 255)); }

// A node's rectangle in root units, placed in its parent's frame: as
// Node::WorldRect computes it, carried down the tree instead of up.
Rect WorldRectIn(const Node& node, float px, float py, float ps) {
  // The node scales about its own centre, so the centre is placed with the parent's scale only and
  // the size with both. In an unscaled parent at the origin, a rect {100, 0, 200, 50} with scale
  // 0.5 keeps its centre (200, 25) and becomes {150, 12.5, 100, 25}.
  const float s = ps * node.scale;
  const float cx = px + ps * (node.rect.x + node.rect.w * 0.5f);
  const float cy = py + ps * (node.rect.y + node.rect.h * 0.5f);
  return {cx - s * node.rect.w * 0.5f, cy - s * node.rect.h * 0.5f, s * node.rect.w,
          s * node.rect.h};
}

// Makes a white square of side 2 * r_ceil + 1 whose corners are quarter
// circles of radius r (anti-aliased), to be nine-sliced at r_ceil.
SDL_Texture* MakeRoundedPiece(SDL_Renderer* renderer, float r, int r_ceil) {
  // The odd side leaves one middle row and column, at index r_ceil, which the nine-slice stretches
  // between the corners.
  const int n = 2 * r_ceil + 1;
  std::vector<Uint32> pixels(static_cast<size_t>(n) * n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Mirrored into the top-left corner, the arc's centre at (r, r) from it.
      const float fx = static_cast<float>(x <= r_ceil ? x : 2 * r_ceil - x) + 0.5f;
      const float fy = static_cast<float>(y <= r_ceil ? y : 2 * r_ceil - y) + 0.5f;
      const float dx = std::max(0.0f, r - fx), dy = std::max(0.0f, r - fy);
      // Coverage falls from 1 to 0 across one pixel around the arc. With r = 4, pixel (0, 0) lies
      // 4.95 from the arc's centre and gets 0, pixel (1, 1) lies 3.54 away and gets about 0.96,
      // and the middle of an edge gets 1.
      const float coverage = std::clamp(r - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
      // Only alpha varies; the colour stays white so that a colour mod can give the piece any
      // tint.
      pixels[static_cast<size_t>(y) * n + x] =
          static_cast<Uint32>(ToByte(coverage * 255)) << 24 | 0x00FFFFFFu;
    }
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels.data(), n * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Nearest sampling keeps the stretched middle from blending with the soft pixels of the corners.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

void SetProblem(std::string* problem, std::string text) {
  if (problem) *problem = std::move(text);
}

}  // namespace

// Where a node's children go: the top-left of the node's world rectangle (less
// a scroll view's offset), the scale and the alpha they inherit.
struct Renderer::Frame {
  float x = 0, y = 0, s = 1, alpha = 1;
};

Letterbox Letterbox::Fit(Vec2 output, Vec2 design) {
  Letterbox box;
  // A minimised window or an unset design size gives the default box instead of a division by
  // zero.
  if (design.x <= 0 || design.y <= 0 || output.x <= 0 || output.y <= 0) return box;
  // The smaller ratio makes the whole design fit; the other axis gets equal bars. Output 1920x1080
  // with design 720x1280 gives scale 0.84375, x = 656.25 and y = 0.
  box.scale = std::min(output.x / design.x, output.y / design.y);
  box.x = (output.x - design.x * box.scale) * 0.5f;
  box.y = (output.y - design.y * box.scale) * 0.5f;
  return box;
}

Renderer::Renderer(SDL_Renderer* renderer, std::string data_dir, std::string font_file)
    : renderer_(renderer),
      images_(renderer, std::move(data_dir)),
      texts_(renderer, std::move(font_file)) {}

// Has to run while the SDL renderer still exists, because SDL_DestroyRenderer frees the textures
// made with it. A null entry records a piece that could not be made.
Renderer::~Renderer() {
  for (auto& [radius, texture] : rounded_)
    if (texture) SDL_DestroyTexture(texture);
}

Letterbox Renderer::Layout() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Letterbox::Fit({static_cast<float>(w), static_cast<float>(h)}, design_);
}

// Window coordinates and output pixels differ on high-density displays: with a window 800 wide and
// an output of 1600, a touch at x = 100 is pixel 200. Only then can the letterbox be undone. A
// window without size uses a factor of 1.
Vec2 Renderer::WindowToCanvas(float window_x, float window_y, SDL_Window* window) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const float sx = ww > 0 ? static_cast<float>(ow) / ww : 1;
  const float sy = wh > 0 ? static_cast<float>(oh) / wh : 1;
  return Layout().ToCanvas({window_x * sx, window_y * sy});
}

// The reverse route of WindowToCanvas. The bars' offset belongs to the position only, so the size
// is just multiplied by the scales.
Rect Renderer::CanvasToWindow(Rect canvas, SDL_Window* window) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const float sx = ow > 0 ? static_cast<float>(ww) / ow : 1;
  const float sy = oh > 0 ? static_cast<float>(wh) / oh : 1;
  const Letterbox box = Layout();
  const Vec2 p = box.ToPixels({canvas.x, canvas.y});
  return {p.x * sx, p.y * sy, canvas.w * box.scale * sx, canvas.h * box.scale * sy};
}

SDL_Rect Renderer::ToPixels(const Rect& r) const {
  // Edges are rounded, not sizes, so neighbouring rectangles meet exactly.
  const int x0 = Round(box_.x + r.x * box_.scale), y0 = Round(box_.y + r.y * box_.scale);
  // At scale 1, two rectangles 10.4 wide placed side by side cover pixels 0 to 10 and 10 to 21.
  // Rounding the widths instead would give 10 and 10 and could leave gaps or overlaps.
  const int x1 = Round(box_.x + (r.x + r.w) * box_.scale);
  const int y1 = Round(box_.y + (r.y + r.h) * box_.scale);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Clips nest: the new one is cut by the current top. On false nothing was pushed, so the caller
// must not call PopClip.
bool Renderer::PushClip(const SDL_Rect& px) {
  SDL_Rect clip;
  if (!SDL_IntersectRect(&clips_.back(), &px, &clip)) return false;
  clips_.push_back(clip);
  SDL_RenderSetClipRect(renderer_, &clip);
  return true;
}

// The canvas clip that Draw puts at the bottom must stay, since back() needs an entry; calls
// therefore pair strictly with successful pushes.
void Renderer::PopClip() {
  clips_.pop_back();
  SDL_RenderSetClipRect(renderer_, &clips_.back());
}

bool Renderer::InClip(const SDL_Rect& px) const {
  // A rectangle of no size still places text (a label may overflow its rect).
  const SDL_Rect& c = clips_.back();
  return px.x < c.x + c.w && px.x + std::max(px.w, 1) > c.x && px.y < c.y + c.h &&
         px.y + std::max(px.h, 1) > c.y;
}

void Renderer::Draw(const Node& root, Vec2 design_size) {
  design_ = design_size;
  // Computed once per frame and before the first ToPixels, which reads it.
  box_ = Layout();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, kBarColor.r, kBarColor.g, kBarColor.b, kBarColor.a);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  // The canvas itself is the bottom clip, so nodes reaching past the design area do not paint over
  // the bars.
  clips_.assign(1, ToPixels({0, 0, design_.x, design_.y}));
  // DrawNode looks at a node's own flags only, so hidden ancestors of the root are checked here.
  if (clips_[0].w > 0 && clips_[0].h > 0 && root.ActiveInHierarchy()) {
    SDL_RenderSetClipRect(renderer_, &clips_[0]);
    DrawNode(root, Frame{});
  }
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  texts_.EndFrame();
}

void Renderer::DrawNode(const Node& node, const Frame& parent) {
  if (!node.visible || node.IsDestroyed()) return;
  Frame frame;
  frame.alpha = parent.alpha * (node.color.a / 255.0f);
  // Alpha only multiplies on the way down, so no descendant could become visible again.
  if (frame.alpha <= 0) return;  // the whole subtree is transparent
  frame.s = parent.s * node.scale;
  Rect r = WorldRectIn(node, parent.x, parent.y, parent.s);

  if (node.kind() == NodeKind::kButton) {
    const auto& button = static_cast<const Button&>(node);
    if (button.pressed && button.enabled) {
      // About the centre, the caption with it.
      const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
      // A button of 200x100 becomes 194x97 around the same centre. The scale passed on shrinks as
      // well, and the children start from the new corner, so they move with it.
      r = {cx - r.w * kPressedScale * 0.5f, cy - r.h * kPressedScale * 0.5f, r.w * kPressedScale,
           r.h * kPressedScale};
      frame.s *= kPressedScale;
    }
  }

  const SDL_Rect px = ToPixels(r);
  const float unit = frame.s * box_.scale;  // output pixels per layout unit of the node
  // Only the node's own look is skipped when it lies outside the clip. Its children are still
  // visited, because they may extend beyond their parent's rectangle.
  if (InClip(px)) {
    DrawLook(node, px, unit, frame.alpha);
    switch (node.kind()) {
      case NodeKind::kLabel:
        DrawLabel(static_cast<const Label&>(node), px, unit, frame.alpha);
        break;
      case NodeKind::kInput:
        DrawInput(static_cast<const InputField&>(node), px, unit, frame.alpha);
        break;
      case NodeKind::kSlider:
        DrawSlider(static_cast<const Slider&>(node), px, unit, frame.alpha);
        break;
      default: break;
    }
  }

  if (node.children().empty()) return;
  frame.x = r.x;
  frame.y = r.y;
  const bool scroll = node.kind() == NodeKind::kScroll;
  if (scroll) {
    // The offset is in the view's own units, so it is scaled first: an offset of 100 at scale 0.5
    // lifts the children by 50.
    frame.y -= frame.s * static_cast<const ScrollView&>(node).offset;
    // Nothing of the view is on show, so no child can be either; returning here also skips the
    // PopClip that would have no matching push.
    if (!PushClip(px)) return;
  }
  for (const auto& child : node.children()) DrawNode(*child, frame);
  if (scroll) PopClip();
}

void Renderer::DrawLook(const Node& node, const SDL_Rect& px, float unit, float alpha) {
  if (node.image.empty() && !node.fill) return;
  const std::string* image = &node.image;
  float tint[3] = {node.color.r / 255.0f, node.color.g / 255.0f, node.color.b / 255.0f};
  if (node.kind() == NodeKind::kButton) {
    const auto& button = static_cast<const Button&>(node);
    // Disabled wins over pressed. Without a disabled image the node's own tint is multiplied, so
    // white turns into (170, 165, 160) and full alpha into 204.
    if (!button.enabled) {
      if (images_.Get(button.disabledImage)) {
        image = &button.disabledImage;
      } else {
        for (int i = 0; i < 3; ++i) tint[i] *= kDisabledTint[i];
        alpha *= kDisabledAlpha;
      }
    } else if (button.pressed) {
      if (images_.Get(button.pressedImage))
        image = &button.pressedImage;
      else
        for (float& t : tint) t *= kPressedShade;
    }
  }
  const SDL_Color mod{ToByte(tint[0] * 255), ToByte(tint[1] * 255), ToByte(tint[2] * 255),
                      ToByte(alpha * 255)};
  if (!node.image.empty()) {
    // Only a stretched image passes its drawn size; a sliced one passes 0 by 0, and its inset is
    // measured against the size of the image returned.
    const bool stretched = node.slice <= 0;
    if (const TextureCache::Image* found =
            images_.Get(*image, stretched ? px.w : 0, stretched ? px.h : 0))
      DrawImage(*found, node.slice, px, unit, mod);
  } else {
    FillRect(px, node.radius * unit, mod);
  }
}

void Renderer::DrawImage(const TextureCache::Image& image, int slice, const SDL_Rect& px,
                         float unit, SDL_Color mod) {
  if (px.w <= 0 || px.h <= 0 || mod.a == 0) return;
  // The mods stay on the cached texture after the copy. Leaving one out would let the tint of the
  // previous node using the same image show through.
  SDL_SetTextureColorMod(image.texture, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(image.texture, mod.a);
  if (slice <= 0) {
    SDL_RenderCopy(renderer_, image.texture, nullptr, &px);
    return;
  }
  // The inset is in image pixels and the corner in output pixels: a slice of 20 at 1.5 pixels per
  // unit is drawn 30 pixels wide.
  NineSlice(image.texture, image.w, image.h, slice, px, Round(slice * unit));
}

void Renderer::NineSlice(SDL_Texture* texture, int tw, int th, int inset, const SDL_Rect& px,
                         int corner) {
  // An inset over half the texture would make the cuts cross. When it is reduced, the drawn corner
  // shrinks in proportion: inset 20 on a texture 30 wide becomes 15, and a corner of 30 becomes
  // 22.
  const int ix = std::min(inset, tw / 2), iy = std::min(inset, th / 2);
  // Corners keep their size unless the rect is too small for two of them.
  const int cx = std::min({corner * ix / std::max(inset, 1), px.w / 2});
  const int cy = std::min({corner * iy / std::max(inset, 1), px.h / 2});
  // Four cut positions on each axis bound three columns and three rows. Neighbouring pieces share
  // a cut, so they meet without a seam.
  const int sx[4] = {0, ix, tw - ix, tw};
  const int sy[4] = {0, iy, th - iy, th};
  const int dx[4] = {px.x, px.x + cx, px.x + px.w - cx, px.x + px.w};
  const int dy[4] = {px.y, px.y + cy, px.y + px.h - cy, px.y + px.h};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      const SDL_Rect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0)
        SDL_RenderCopy(renderer_, texture, &src, &dst);
    }
  }
}

void Renderer::FillRect(const SDL_Rect& px, float radius_px, SDL_Color color) {
  if (px.w <= 0 || px.h <= 0 || color.a == 0) return;
  // A radius beyond half the shorter side would make the corners overlap. A rect of 60x20 with
  // radius 30 uses 10 and gets fully round ends.
  radius_px = std::min({radius_px, px.w * 0.5f, px.h * 0.5f});
  if (radius_px < 0.5f) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &px);
    return;
  }
  // Radii are cached in quarter pixels so that small changes of scale reuse a piece: 7.3 gives key
  // 29, radius 7.25, r_ceil 8 and a texture of side 17.
  const int quarters = Round(radius_px * 4);
  auto it = rounded_.find(quarters);
  const float r = quarters / 4.0f;
  const int r_ceil = static_cast<int>(std::ceil(r));
  // A failed piece is stored as null too, so it is not tried again in each frame.
  if (it == rounded_.end())
    it = rounded_.emplace(quarters, MakeRoundedPiece(renderer_, r, r_ceil)).first;
  SDL_Texture* piece = it->second;
  if (!piece) return;
  SDL_SetTextureColorMod(piece, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(piece, color.a);
  const int side = 2 * r_ceil + 1;
  // Inset and corner are equal, so the arcs are copied pixel for pixel unless the rect is too
  // small for them.
  NineSlice(piece, side, side, r_ceil, px, r_ceil);
}

// The colour is already in the texture through its style; only the fading is applied here.
void Renderer::DrawText(const TextCache::Text& text, int x, int y, float alpha) {
  const Uint8 a = ToByte(alpha * 255);
  if (a == 0) return;
  SDL_SetTextureAlphaMod(text.texture, a);
  const SDL_Rect dst{x, y, text.w, text.h};
  SDL_RenderCopy(renderer_, text.texture, nullptr, &dst);
}

void Renderer::DrawLabel(const Label& label, const SDL_Rect& px, float unit, float alpha) {
  if (label.text.empty()) return;
  TextStyle style;
  // Text is requested at its final pixel size rather than scaled afterwards: font size 28 at 1.5
  // pixels per unit asks for 42.
  style.pixel_size = Round(label.fontSize * unit);
  if (style.pixel_size < 1) return;
  style.color = label.textColor;
  style.bold = label.bold;
  style.align = label.align;
  // Zero stands for no wrapping, so a wrapped label without width passes 1 instead.
  style.wrap_width = label.wrap ? std::max(1, px.w) : 0;
  const TextCache::Text* body = texts_.Get(label.text, style);
  if (!body) return;

  int x = px.x, y = px.y;
  // Text wider than the rect gives a negative remainder and overflows on both sides: 140 pixels in
  // a rect of 100 start 20 to the left of it.
  if (label.align == HAlign::kCenter) x += (px.w - body->w) / 2;
  if (label.align == HAlign::kRight) x += px.w - body->w;
  if (label.valign == VAlign::kMiddle) y += (px.h - body->h) / 2;
  if (label.valign == VAlign::kBottom) y += px.h - body->h;

  // The outline goes first so that the body covers its inside. It is shifted by half the
  // difference in size, which keeps both centred on each other.
  if (label.outline.a > 0) {
    TextStyle around = style;
    around.color = label.outline;
    around.outline = std::max(1, Round(kOutlineWidth * unit));
    if (const TextCache::Text* outline = texts_.Get(label.text, around))
      DrawText(*outline, x - (outline->w - body->w) / 2, y - (outline->h - body->h) / 2,
               alpha * (label.outline.a / 255.0f));
  }
  DrawText(*body, x, y, alpha * (label.textColor.a / 255.0f));
}

void Renderer::DrawInput(const InputField& field, const SDL_Rect& px, float unit, float alpha) {
  const int pad = Round(kInputPadding * unit);
  const SDL_Rect inner{px.x + pad, px.y, px.w - 2 * pad, px.h};
  if (inner.w <= 0 || inner.h <= 0) return;
  TextStyle style;
  style.pixel_size = Round(field.fontSize * unit);
  if (style.pixel_size < 1) return;
  style.color = field.textColor;
  alpha *= field.textColor.a / 255.0f;

  // The placeholder shows only while nothing is typed or being composed. It does not count towards
  // text_w, so the caret stands at its start.
  const bool empty = field.text.empty() && field.composition.empty();
  const TextCache::Text* shown = texts_.Get(empty ? field.placeholder : field.text, style);
  const TextCache::Text* composing = texts_.Get(field.composition, style);
  const int text_w = !empty && shown ? shown->w : 0;
  const int end = text_w + (composing ? composing->w : 0);
  const int caret_w = std::max(1, Round(kCaretWidth * unit));
  // While typing, the end of a long text stays in view.
  const int shift = field.focused ? std::max(0, end + caret_w - inner.w) : 0;
  // With 300 pixels inside, text ending at 350 and a caret of 2, the text moves 52 to the left,
  // leaving the caret just inside the right edge.
  const int x = inner.x - shift;
  const int mid = px.y + px.h / 2;

  // Keeps shifted text out of the padding. From here to PopClip there must be no early return, or
  // the clip would stay for later nodes.
  if (!PushClip(inner)) return;
  if (shown) DrawText(*shown, x, mid - shown->h / 2, empty ? alpha * kPlaceholderAlpha : alpha);
  if (composing) {
    const int top = mid - composing->h / 2;
    DrawText(*composing, x + text_w, top, alpha);
    const int thick = std::max(1, Round(kUnderline * unit));
    // The line starts one thickness below the baseline: top 10, ascent 30 and thickness 2 put it
    // at 42.
    const int base = top + texts_.Ascent(style.pixel_size, false) + thick;
    FillRect({x + text_w, base, composing->w, thick}, 0,
             {style.color.r, style.color.g, style.color.b, ToByte(alpha * 255)});
  }
  // The caret follows the global clock, shown for 500 ms and hidden for 500 ms, so typing does not
  // restart the blink.
  if (field.focused && (SDL_GetTicks64() / kCaretBlinkMs) % 2 == 0) {
    const int h = Round(field.fontSize * unit * 1.15f);
    FillRect({x + end, mid - h / 2, caret_w, h}, 0,
             {style.color.r, style.color.g, style.color.b, ToByte(alpha * 255)});
  }
  PopClip();
}

void Renderer::DrawSlider(const Slider& slider, const SDL_Rect& px, float unit, float alpha) {
  // The field is public and can be set without SetValue, so the range is enforced again before it
  // becomes a width.
  const float value = std::clamp(slider.value, 0.0f, 1.0f);
  const SDL_Rect part{px.x, px.y, Round(px.w * value), px.h};
  if (part.w <= 0) return;
  if (!slider.fillImage.empty()) {
    // The image is squeezed into the filled part, not cropped by it; with a slice its corners keep
    // their shape. Once fillImage is named, fillColor is not used.
    if (const TextureCache::Image* image = images_.Get(slider.fillImage))
      DrawImage(*image, slider.slice, part, unit, {255, 255, 255, ToByte(alpha * 255)});
    return;
  }
  const Color c = slider.fillColor;
  // The colour's own alpha multiplies the inherited one: 255 under an alpha of 0.5 gives 128.
  FillRect(part, slider.radius * unit, {c.r, c.g, c.b, ToByte(alpha * c.a)});
}

// Reads back what the renderer holds now, so call it after Draw and before presenting; SDL does
// not guarantee the contents of the back buffer after a present.
bool Renderer::SavePng(const std::string& path, std::string* problem) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    SetProblem(problem, std::string("no output to read: ") + SDL_GetError());
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!surface) {
    SetProblem(problem, std::string("no surface for the frame: ") + SDL_GetError());
    return false;
  }
  bool ok = true;
  // The surface's pitch is passed because its rows may be padded beyond w * 3 bytes.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels,
                           surface->pitch) != 0) {
    SetProblem(problem, std::string("cannot read the frame: ") + SDL_GetError());
    ok = false;
  } else if (IMG_SavePNG(surface, path.c_str()) != 0) {
    SetProblem(problem, "cannot write " + path + ": " + IMG_GetError());
    ok = false;
  }
  // Success and failure both pass here, so the surface is freed once either way.
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace gomoku
