/*
 * Draws the game's scenery and small artwork: page backgrounds, boards, stones, avatars, shop
 * props, logo and icon. AddScenePictures at the end registers each picture's name, size and
 * drawing function, and nothing is painted until such a function is called with a canvas. The
 * functions paint back to front with fixed pixel coordinates, so each one depends on the size it
 * is registered with. Work that must be masked, blurred, erased or faded as a whole goes on a
 * separate layer first and is then composited onto the picture. Textures and hills come from noise
 * with fixed seeds, so changing a seed changes the artwork.
 */
#include "tools/artgen/art_scenes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tools/artgen/art_kit.h"
#include "tools/artgen/noise.h"
#include "tools/artgen/palette.h"

namespace gomoku {

namespace {

using namespace palette;

// Angles are in radians and y grows downwards, so 0.5 * kPi points down and -0.5 * kPi points up.
constexpr float kPi = std::numbers::pi_v<float>;

// ---- Boards ----

// The playing grid of every board: line i at 24 + 48 i.
constexpr int kLines = 15;
// With 15 lines the last one falls at 24 + 48 * 14 = 696, which leaves the same 24 pixel margin on
// the far side of a 720 pixel board.
constexpr float kFirstLine = 24.0f;
constexpr float kSpacing = 48.0f;

struct BoardStyle {
  // The paint that fills the whole board before any line is drawn.
  Paint surface;
  // Also colours the star points and the thin frame near the board's edge, so it has to stand out
  // against the surface.
  Color line;
  // Used as the opacity of a white strip.
  float border_light = 0.3f;  // the bevel along the top and left edges
};

Paint RicePaper() {
  // Each noise field has a seed of its own so that the patterns don't line up. The paint captures
  // them by value because it is called after this function has returned.
  const ValueNoise cloud(21);
  const ValueNoise fibre(22);
  const ValueNoise cross(23);
  const ValueNoise speck(24);
  return Paint::Custom([=](Vec2 p) {
    // Split bamboo under the sheet shows as broad soft stripes.
    constexpr float kSlat = 80.0f;
    // Position within the current slat, from 0 up to but not including 1.
    const float u = p.x / kSlat - std::floor(p.x / kSlat);
    // The sixth power keeps the slat flat across its middle and drops it sharply at the edges: u =
    // 0.5 gives 1, u = 0.9 gives about 0.74 and u = 0 gives 0, the dark seam.
    const float slat = 1.0f - std::pow(std::abs(u - 0.5f) * 2.0f, 6.0f);
    const float c = cloud.Fbm(p.x * 0.005f, p.y * 0.005f, 4);
    // Long paper fibres running two ways.
    const float f1 = fibre.Fbm(p.x * 0.15f, p.y * 0.012f, 2);
    // Sampling along the two diagonals turns the pattern by 45 degrees. The slow axis is x + y, so
    // these fibres stretch along the diagonal from top left to bottom right, while those of f1 run
    // up and down.
    const float f2 = cross.Fbm((p.x + p.y) * 0.01f, (p.x - p.y) * 0.12f, 2);
    Color base = Mix(Hex(0xDCE2B8), Hex(0xF3F1D9), 0.45f + 0.25f * slat + 0.5f * (c - 0.5f));
    // Only noise above 0.6 shows, so fibres stay separate strands. A value of 0.8 mixes in 0.5 *
    // 0.2 * 2.5 = 0.25 of the darker green.
    base = Mix(base, Hex(0xC3CC98), 0.5f * std::max(0.0f, f1 - 0.6f) * 2.5f);
    base = Mix(base, Hex(0xFBFAEA), 0.5f * std::max(0.0f, f2 - 0.6f) * 2.5f);
    const float s = speck.At(p.x * 0.3f, p.y * 0.3f);
    // Just the rare peaks become specks, and the mix starts from zero at the threshold so that
    // they have no hard rim: s = 0.98 gives a weight of 0.24.
    if (s > 0.94f) base = Mix(base, Hex(0xA4AD78), (s - 0.94f) * 6.0f);
    return base;
  });
}

Paint Slate() {
  const ValueNoise broad(31);
  const ValueNoise layers(32);
  const ValueNoise grain(33);
  return Paint::Custom([=](Vec2 p) {
    const float b = broad.Fbm(p.x * 0.004f, p.y * 0.004f, 4);
    // The frequency along y is 15 times that along x, which draws the noise out into flat
    // horizontal layers.
    const float l = layers.Fbm(p.x * 0.002f, p.y * 0.03f, 3);
    const float g = grain.At(p.x * 0.6f, p.y * 0.6f);
    Color c = Mix(Hex(0x52626F), Hex(0x74879A), 0.25f + 0.6f * b);
    // Darkens only where the layer noise passes 0.5; a value of 0.75 gives a weight of 0.15.
    c = Mix(c, Hex(0x3F4D59), 0.3f * std::max(0.0f, l - 0.5f) * 2.0f);
    c = Mix(c, Hex(0x8B9CAB), 0.12f * g);
    return c;
  });
}

// Index 0 and any index without a case of its own get the light wood of the default branch. The
// order has to agree with board_names in AddScenePictures, which describes the same indices. Light
// surfaces are paired with dark lines and dark surfaces with light ones.
BoardStyle BoardStyleOf(int index) {
  switch (index) {
    case 1:
      return {WoodPaint(12, {Hex(0x7E522E), Hex(0x3C2312), 20.0f, 4.0f, 0.55f, 0.18f}),
              Hex(0xF3DDB4), 0.18f};
    case 2: return {RicePaper(), Hex(0x48633F), 0.4f};
    case 3: return {Slate(), Hex(0xE6EEF2), 0.2f};
    default:
      return {WoodPaint(11, {Hex(0xF0D09A), Hex(0xC98D4C), 30.0f, 6.0f, 0.35f, 0.12f}),
              Hex(0x5A3A22), 0.35f};
  }
}

void DrawGridLines(Canvas& c, Vec2 origin, float spacing, int count, Color color, float width,
                   float outer_width) {
  // Distance from the first line to the last: 48 * 14 = 672 for the playing board.
  const float end = spacing * static_cast<float>(count - 1);
  for (int i = 0; i < count; ++i) {
    // The first and last line in each direction form the border and take the heavier width.
    const float w = (i == 0 || i == count - 1) ? outer_width : width;
    const float at = static_cast<float>(i) * spacing;
    // Every line runs half a border width past the outer lines so that the corners close squarely.
    // On the playing board, lines reach from 24 - 1.5 = 22.5 to 696 + 1.5 = 697.5.
    const float ext = outer_width * 0.5f;
    c.Draw(RoundRect(
               {origin.x + at - w / 2, origin.y - ext, origin.x + at + w / 2, origin.y + end + ext},
               0),
           color);
    c.Draw(RoundRect(
               {origin.x - ext, origin.y + at - w / 2, origin.x + end + ext, origin.y + at + w / 2},
               0),
           color);
  }
}

void DrawBoard(Canvas& c, int style_index) {
  // The order below matters: surface, light, lines, frame, then the bevel over everything at the
  // edge.
  const BoardStyle style = BoardStyleOf(style_index);
  const Box all = c.Bounds();
  c.Fill(style.surface);
  // Light falls from the top left; the far corner sinks into shade.
  c.Fill(Paint::Radial({260, 220}, 720,
                       {{0.0f, WithAlpha(kWhite, 0.1f)},
                        {0.5f, WithAlpha(kWhite, 0.0f)},
                        {1.0f, WithAlpha(kShadow, 0.16f)}}));
  // The lines go on a layer of their own so that crossings, drawn twice, come
  // out no darker than the lines.
  Canvas lines(c.Width(), c.Height());
  DrawGridLines(lines, {kFirstLine, kFirstLine}, kSpacing, kLines, style.line, 2.0f, 3.0f);
  // The star points are given as line indices: index 3 lies at 24 + 48 * 3 = 168, and (7, 7) lies
  // at 360, the exact middle of the 720 pixel picture.
  for (auto [x, y] : {std::pair{3, 3}, {3, 11}, {11, 3}, {11, 11}, {7, 7}})
    lines.Draw(Circle({kFirstLine + kSpacing * x, kFirstLine + kSpacing * y}, 6.0f), style.line);
  // The line opacity is applied here, once for the whole layer, and not to each stroke.
  c.Composite(lines, 0, 0, 0.88f);
  c.Draw(Outline(RoundRect(all.Inset(9), 3), 2.0f), WithAlpha(style.line, 0.55f));
  // Bevel: a lit top-left edge and a shaded bottom-right one.
  const Shape slab = RoundRect(all, 0);
  // Taking away a copy of the slab shifted by (3, 3) leaves a strip 3 pixels wide along the top
  // and left. The next line shifts the other way and keeps the bottom and right.
  c.Draw(Subtract(slab, Translate(slab, {3, 3})), WithAlpha(kWhite, style.border_light));
  c.Draw(Subtract(slab, Translate(slab, {-3, -3})), WithAlpha(kShadow, 0.35f));
}

// ---- Stones ----

void DrawStonePicture(Canvas& c, bool black) { DrawStone(c, {47, 45}, 40, black); }

// ---- Backgrounds ----

// A ridge of distant hills: the height of its crest every few pixels across
// the page, from seeded noise.
struct Ridge {
  // Horizontal distance in pixels between neighbouring crest samples.
  static constexpr float kStep = 3.0f;
  // The crest starts left of the page so that blurring and soft edges never meet the end of the
  // land inside the picture. Sample i lies at x = kLeft + kStep * i.
  static constexpr float kLeft = -20.0f;
  // Heights are page y coordinates, so a smaller value is a higher hill. CrestAt needs at least
  // two samples, which any page width above zero provides.
  std::vector<float> crest;

