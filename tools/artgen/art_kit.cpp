/*
 * Draws the shared motifs from sizes given by the caller, so that they scale with the picture.
 * Stones and ingots are stacked from back to front straight onto the canvas, and the order of the
 * draw calls decides what hides what. Gloss and WithShadow work on a temporary canvas of the same
 * size first, because clipping or shadowing must affect just the new paint. WoodPaint draws
 * nothing itself: it returns a paint that computes a colour for each point asked for.
 */
#include "tools/artgen/art_kit.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/noise.h"
#include "tools/artgen/palette.h"

namespace gomoku {

void DropShadow(Canvas& canvas, const Shape& shape, Vec2 offset, float softness, float opacity) {
  canvas.Draw(Translate(shape, offset), palette::kShadow, {opacity, softness});
}

void Gloss(Canvas& canvas, const Shape& within, Box box, float opacity) {
  Canvas sheen(canvas.Width(), canvas.Height());
  // Half the box's height as corner radius gives the sheen fully round ends; a box 30 px high gets
  // a radius of 15.
  sheen.Draw(RoundRect(box, box.Height() * 0.5f),
             Paint::Linear({0, box.y0}, {0, box.y1},
                           {{0.0f, WithAlpha(palette::kWhite, opacity)},
                            {1.0f, WithAlpha(palette::kWhite, 0.0f)}}));
  sheen.Mask(within);
  canvas.Composite(sheen);
}

void WithShadow(Canvas& canvas, const std::function<void(Canvas&)>& draw, float sigma, int dx,
                int dy, float opacity) {
  // The layer has the canvas's size, so draw uses the same coordinates. draw runs once, and its
  // result serves both as the source of the shadow and as the picture laid over it.
  Canvas layer(canvas.Width(), canvas.Height());
  draw(layer);
  canvas.Composite(layer.ShadowOf(WithAlpha(palette::kShadow, opacity), sigma, dx, dy));
  canvas.Composite(layer);
}

void DrawStone(Canvas& canvas, Vec2 centre, float radius, bool black, float shadow) {
  const float r = radius;
  // Two shadows: a wide one for height and a tight one for contact. At radius 30 they sit 4.8 and
  // 1.8 px lower, with softness 10.5 and 3. A shadow of 0 leaves both out.
  if (shadow > 0.0f) {
    canvas.Draw(Circle(centre + Vec2{r * 0.06f, r * 0.16f}, r * 0.98f), palette::kShadow,
                {0.45f * shadow, r * 0.35f});
    canvas.Draw(Circle(centre + Vec2{r * 0.02f, r * 0.06f}, r), palette::kShadow,
                {0.35f * shadow, r * 0.1f});
  }
  const Shape body = Circle(centre, r);
  // The light lies about 0.53 r up and left of the centre, so the far edge is 1.53 r away.
  // Gradient radii of 1.45 r and 1.5 r therefore reach their darkest colour just before that edge.
  const Vec2 light = centre + Vec2{-r * 0.35f, -r * 0.4f};
  if (black) {
    canvas.Draw(body, Paint::Radial(light, r * 1.45f,
                                    {{0.0f, Hex(0x5C5753)},
                                     {0.35f, Hex(0x34302D)},
                                     {0.75f, Hex(0x1A1716)},
                                     {1.0f, Hex(0x0C0A09)}}));
    // Light thrown back from the board: a faint crescent along the lower edge.
    canvas.Draw(Subtract(Grow(body, -r * 0.05f), Circle(centre - Vec2{r * 0.08f, r * 0.2f}, r)),
                WithAlpha(Hex(0xB08A66), 0.3f), {1.0f, r * 0.12f});
  } else {
    canvas.Draw(body, Paint::Radial(light, r * 1.5f,
                                    {{0.0f, Hex(0xFFFFFF)},
                                     {0.4f, Hex(0xF6F3EC)},
                                     {0.78f, Hex(0xE2DBCD)},
                                     {1.0f, Hex(0xBDB3A2)}}));
  }
  // The sharp window highlight and a broad soft sheen around it.
  const Vec2 spot = centre + Vec2{-r * 0.34f, -r * 0.4f};
  canvas.Draw(Rotate(Ellipse(spot, r * 0.42f, r * 0.26f), -0.6f, spot),
              WithAlpha(palette::kWhite, black ? 0.16f : 0.45f), {1.0f, r * 0.35f});
  canvas.Draw(Rotate(Ellipse(spot, r * 0.2f, r * 0.11f), -0.6f, spot),
              WithAlpha(palette::kWhite, black ? 0.7f : 0.95f), {1.0f, r * 0.1f});
  // A thin darker rim keeps the edge crisp against any background.
  canvas.Draw(Outline(Grow(body, -0.6f), 1.2f),
              WithAlpha(black ? Hex(0x000000) : Hex(0x9C927F), black ? 0.5f : 0.45f));
}

Paint WoodPaint(uint32_t seed, const WoodLook& look) {
  const ValueNoise wander(seed);
  // Separate seeds keep the fibres and patches from following the waves of the growth lines.
  const ValueNoise fibres(seed * 7 + 3);
  const ValueNoise patches(seed * 13 + 5);
  // Captures by value, because the paint is used after this call has returned; look is copied
  // along with the noises.
  return Paint::Custom([=](Vec2 p) {
    // Long gentle waves: the growth lines drift slowly along the grain.
    const float bend = (wander.Fbm(p.x * 0.0022f, p.y * 0.0035f, 3) - 0.5f) * look.waviness * 10;
    // The whole part numbers the growth line and the fraction is the place within it, so
    // ring_spacing must not be zero.
    const float across = (p.y + bend) / look.ring_spacing;
    const float ring = std::floor(across);
    const float phase = across - ring;
    // Each growth line has its own weight; a fainter second line follows it.
    const float weight = 0.45f + 0.55f * Hash(seed, static_cast<int32_t>(ring));
    // Bell curves centred at 0.5 and 0.78 of the spacing, or 13 and about 20 px for a spacing of
    // 26. Both are almost zero at the ends, so the change of weight from one line to the next
    // leaves no visible step.
    const float u = (phase - 0.5f) / 0.11f;
    const float v = (phase - 0.78f) / 0.05f;
    const float main_line = std::exp(-u * u);
    const float echo = 0.35f * std::exp(-v * v);
    const float line = weight * (main_line + echo);
    const float fibre = fibres.Fbm(p.x * 0.012f, (p.y + bend) * 0.4f, 3);
    const float patch = patches.Fbm(p.x * 0.0025f, p.y * 0.004f, 3);
    float t = look.contrast * line + look.fibre * (fibre - 0.5f) * 2.0f + 0.4f * (patch - 0.5f);
    // The 0.2 is the tone of plain wood between lines. A full line with contrast 0.5 and neutral
    // noise comes to 0.7; the clamp keeps strong looks within the two colours.
    t = std::clamp(t + 0.2f, 0.0f, 1.0f);
    return Mix(look.light, look.dark, t);
  });
}

void DrawIngot(Canvas& canvas, Vec2 centre, float width) {
  const float w = width;
  // Turns fractions of the width into canvas points, with negative y above the centre.
  auto at = [&](float x, float y) { return centre + Vec2{x * w, y * w}; };
  // The boat: a wide belly whose top edge dips in the middle, so its two ends
  // curl up into ears.
  const Shape body = Subtract(Ellipse(at(0.0f, -0.05f), 0.5f * w, 0.28f * w),
                              Ellipse(at(0.0f, -0.3f), 0.4f * w, 0.3f * w));
  const Shape hollow = Ellipse(at(0.0f, -0.1f), 0.38f * w, 0.1f * w);
  const Shape dome = Ellipse(at(0.0f, -0.1f), 0.22f * w, 0.19f * w);

  canvas.Draw(Ellipse(at(0.02f, 0.22f), 0.44f * w, 0.07f * w), palette::kShadow, {0.3f, 0.08f * w});
  // Hollow and dome come before the body, so the front wall covers their lower parts and the dome
  // seems to sit inside.
  canvas.Draw(hollow, Paint::Linear(at(0, -0.2f), at(0, 0.0f),
                                    {{0.0f, palette::kGoldDark}, {1.0f, Hex(0x8A5A0C)}}));
  canvas.Draw(dome,
              Paint::Radial(at(-0.07f, -0.18f), 0.3f * w,
                            {{0.0f, Hex(0xFFF4C4)}, {0.4f, Hex(0xFFCB52)}, {1.0f, Hex(0xCC8614)}}));
  canvas.Draw(
      body, Paint::Linear(at(0, -0.17f), at(0, 0.23f),
                          {{0.0f, Hex(0xFFE38C)}, {0.45f, palette::kGold}, {1.0f, Hex(0xB0740E)}}));
  // Shine: a streak on the dome, a glint along the belly and on each ear.
  canvas.Draw(Rotate(Ellipse(at(-0.08f, -0.17f), 0.08f * w, 0.045f * w), -0.5f, at(-0.08f, -0.17f)),
              WithAlpha(palette::kWhite, 0.85f), {1.0f, 0.03f * w});
  canvas.Draw(Intersect(body, Ellipse(at(-0.12f, 0.06f), 0.2f * w, 0.035f * w)),
              WithAlpha(palette::kWhite, 0.45f), {1.0f, 0.03f * w});
  for (float side : {-1.0f, 1.0f})
    canvas.Draw(Intersect(body, Circle(at(side * 0.42f, -0.1f), 0.05f * w)),
                WithAlpha(palette::kWhite, 0.5f), {1.0f, 0.03f * w});
  // The line thins with the ingot but stays at least 1 px: width 84 gives about 1.2, and widths
  // below about 71 give 1.
  const float edge = std::max(1.0f, 0.014f * w);
  canvas.Draw(Outline(body, edge), WithAlpha(Hex(0x8A5A0C), 0.55f));
  // Takes the body away first, so the dome's outline does not run across the front wall.
  canvas.Draw(Outline(Subtract(dome, body), edge), WithAlpha(Hex(0x8A5A0C), 0.45f));
}

Shape Sparkle(Vec2 at, float radius) {
  const float r = radius;
  // Half the thickness of each arm: two slim diamonds, one lying and one standing, cross at the
  // centre. Growing them by 0.5 px keeps the thin tips from fading out.
  const float waist = 0.18f * r;
  return Union(
      Grow(Polygon({at + Vec2{-r, 0}, at + Vec2{0, -waist}, at + Vec2{r, 0}, at + Vec2{0, waist}}),
           0.5f),
      Grow(Polygon({at + Vec2{0, -r}, at + Vec2{waist, 0}, at + Vec2{0, r}, at + Vec2{-waist, 0}}),
           0.5f));
}

}  // namespace gomoku