  Ridge(uint32_t seed, float base_y, float height, float roughness, float width) {
    const ValueNoise noise(seed);
    // Carries on past the right edge as well: a page 750 wide gets samples up to x = 772.
    for (float x = kLeft; x <= width + 20.0f + kStep; x += kStep) {
      // The slow noise that decides where the hills stand. It is raised to a fractional power
      // below, so it must not be negative.
      const float broad = noise.Fbm(x * roughness, 3);
      // Folded noise gives sharp peaks rather than round humps.
      const float sharp = 1.0f - std::abs(2.0f * noise.Fbm(x * roughness * 2.7f + 40.0f, 3) - 1.0f);
      // Multiplying sharp by broad lets the peaks die away in the valleys. With height 330, broad
      // 0.5 and sharp 1 the crest rises 330 * (0.23 + 0.175), about 134 pixels, above base_y.
      crest.push_back(base_y - height * (0.65f * std::pow(broad, 1.5f) + 0.35f * sharp * broad));
    }
  }

  // The highest point of the ridge is the smallest y.
  float Top() const { return *std::min_element(crest.begin(), crest.end()); }

  // Interpolates between the two samples around x, and holds the end values outside the sampled
  // range. For x = 101, u is 121 / 3 = 40.33, so the result lies a third of the way from crest[40]
  // to crest[41].
  float CrestAt(float x) const {
    const float u = std::clamp((x - kLeft) / kStep, 0.0f, static_cast<float>(crest.size() - 1));
    // At the far right u equals the last index; stopping i one short keeps crest[i + 1] valid, and
    // the fraction then becomes 1.
    const size_t i = std::min(static_cast<size_t>(u), crest.size() - 2);
    return crest[i] + (crest[i + 1] - crest[i]) * (u - static_cast<float>(i));
  }

  // Everything below the crest, moved up by dy.
  Shape Land(float bottom, float dy = 0.0f) const {
    // Shifts a copy, since CrestAt and Top go on answering in page coordinates from the original
    // crest.
    std::vector<float> moved = crest;
    for (float& y : moved) y -= dy;
    return Below(kLeft, kStep, std::move(moved), bottom);
  }
};

// A ridge in ink wash: dark along the crest, thinning into mist below, with
// brush streaks down the slopes.
void DrawRidge(Canvas& c, const Ridge& ridge, uint32_t seed, Color ink, float opacity, float fade,
               float blur) {
  // Drawn on a strip just tall enough for the hills, for speed.
  const int top = std::max(0, static_cast<int>(ridge.Top()) - 20);
  // Offset between the strip and the page. It is subtracted from the land's shape and added back
  // to p.y in the paint, so both must use the same value. The strip starts 20 pixels above the
  // highest crest to leave room for the blur.
  const float dy = static_cast<float>(top);
  Canvas layer(c.Width(), c.Height() - top);
  const ValueNoise wash(seed);
  // The land reaches 20 pixels below the strip so that no edge of its own shows along the bottom.
  layer.Draw(ridge.Land(static_cast<float>(layer.Height()) + 20.0f, dy), Paint::Custom([&](Vec2 p) {
               // Depth below the crest in page coordinates, held at zero for pixels on the soft
               // edge just above it.
               const float depth = std::max(0.0f, p.y + dy - ridge.CrestAt(p.x));
               const float streak = wash.Fbm(p.x * 0.03f, (p.y + dy) * 0.006f, 3);
               // The ink falls to about 37 percent at a depth of fade pixels, and the streak noise
               // varies it around a factor of 0.75.
               float a = std::exp(-depth / fade) * (0.75f + 0.5f * (streak - 0.5f));
               // A weaker but slower falloff takes over lower down so that the slope doesn't
               // vanish altogether. With fade 70 and depth 210 the first term is at most about
               // 0.05, while this one is about 0.10.
               a = std::max(a, 0.18f * std::exp(-depth / (fade * 5.0f)));
               return WithAlpha(ink, std::clamp(a, 0.0f, 1.0f));
             }));
  // The blur softens the crest and has to come before compositing, or it would smear the page
  // behind as well.
  layer.Blur(blur);
  c.Composite(layer, 0, top, opacity);
}

// A bird far off: two short curved strokes.
void DrawBird(Canvas& c, Vec2 at, float size) {
  const Color ink = WithAlpha(Hex(0x4E3D2E), 0.55f);
  // The two arcs are the tops of circles placed left and right of at. Their inner ends stop about
  // 0.11 * size either side of it, which gives the shallow double curve of spread wings.
  c.Draw(Arc(at + Vec2{-size * 0.5f, size * 0.35f}, size * 0.55f, -0.85f * kPi, -0.25f * kPi,
             size * 0.16f),
         ink);
  c.Draw(Arc(at + Vec2{size * 0.5f, size * 0.35f}, size * 0.55f, -0.75f * kPi, -0.15f * kPi,
             size * 0.16f),
         ink);
}

void DrawDriftingStone(Canvas& c, Vec2 at, float radius, bool black, float blur, float opacity) {
  // A small layer around the stone, room left for its shadow and the blur.
  const int half = static_cast<int>(radius * 1.6f + blur * 3.0f) + 4;
  // For radius 22 and blur 1.5, half is 39 + 4 = 43, so only an 86 by 86 layer is blurred instead
  // of the whole page.
  Canvas layer(2 * half, 2 * half);
  const int x0 = static_cast<int>(at.x) - half;
  const int y0 = static_cast<int>(at.y) - half;
  // Subtracting the layer's whole-pixel corner keeps any fraction of a pixel in the stone's
  // position.
  DrawStone(layer, at - Vec2{static_cast<float>(x0), static_cast<float>(y0)}, radius, black, 0.6f);
  if (blur > 0.0f) layer.Blur(blur);
  // Opacity is applied to the finished layer, so the stone and its shadow fade as one.
  c.Composite(layer, x0, y0, opacity);
}

// Both page backgrounds share this code and the same ridge seeds. The plain one has smaller,
// fainter hills, a fainter grid, no birds and fewer stones, so that it stays quiet behind page
// content.
void DrawBackdrop(Canvas& c, bool home) {
  const float w = static_cast<float>(c.Width());
  const float h = static_cast<float>(c.Height());
  // The paper in one pass: the cream gradient, warm light from above the
  // middle, a faint grain, and a large faint board grid that fades out
  // towards the edges.
  const ValueNoise paper(41);
  const float spacing = home ? 94.0f : 110.0f;
  const float grid_strength = home ? 0.08f : 0.05f;
  const Color light = Hex(0xFFF6E2);
  c.Fill(Paint::Custom([=](Vec2 p) {
    Color col = Mix(kCreamLight, kCreamDeep, p.y / h);
    // Distance in an ellipse around a point 28 percent down the page: 0 at its centre and 1 at its
    // rim, 675 pixels away sideways on a page 750 wide. The light is strongest at 0 and gone at 1.
    const float glow = Length({(p.x - w * 0.5f) / (w * 0.9f), (p.y - h * 0.28f) / (w * 1.17f)});
    col = Mix(col, light, 0.7f * std::max(0.0f, 1.0f - glow));
    // Noise shifted to lie around zero: the positive side lightens the paper, the negative side
    // darkens it, and the factor of 0.08 keeps either barely visible.
    const float v = paper.Fbm(p.x * 0.45f, p.y * 0.45f, 2) - 0.5f;
    col = Mix(col, v > 0.0f ? kWhite : kWoodDark, std::abs(v) * 0.08f);
    // Grid strength is full at the centre, 45 percent down the page, and reaches zero at a
    // distance of 0.62 * h, about 827 pixels on the 1334 pixel page.
    const float fade =
        std::max(0.0f, 1.0f - Length({p.x - w * 0.5f, p.y - h * 0.45f}) / (h * 0.62f));
    if (fade > 0.0f) {
      auto near_line = [&](float u) {
        // Distance past the previous grid line, with lines at 40 + k * spacing. The floor keeps it
        // positive left of the first line too: with spacing 94, u = 39 gives 93, which is 1 pixel
        // short of the line at 40.
        const float m = u - 40.0f - spacing * std::floor((u - 40.0f) / spacing);
        // Coverage is full within half a pixel of a line and ends at 1.5 pixels, so the lines have
        // soft edges; a distance of 1 gives 0.5.
        return std::clamp(1.5f - std::min(m, spacing - m), 0.0f, 1.0f);
      };
      // Taking the larger value, not the sum, keeps crossings no darker than the lines.
      const float line = std::max(near_line(p.x), near_line(p.y));
      col = Mix(col, kWoodDark, grid_strength * fade * line);
    }
    return col;
  }));

  const float scale = home ? 1.0f : 0.75f;
  const float opacity = home ? 1.0f : 0.6f;
  // The bases step down the page from far to near, so each ridge stands in front of the last.
  // Scale shrinks both the base offset and the height: the plain page has its far base at 1334 -
  // 187.5 = 1146.5.
  const Ridge far(51, h - 250 * scale, 330 * scale, 0.003f, w);
  const Ridge middle(52, h - 130 * scale, 260 * scale, 0.0045f, w);
  const Ridge near(53, h - 10 * scale, 180 * scale, 0.006f, w);
  // A pale vermilion sun setting behind the far hills, which hide its lower
  // part; it sits in the right margin, beside the buttons.
  const float sun_x = w * 0.9f;
  // The centre sits 16 pixels above the far crest at that x. The disc's radius is 54, so it would
  // reach 38 pixels below the crest, and that part gets erased. Changing the far ridge moves the
  // sun, and the birds with it.
  const Vec2 sun{sun_x, far.CrestAt(sun_x) - 16.0f};
  Canvas glow(c.Width(), c.Height());
  glow.Draw(Circle(sun, 170), WithAlpha(Hex(0xF2A27A), home ? 0.22f : 0.14f), {1.0f, 200.0f});
  glow.Draw(Circle(sun, 54),
            Paint::Radial(
                sun - Vec2{10, 12}, 70,
                {{0.0f, WithAlpha(Hex(0xEE8A64), 0.55f)}, {1.0f, WithAlpha(kVermilion, 0.42f)}}),
            {home ? 1.0f : 0.6f, 3.0f});
  // The ridges are translucent, so the sun would shine through the hills unless it is cut away
  // first. Erasing on the separate glow layer leaves the paper untouched.
  glow.Draw(far.Land(h + 20.0f), kWhite, {1.0f, 24.0f, Blend::kErase});
  c.Composite(glow);
  // Painted from far to near. Each nearer ridge has darker ink, more opacity, a shorter fade and
  // less blur, which gives the sense of distance.
  DrawRidge(c, far, 151, Hex(0x9A8E80), 0.35f * opacity, 70, 3);
  DrawRidge(c, middle, 152, Hex(0x75634F), 0.45f * opacity, 55, 2);
  DrawRidge(c, near, 153, Hex(0x4E3D2E), 0.5f * opacity, 45, 1);
  // Mist gathered along the foot of the page.
  c.Draw(RoundRect({-10, h - 110, w + 10, h + 10}, 0),
         Paint::Linear({0, h - 110}, {0, h},
                       {{0.0f, WithAlpha(kCreamDeep, 0.0f)}, {1.0f, WithAlpha(kCreamDeep, 0.6f)}}));
  // Birds over the sun, and stones drifting in the margins, clear of the
  // title and the buttons.
  if (home) {
    DrawBird(c, sun + Vec2{-40, -150}, 14);
    DrawBird(c, sun + Vec2{4, -168}, 10);
    DrawBird(c, sun + Vec2{-70, -176}, 8);
    // The two smallest stones are the most blurred and the faintest, so they seem farthest away.
    // The positions are fixed for a page of 750 by 1334.
    DrawDriftingStone(c, {72, 300}, 30, true, 0.0f, 0.9f);
    DrawDriftingStone(c, {684, 252}, 22, false, 1.5f, 0.85f);
    DrawDriftingStone(c, {668, 540}, 14, true, 2.5f, 0.55f);
    DrawDriftingStone(c, {50, 600}, 12, false, 3.0f, 0.5f);
    DrawDriftingStone(c, {706, 690}, 18, false, 1.0f, 0.75f);
    DrawDriftingStone(c, {52, 1000}, 24, true, 0.5f, 0.8f);
  } else {
    DrawDriftingStone(c, {684, 118}, 18, true, 2.0f, 0.35f);
    DrawDriftingStone(c, {60, 1150}, 16, false, 2.0f, 0.4f);
  }
}

// ---- Title motif and application icon ----

// A piece of board filling slab (its bounding box is box): wood, with the grid
// from its outer corner at corner, lit along the top edge, shaded below.
void DrawBoardCorner(Canvas& c, const Shape& slab, Box box, Vec2 corner, float spacing,
                     uint32_t seed) {
  c.Draw(slab, WoodPaint(seed, {Hex(0xF0CF98), Hex(0xC98D4C), 22.0f, 4.0f, 0.3f, 0.2f}));
  Canvas lines(c.Width(), c.Height());
  const Color ink = WithAlpha(kInk, 0.8f);
  // Goes one line past the right edge, and each line runs 20 pixels past the bottom; the mask
  // below trims both. In the logo the last line is at 48 + 34 * 9 = 354, beyond the slab's edge at
  // 338.
  for (int i = 0; corner.x + spacing * i < box.x1 + spacing; ++i) {
    const float x = corner.x + spacing * static_cast<float>(i);
    lines.Draw(RoundRect({x - 1.0f, corner.y - 1.5f, x + 1.0f, box.y1 + 20}, 0), ink);
  }
  for (int i = 0; corner.y + spacing * i < box.y1 + spacing; ++i) {
    const float y = corner.y + spacing * static_cast<float>(i);
    lines.Draw(RoundRect({corner.x - 1.5f, y - 1.0f, box.x1 + 20, y + 1.0f}, 0), ink);
  }
  // Goes over the first line in each direction again at 3 pixels instead of 2, marking the border
  // of the grid.
  lines.Draw(RoundRect({corner.x - 1.5f, corner.y - 1.5f, corner.x + 1.5f, box.y1 + 20}, 0), ink);
  lines.Draw(RoundRect({corner.x - 1.5f, corner.y - 1.5f, box.x1 + 20, corner.y + 1.5f}, 0), ink);
  // Cuts the lines to the slab's rounded outline. This must happen before they are composited, or
  // the overrun would show on the picture.
  lines.Mask(slab);
  c.Composite(lines);
  // The same shifting trick as the board's bevel, but vertical only: a lit strip of 3 pixels along
  // the top, then a shaded one of 4 pixels along the bottom.
  c.Draw(Subtract(slab, Translate(slab, {0, 3})), WithAlpha(kWhite, 0.35f));
  c.Draw(Subtract(slab, Translate(slab, {0, -4})), WithAlpha(kShadow, 0.3f));
}

void DrawLogoStones(Canvas& c) {
  const Box box{22, 58, 338, 150};
  const Shape slab = RoundRect(box, 20);
  DropShadow(c, slab, {0, 5}, 12, 0.35f);
  // The slab's front edge: a darker band showing the board's thickness.
  c.Draw(Translate(slab, {0, 6}),
         Paint::Linear({0, box.y1}, {0, box.y1 + 6}, {{0.0f, kWoodDark}, {1.0f, Hex(0x6A4322)}}));
  DrawBoardCorner(c, slab, box, {box.x0 + 26, box.y0 + 24}, 34, 61);
  DrawStone(c, {150, 70}, 50, true);
  // The centres are about 66 pixels apart and the radii are 50, so the stones overlap. Drawn
  // second, the white one lies on top.
  DrawStone(c, {214, 84}, 50, false);
}

void DrawAppIcon(Canvas& c) {
  const Box box{10, 8, 246, 244};
  const Shape tile = RoundRect(box, 52);
  DropShadow(c, tile, {0, 5}, 12, 0.4f);
  c.Draw(Translate(tile, {0, 4}), kWoodDark);
  // Grid lines 56 apart from a corner at (44, 44): the stones sit on the two
  // diagonal points either side of the middle.
  DrawBoardCorner(c, tile, box, {44, 44}, 56, 71);
  c.Draw(Outline(Grow(tile, -1.0f), 2.0f), WithAlpha(kWoodDark, 0.6f));
  // Diagonal neighbours at this spacing are 56 * 1.41 = 79 pixels apart, so two stones of radius
  // 38 stand about 3 pixels clear of each other.
  DrawStone(c, {100, 100}, 38, true);
  DrawStone(c, {156, 156}, 38, false);
}

// ---- Avatars ----

struct Face {
  Color background;
  // Paints the head around the given point. It may spill over the avatar's circle, because
  // DrawAvatar trims it afterwards.
  std::function<void(Canvas&, Vec2)> draw;
};

void Eye(Canvas& c, Vec2 at, float r) {
  c.Draw(Circle(at, r), Hex(0x2A1E17));
  // The highlight sits up and to the left, in keeping with the light on the boards.
  c.Draw(Circle(at + Vec2{-r * 0.3f, -r * 0.35f}, r * 0.38f), kWhite);
}

void Blush(Canvas& c, Vec2 at, float rx) {
  c.Draw(Ellipse(at, rx, rx * 0.6f), WithAlpha(Hex(0xF08C7C), 0.55f), {1.0f, 3.0f});
}

void Smile(Canvas& c, Vec2 at, float r, float width, Color ink) {
  // Two lower arcs side by side, like a rounded w. Their inner ends stop about 0.11 * r either
  // side of at, so for r = 5 the gap of about 1 pixel is narrower than the stroke.
  c.Draw(Arc(at + Vec2{-r, 0}, r, 0.15f * kPi, 0.85f * kPi, width), ink);
  c.Draw(Arc(at + Vec2{r, 0}, r, 0.15f * kPi, 0.85f * kPi, width), ink);
}

void DrawPanda(Canvas& c, Vec2 o) {
  const Color black = Hex(0x2E2624);
  // The ears come first so that the head covers their lower parts.
  c.Draw(Circle(o + Vec2{-40, -36}, 20), black);
  c.Draw(Circle(o + Vec2{40, -36}, 20), black);
  c.Draw(Ellipse(o + Vec2{0, 10}, 56, 50), kWhite);
  c.Draw(Ellipse(o + Vec2{0, 10}, 56, 50),
         Paint::Linear(o + Vec2{0, -40}, o + Vec2{0, 60},
                       {{0.0f, WithAlpha(kWhite, 0.0f)}, {1.0f, WithAlpha(Hex(0xD9CFC2), 0.8f)}}));
  // In each of the faces, s mirrors a feature across the middle: -1 is the left side and 1 the
  // right.
  for (float s : {-1.0f, 1.0f}) {
    const Vec2 patch = o + Vec2{s * 21, 4};
    // Each patch turns about its own centre, and s flips the angle so that the pair leans
    // symmetrically.
    c.Draw(Rotate(Ellipse(patch, 13, 17), s * -0.55f, patch), black);
    Eye(c, patch + Vec2{s * 1.5f, -1}, 5.5f);
    Blush(c, o + Vec2{s * 34, 26}, 8);
  }
  c.Draw(Ellipse(o + Vec2{0, 22}, 7, 5), black);
  Smile(c, o + Vec2{0, 27}, 5, 2.5f, black);
}

void DrawFox(Canvas& c, Vec2 o) {
  const Color orange = Hex(0xEE8A45);
  for (float s : {-1.0f, 1.0f}) {
    c.Draw(Grow(Polygon({o + Vec2{s * 20, -30}, o + Vec2{s * 56, -30}, o + Vec2{s * 46, -70}}), 5),
           orange);
    c.Draw(Grow(Polygon({o + Vec2{s * 31, -34}, o + Vec2{s * 49, -34}, o + Vec2{s * 44, -56}}), 2),
           Hex(0xFFE6CF));
  }
  const Shape head = Ellipse(o + Vec2{0, 6}, 56, 46);
  c.Draw(head, Paint::Linear(o + Vec2{0, -40}, o + Vec2{0, 52},
                             {{0.0f, Hex(0xF6A05A)}, {1.0f, Hex(0xD9692F)}}));
  // White cheeks meeting under the nose.
  const Shape cheeks = Union(Ellipse(o + Vec2{-25, 30}, 31, 20), Ellipse(o + Vec2{25, 30}, 31, 20));
  // The cheeks reach 56 pixels sideways at a height where the head is only about 48 wide from its
  // middle, so they are cut to the head's outline.
  c.Draw(Intersect(head, cheeks), Hex(0xFFF6EA));
  for (float s : {-1.0f, 1.0f}) {
    Eye(c, o + Vec2{s * 22, 4}, 6);
    Blush(c, o + Vec2{s * 36, 24}, 7);
  }
  c.Draw(Ellipse(o + Vec2{0, 20}, 7, 5), Hex(0x2A1E17));
  c.Draw(Ellipse(o + Vec2{-2, 18.5f}, 2.5f, 1.5f), WithAlpha(kWhite, 0.7f));
  Smile(c, o + Vec2{0, 25}, 5, 2.2f, Hex(0x5A3A22));
}

void DrawCat(Canvas& c, Vec2 o) {
  const Color fur = Hex(0xF3E3CC);
  const Color stripe = Hex(0xD79A5B);
  for (float s : {-1.0f, 1.0f}) {
    c.Draw(Grow(Polygon({o + Vec2{s * 18, -28}, o + Vec2{s * 54, -20}, o + Vec2{s * 48, -62}}), 5),
           fur);
    c.Draw(Grow(Polygon({o + Vec2{s * 28, -30}, o + Vec2{s * 47, -26}, o + Vec2{s * 44, -50}}), 2),
           Hex(0xF2A9A0));
  }
  const Shape head = Ellipse(o + Vec2{0, 10}, 60, 48);
  c.Draw(head, fur);
  // Some stripes start outside the head, at 62 pixels from the middle against a half width of 60.
  // A layer of their own lets the mask trim them without touching the ears.
  Canvas marks(c.Width(), c.Height());
  for (int i = -1; i <= 1; ++i)
    marks.Draw(Capsule(o + Vec2{i * 12.0f, -40}, o + Vec2{i * 9.0f, -24}, 4), stripe);
  for (float s : {-1.0f, 1.0f}) {
    marks.Draw(Capsule(o + Vec2{s * 62, 4}, o + Vec2{s * 48, 7}, 3.5f), stripe);
    marks.Draw(Capsule(o + Vec2{s * 62, 18}, o + Vec2{s * 50, 18}, 3.5f), stripe);
  }
  marks.Mask(head);
  c.Composite(marks);
  c.Draw(Ellipse(o + Vec2{0, 30}, 24, 16), kWhite);
  for (float s : {-1.0f, 1.0f}) {
    Eye(c, o + Vec2{s * 22, 6}, 6.5f);
    Blush(c, o + Vec2{s * 38, 24}, 7);
    c.Draw(Capsule(o + Vec2{s * 28, 30}, o + Vec2{s * 54, 26}, 1.0f),
           WithAlpha(Hex(0x8A5A2E), 0.7f));
    c.Draw(Capsule(o + Vec2{s * 28, 35}, o + Vec2{s * 54, 37}, 1.0f),
           WithAlpha(Hex(0x8A5A2E), 0.7f));
  }
  c.Draw(Grow(Polygon({o + Vec2{-5, 22}, o + Vec2{5, 22}, o + Vec2{0, 27}}), 1.5f), Hex(0xE0766A));
  Smile(c, o + Vec2{0, 30}, 5, 2.2f, Hex(0x5A3A22));
}

void DrawRabbit(Canvas& c, Vec2 o) {
  const Color fur = Hex(0xFFFDF8);
  const Color shade = Hex(0xE9E1D6);
  for (float s : {-1.0f, 1.0f}) {
    const Vec2 base = o + Vec2{s * 22, -30};
    const Vec2 tip = o + Vec2{s * 30, -80};
    // The ear is centred halfway between base and tip. Its lower end tucks behind the head, which
    // is drawn later.
    const Shape ear = Rotate(Ellipse((base + tip) * 0.5f, 15, 34), s * 0.16f, (base + tip) * 0.5f);
    c.Draw(ear, fur);
    // The pink inside turns about the centre of the whole ear, not its own, so that both tilt
    // together.
    c.Draw(Rotate(Ellipse((base + tip) * 0.5f + Vec2{0, 4}, 7, 24), s * 0.16f, (base + tip) * 0.5f),
           Hex(0xF6B5AC));
  }
  const Shape head = Ellipse(o + Vec2{0, 16}, 54, 46);
  c.Draw(head, Paint::Linear(o + Vec2{0, -30}, o + Vec2{0, 62}, {{0.0f, fur}, {1.0f, shade}}));
  for (float s : {-1.0f, 1.0f}) {
    Eye(c, o + Vec2{s * 22, 10}, 6.5f);
    Blush(c, o + Vec2{s * 34, 28}, 8);
  }
  c.Draw(Ellipse(o + Vec2{0, 25}, 5.5f, 4), Hex(0xE0766A));
  Smile(c, o + Vec2{0, 30}, 5, 2.2f, Hex(0x5A3A22));
  // The teeth go on after the smile and cover its lower middle.
  c.Draw(RoundRect({-5 + o.x, 34 + o.y, 5 + o.x, 43 + o.y}, 2), kWhite);
  c.Draw(Outline(RoundRect({-5 + o.x, 34 + o.y, 5 + o.x, 43 + o.y}, 2), 1.2f), Hex(0xC9B9A8));
}

void DrawAvatar(Canvas& c, const Face& face) {
  // Two pixels above the middle of the 160 pixel picture, which leaves more room below for the
  // shadow.
  const Vec2 centre{80, 78};
  DropShadow(c, Circle(centre, 74), {0, 3}, 6, 0.3f);
  // A full gold disc of radius 74; the portrait of radius 68 then covers all but a rim 6 pixels
  // wide.
  c.Draw(Circle(centre, 74),
         Paint::Linear({0, 4}, {0, 152}, {{0.0f, Hex(0xFFE3A0)}, {1.0f, kGoldDark}}));
  const Shape inner = Circle(centre, 68);
  Canvas portrait(c.Width(), c.Height());
  portrait.Draw(inner,
                Paint::Radial(centre - Vec2{0, 20}, 90,
                              {{0.0f, Lighter(face.background, 0.35f)}, {1.0f, face.background}}));
  // The face's origin is (80, 92), a little low, to make room for ears.
  face.draw(portrait, centre + Vec2{0, 14});
  // Trims whatever leaves the inner circle. The rabbit's ears, for example, reach up to about y =
  // 3, while the circle's top is at y = 10.
  portrait.Mask(inner);
  c.Composite(portrait);
  c.Draw(Outline(Circle(centre, 68), 1.5f), WithAlpha(kWoodDark, 0.5f));
  Gloss(c, inner, {centre.x - 50, centre.y - 66, centre.x + 50, centre.y - 20}, 0.18f);
}

// ---- Shop ----

// A paper scroll on two wooden rollers with a vermilion back arrow on it.
void DrawScroll(Canvas& c) {
  const Box paper{26, 22, 102, 104};
  c.Draw(RoundRect(paper, 4),
         Paint::Linear({paper.x0, 0}, {paper.x1, 0},
                       {{0.0f, Hex(0xEED8B0)}, {0.5f, Hex(0xFFF6E4)}, {1.0f, Hex(0xEED8B0)}}));
  c.Draw(Outline(RoundRect(paper, 4), 1.5f), WithAlpha(kWoodDark, 0.4f));
  // The rollers are centred on the paper's top and bottom edges and drawn over it, hiding both
  // ends.
  for (float y : {paper.y0, paper.y1}) {
    c.Draw(RoundRect({18, y - 8, 110, y + 8}, 8),
           Paint::Linear({0, y - 8}, {0, y + 8},
                         {{0.0f, Hex(0xB87A3E)}, {0.45f, kWood}, {1.0f, kWoodDark}}));
    for (float x : {14.0f, 114.0f})
      c.Draw(Circle({x, y}, 7),
             Paint::Radial({x - 2, y - 2}, 9, {{0.0f, Hex(0xFFE08A)}, {1.0f, kGoldDark}}));
  }
  // The arrow: a hook bending round to the left into its head.
  const Vec2 centre{66, 66};
  // Starts at the top, (66, 46), and sweeps by the right and the bottom to the lower left, leaving
  // the left side open.
  c.Draw(Arc(centre, 20, -0.5f * kPi, 0.75f * kPi, 10), kVermilion);
  // Bridges the short gap between the top of the arc and the base of the arrowhead at x = 60.
  c.Draw(Capsule(centre + Vec2{-6, -20}, centre + Vec2{-2, -20}, 5), kVermilion);
  c.Draw(Grow(Polygon({centre + Vec2{-26, -20}, centre + Vec2{-6, -36}, centre + Vec2{-6, -4}}), 2),
         kVermilion);
  c.Draw(Arc(centre, 20, -0.4f * kPi, 0.1f * kPi, 3), WithAlpha(kWhite, 0.35f));
}

// A round red paper lantern with gold caps and a tassel, lit from inside.
void DrawLantern(Canvas& c) {
  const Vec2 centre{64, 60};
  c.Draw(Capsule({64, 4}, {64, 16}, 2), kWoodDark);
  c.Draw(RoundRect({44, 12, 84, 22}, 4),
         Paint::Linear({0, 12}, {0, 22}, {{0.0f, kGold}, {1.0f, kGoldDark}}));
  c.Draw(RoundRect({44, 98, 84, 108}, 4),
         Paint::Linear({0, 98}, {0, 108}, {{0.0f, kGold}, {1.0f, kGoldDark}}));
  // The body spans y from 18 to 102 and overlaps each gold cap by 4 pixels, so it has to be drawn
  // after them.
  const Shape body = Ellipse(centre, 44, 42);
  c.Draw(body,
         Paint::Radial(centre + Vec2{-8, -10}, 52,
                       {{0.0f, Hex(0xFFB36B)}, {0.45f, Hex(0xE8553A)}, {1.0f, Hex(0x9E2F20)}}));
  // The ribs of its frame, curving round the body.
  Canvas ribs(c.Width(), c.Height());
  ribs.Draw(RoundRect({63, 14, 65, 106}, 0), WithAlpha(kVermilionDark, 0.7f));
  for (float rx : {17.0f, 32.0f})
    ribs.Draw(Outline(Ellipse(centre, rx, 42), 2.0f), WithAlpha(kVermilionDark, 0.6f));
  ribs.Mask(body);
  c.Composite(ribs);
  c.Draw(Ellipse(centre + Vec2{-16, -18}, 9, 14), WithAlpha(Hex(0xFFF2C8), 0.55f), {1.0f, 10});
  c.Draw(Capsule({64, 108}, {64, 114}, 2), kGoldDark);
  c.Draw(Grow(Polygon({{59, 113}, {69, 113}, {67, 121}, {61, 121}}), 1), kVermilion);
}

void DrawPropUndo(Canvas& c) { WithShadow(c, DrawScroll, 3, 0, 3, 0.4f); }

void DrawPropHint(Canvas& c) {
  // Drawn straight onto the canvas, before and apart from the lantern, so the glow lies behind it
  // and is not part of what WithShadow is given.
  c.Draw(Circle({64, 60}, 36), WithAlpha(Hex(0xFFC860), 0.55f), {1.0f, 40});
  WithShadow(c, DrawLantern, 3, 0, 3, 0.35f);
}

void DrawCoin(Canvas& c, Vec2 at, float r) {
  // A darker copy set lower shows as the coin's edge, about 2 pixels thick for r = 11. The
  // flattened ellipses make the coin look tilted.
  c.Draw(Ellipse(at + Vec2{0, r * 0.18f}, r, r * 0.55f), kGoldDark);
  c.Draw(Ellipse(at, r, r * 0.55f),
         Paint::Linear(at - Vec2{0, r}, at + Vec2{0, r}, {{0.0f, Hex(0xFFE38C)}, {1.0f, kGold}}));
  c.Draw(Outline(
             RoundRect({at.x - r * 0.22f, at.y - r * 0.13f, at.x + r * 0.22f, at.y + r * 0.13f}, 1),
             1.3f),
         WithAlpha(kGoldDark, 0.85f));
  c.Draw(Outline(Ellipse(at, r, r * 0.55f), 1.0f), WithAlpha(Hex(0x8A5A0C), 0.5f));
}

void DrawGoldPack(Canvas& c) {
  // Painted back to front: glow, ground shadow, the two rear ingots, their coins, the large front
  // ingot, one last coin over it, then the sparkles.
  c.Draw(Circle({64, 68}, 34), WithAlpha(Hex(0xFFD36B), 0.5f), {1.0f, 56});
  c.Draw(Ellipse({64, 112}, 56, 10), kShadow, {0.3f, 10});
  DrawIngot(c, {38, 70}, 54);
  DrawIngot(c, {90, 70}, 54);
  DrawCoin(c, {18, 104}, 11);
  DrawCoin(c, {110, 106}, 10);
  DrawIngot(c, {64, 92}, 74);
  DrawCoin(c, {34, 114}, 9);
  c.Draw(Sparkle({100, 36}, 9), kWhite);
  c.Draw(Sparkle({26, 44}, 6), WithAlpha(kWhite, 0.9f));
  c.Draw(Sparkle({70, 22}, 5), WithAlpha(kWhite, 0.8f));
}

}  // namespace

// Appends to out and leaves existing entries alone. The file names and sizes here belong with the
// coordinates used above: changing a size alone would leave the drawing off centre or cut off.
void AddScenePictures(std::vector<Picture>& out) {
  out.push_back(
      {"bg_home.png", 750, 1334, "home page background", [](Canvas& c) { DrawBackdrop(c, true); }});
  out.push_back({"bg_plain.png", 750, 1334, "background of the other pages",
                 [](Canvas& c) { DrawBackdrop(c, false); }});
  out.push_back({"logo_stones.png", 360, 160, "two stones on a board corner", DrawLogoStones});
  out.push_back(
      {"stone_black.png", 96, 96, "black stone", [](Canvas& c) { DrawStonePicture(c, true); }});
  out.push_back(
      {"stone_white.png", 96, 96, "white stone", [](Canvas& c) { DrawStonePicture(c, false); }});
  const char* board_names[] = {"maple", "walnut", "bamboo paper", "slate"};
  for (int i = 0; i < 4; ++i) {
    // The index is captured by value, because the function runs after the loop variable is gone.
    out.push_back({"board_" + std::to_string(i) + ".png", 720, 720,
                   std::string(board_names[i]) + " board, lines at 24 + 48 i",
                   [i](Canvas& c) { DrawBoard(c, i); }});
  }
  // Runs parallel to face_names below; both need the same order and at least the four entries the
  // loop reads.
  const Face faces[] = {{Hex(0x9FCFAE), DrawPanda},
                        {Hex(0xF5D28A), DrawFox},
                        {Hex(0xF2B8A4), DrawCat},
                        {Hex(0xB9D3E0), DrawRabbit}};
  const char* face_names[] = {"panda", "fox", "cat", "rabbit"};
  for (int i = 0; i < 4; ++i) {
    // A copy that the lambda captures by value, since the faces array ends with this function
    // while the picture lives on.
    const Face face = faces[i];
    out.push_back({"head_" + std::to_string(i) + ".png", 160, 160,
                   std::string(face_names[i]) + " avatar",
                   [face](Canvas& c) { DrawAvatar(c, face); }});
  }
  out.push_back({"prop_undo.png", 128, 128, "shop prop: undo scroll", DrawPropUndo});
  out.push_back({"prop_hint.png", 128, 128, "shop prop: hint lantern", DrawPropHint});
  out.push_back({"gold_pack.png", 128, 128, "heap of gold ingots", DrawGoldPack});
  out.push_back({"gomoku.png", 256, 256, "application icon", DrawAppIcon});
}

}  // namespace gomoku
