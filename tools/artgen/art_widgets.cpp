/*
 * Paints the interface pieces by stacking shapes back to front: a shadow or light edge first, then
 * the body, then the face, gloss and rim. AddWidgetPictures ties each drawing function to a file
 * name and a pixel size, and nothing is painted until the stored function is called with a canvas.
 * Coordinates are pixels with y growing downwards, written for those registered sizes, so a
 * changed size needs changed boxes too. The functions share only constants, so the pictures can be
 * drawn in any order.
 */
#include "tools/artgen/art_widgets.h"

#include <cmath>
#include <numbers>

#include "tools/artgen/art_kit.h"
#include "tools/artgen/palette.h"

namespace gomoku {

namespace {

using namespace palette;

constexpr float kPi = std::numbers::pi_v<float>;

// Both ends of the gradient have x 0, so the colour depends on y alone. Callers pass the edges of
// the box they fill, which makes the ramp span the whole shape.
Paint Vertical(float y0, float y1, Color top, Color bottom) {
  return Paint::Linear({0, y0}, {0, y1}, {{0.0f, top}, {1.0f, bottom}});
}

void DrawPanel(Canvas& c) {
  // Leaves 8 px at the sides and 10 below for the shadow, which is shifted 4 down. The corner ends
  // at 8 + 28 = 36, inside the 44 px slice inset.
  const Box body{8, 6, 120, 118};
  const Shape outer = RoundRect(body, 28);
  DropShadow(c, outer, {0, 4}, 12, 0.3f);
  c.Draw(outer, Vertical(body.y0, body.y1, Hex(0xE2C497), kPanelBorder));
  const Box face = body.Inset(3);
  // Radius 25 is the outer 28 less the 3 px inset, which keeps the border equally wide round the
  // corners.
  const Shape inner = RoundRect(face, 25);
  c.Draw(inner, Vertical(face.y0, face.y1, kPanel, Hex(0xFBF0DC)));
  // A thin light line inside the face; the intersection keeps it off the border.
  c.Draw(Intersect(Outline(Grow(inner, -1.5f), 1.5f), inner), WithAlpha(kWhite, 0.7f));
}

void DrawTitlePlate(Canvas& c) {
  const Box body{6, 6, 122, 84};
  const Shape outer = RoundRect(body, 20);
  DropShadow(c, outer, {0, 4}, 10, 0.35f);
  c.Draw(outer, Vertical(body.y0, body.y1, Hex(0xFFD979), kGoldDark));
  const Box face = body.Inset(4);
  // The radii shrink with the insets, 20 - 4 = 16 here and 16 - 5 = 11 for the gold line, so all
  // the corners stay concentric.
  const Shape inner = RoundRect(face, 16);
  c.Draw(inner, Vertical(face.y0, face.y1, Hex(0xE46A4E), kVermilionDark));
  // The gloss box ends at y 10 + 30 = 40, level with the slice inset.
  Gloss(c, inner, {face.x0 + 4, face.y0 + 2, face.x1 - 4, face.y0 + 30}, 0.28f);
  c.Draw(Outline(RoundRect(face.Inset(5), 11), 1.5f), WithAlpha(Hex(0xFFD36B), 0.75f));
}

// The colours of one kind of button. The face runs from top to base, and the alpha of border
// decides which way DrawButton paints it.
struct ButtonLook {
  Color top;
  Color base;
  Color lip;
  Color border;  // alpha 0 for none
  float gloss = 0.35f;
};

// A rounded button face on a darker lip; pressed, the face sinks onto the lip.
void DrawButton(Canvas& c, const ButtonLook& look, bool pressed) {
  // Pressing moves the face from 4..84 to 9..89 while the lip's bottom only goes from 90 to 91, so
  // the visible lip shrinks from 6 px to 2.
  const float sink = pressed ? 5.0f : 0.0f;
  const Box face{4, 4 + sink, 92, 84 + sink};
  const Box lip{4, 8 + sink, 92, 90 + (pressed ? 1.0f : 0.0f)};
  const Shape lip_shape = RoundRect(lip, 26);
  const Shape face_shape = RoundRect(face, 26);
  DropShadow(c, lip_shape, {0, pressed ? 1.0f : 3.0f}, pressed ? 5.0f : 8.0f, 0.35f);
  // The joint silhouette is filled with the border colour, then lip and face are laid on it 2.5 px
  // smaller, with radius 26 - 2.5 = 23.5. What stays uncovered is the border.
  if (look.border.a > 0.0f) {
    c.Draw(Union(lip_shape, face_shape), look.border);
    c.Draw(RoundRect(lip.Inset(2.5f), 23.5f), look.lip);
    const Shape inner = RoundRect(face.Inset(2.5f), 23.5f);
    c.Draw(inner, Vertical(face.y0, face.y1, look.top, look.base));
    Gloss(c, inner, {face.x0 + 8, face.y0 + 4, face.x1 - 8, face.y0 + 34}, look.gloss);
    // Bordered buttons end here, without the lip gradient and bright rim below.
    return;
  }
  c.Draw(lip_shape, Vertical(lip.y0, lip.y1, look.lip, Darker(look.lip, 0.15f)));
  c.Draw(face_shape, Vertical(face.y0, face.y1, look.top, look.base));
  Gloss(c, face_shape, {face.x0 + 7, face.y0 + 3, face.x1 - 7, face.y0 + 36}, look.gloss);
  // A faint bright rim along the top edge of the face, fading down the sides.
  c.Draw(Outline(Grow(face_shape, -1.2f), 1.4f),
         Paint::Linear({0, face.y0}, {0, face.y0 + 30},
                       {{0.0f, WithAlpha(kWhite, 0.4f)}, {1.0f, WithAlpha(kWhite, 0.0f)}}));
}

// Pressed, the face takes on some of the lip's colour, so it darkens without
// turning grey.
ButtonLook Pressed(ButtonLook look) {
  // look is a copy, so the normal picture keeps its colours. The lip is left as it is, being the
  // colour both mixes lean towards.
  look.top = Mix(look.top, look.lip, 0.2f);
  look.base = Mix(look.base, look.lip, 0.25f);
  look.gloss *= 0.5f;
  return look;
}

// Only kSecondary names a border colour.
const ButtonLook kPrimary{Hex(0xEC7A5C), kVermilion, kVermilionDark, {}, 0.35f};
const ButtonLook kSecondary{Hex(0xFFF8EA), Hex(0xF1DCB8), Hex(0xC99A5E), kWoodDark, 0.5f};
const ButtonLook kGreen{Hex(0x6DBA88), kJade, kJadeDark, {}, 0.35f};
const ButtonLook kGoldButton{Hex(0xFFD66E), kGold, kGoldDark, {}, 0.45f};

// A single shape, with neither lip nor gloss.
void DrawDisabled(Canvas& c) {
  const Box face{4, 4, 92, 88};
  const Shape shape = RoundRect(face, 26);
  DropShadow(c, shape, {0, 2}, 6, 0.18f);
  c.Draw(shape, Vertical(face.y0, face.y1, Hex(0xC6BFB4), kDisabled));
  c.Draw(Outline(Grow(shape, -1.0f), 2.0f), WithAlpha(Hex(0x9C9488), 0.6f));
}

void DrawTab(Canvas& c, bool on) {
  // Both states use the same box and radius, so the outline stays put when one picture replaces
  // the other.
  const Box face{4, 4, 92, 88};
  const Shape shape = RoundRect(face, 24);
  if (on) {
    DropShadow(c, shape, {0, 3}, 7, 0.3f);
    c.Draw(shape, Vertical(face.y0, face.y1, Hex(0xE8704F), kVermilionDark));
    Gloss(c, shape, {face.x0 + 7, face.y0 + 3, face.x1 - 7, face.y0 + 34}, 0.3f);
  } else {
    c.Draw(shape, kPanelBorder);
    const Shape inner = RoundRect(face.Inset(3), 21);
    c.Draw(inner, Vertical(face.y0, face.y1, kPanel, Hex(0xF6E6CA)));
  }
}

void DrawPill(Canvas& c) {
  const Box body{2, 4, 94, 60};
  // Radius 28 is half of the 56 px height, which makes the ends half circles. A new height needs a
  // new radius.
  const Shape shape = RoundRect(body, 28);
  c.Draw(shape, WithAlpha(Hex(0x2E1C0E), 0.55f));
  c.Draw(Outline(Grow(shape, -0.75f), 1.5f), WithAlpha(kWhite, 0.12f));
}

void DrawInput(Canvas& c) {
  const Box body{4, 4, 92, 92};
  const Shape outer = RoundRect(body, 18);
  c.Draw(Translate(outer, {0, 1.5f}), WithAlpha(kWhite, 0.8f));  // lower lip catches light
  // Covers the light copy except for a 1.5 px sliver at the bottom, so it must be drawn second.
  c.Draw(outer, Hex(0xC9A57A));
  const Shape inner = RoundRect(body.Inset(2.5f), 15.5f);
  c.Draw(inner, kWhite);
  // Shadow cast by the top edge: the field is sunk into the panel.
  c.Draw(Subtract(inner, Translate(inner, {0, 4})), WithAlpha(kShadow, 0.16f), {1.0f, 5.0f});
}

void DrawRow(Canvas& c) {
  const Box body{4, 3, 92, 90};
  const Shape outer = RoundRect(body, 20);
  DropShadow(c, outer, {0, 3}, 6, 0.22f);
  c.Draw(outer, Hex(0xD9B27C));
  const Shape inner = RoundRect(body.Inset(2), 18);
  c.Draw(inner, Vertical(body.y0, body.y1, Hex(0xFBEBD0), Hex(0xF0D6AC)));
  c.Draw(Outline(Grow(inner, -1.0f), 1.5f),
         Paint::Linear({0, body.y0}, {0, body.y0 + 30},
                       {{0.0f, WithAlpha(kWhite, 0.7f)}, {1.0f, WithAlpha(kWhite, 0.0f)}}));
}

// Draws the whole switch in one state. The track is 48 px high with radius 24, so its ends are
// half circles.
void DrawSwitch(Canvas& c, bool on) {
  const Box track{4, 8, 116, 56};
  const Shape shape = RoundRect(track, 24);
  c.Draw(Translate(shape, {0, 1.5f}), WithAlpha(kWhite, 0.6f));
  if (on) {
    c.Draw(shape, Vertical(track.y0, track.y1, kJadeDark, kJade));
  } else {
    c.Draw(shape, Vertical(track.y0, track.y1, Hex(0xA69E92), Hex(0xC9C2B7)));
  }
  // The track minus itself moved 4 px down leaves a crescent under the top edge, which is shaded
  // to make the track look sunken.
  c.Draw(Subtract(shape, Translate(shape, {0, 4})), WithAlpha(kShadow, 0.25f), {1.0f, 5.0f});
  // The knob sits on the centre of an end cap: 4 + 24 = 28 or 116 - 24 = 92. With radius 20 it
  // keeps 4 px to the track's end.
  const Vec2 knob{on ? 92.0f : 28.0f, 31.0f};
  // The knob's shadow stays on the track, so the "on" picture laid over the
  // "off" one hides every trace of the other knob.
  Canvas shadow(c.Width(), c.Height());
  shadow.Draw(Circle(knob + Vec2{0, 3}, 20), kShadow, {0.35f, 6});
  // The mask needs a canvas of its own, as masking c would also cut off the light edge drawn below
  // the track.
  shadow.Mask(shape);
  c.Composite(shadow);
  c.Draw(Circle(knob, 20), Paint::Linear(knob - Vec2{0, 20}, knob + Vec2{0, 20},
                                         {{0.0f, kWhite}, {1.0f, Hex(0xEFE8DC)}}));
  c.Draw(Outline(Circle(knob, 19.5f), 1.0f), WithAlpha(Hex(0x9C927F), 0.35f));
}

// A five-pointed star, one point straight up.
Shape Star(Vec2 centre, float outer, float inner) {
  // Ten corners, 36 degrees apart, alternate between the outer and inner radius. The first lies at
  // -90 degrees, which is up because y grows downwards.
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    const float angle = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    points.push_back(Polar(centre, i % 2 == 0 ? outer : inner, angle));
  }
  return Polygon(std::move(points));
}

void DrawBadge(Canvas& c) {
  const Vec2 centre{32, 31};
  DropShadow(c, Circle(centre, 27), {0, 2}, 5, 0.35f);
  c.Draw(Circle(centre, 27), kWhite);
  // Radius 23.5 on the white disc of 27 leaves a 3.5 px white ring.
  const Shape red = Circle(centre, 23.5f);
  c.Draw(red,
         Paint::Radial(centre - Vec2{6, 8}, 30, {{0.0f, Hex(0xF07A5C)}, {1.0f, Hex(0xC23C26)}}));
  Gloss(c, red, {14, 9, 50, 30}, 0.3f);
  c.Draw(Grow(Star(centre + Vec2{0, 1}, 13, 5.6f), 1.0f), kWhite);
}

}  // namespace

// Appends to out and leaves what it already holds. The insets appear here only as words in the
// descriptions.
void AddWidgetPictures(std::vector<Picture>& out) {
  out.push_back({"panel.png", 128, 128, "cream panel, nine-slice inset 44", DrawPanel});
  out.push_back({"panel_title.png", 128, 96, "vermilion title plate, inset 40", DrawTitlePlate});
  struct Kind {
    const char* name;
    ButtonLook look;
  };
  for (const Kind& kind : {Kind{"primary", kPrimary}, Kind{"secondary", kSecondary},
                           Kind{"green", kGreen}, Kind{"gold", kGoldButton}}) {
    // The drawing functions run after this loop has ended, so they capture a copy of the look and
    // no reference to kind.
    const ButtonLook look = kind.look;
    out.push_back({std::string("btn_") + kind.name + ".png", 96, 96, "button, inset 32",
                   [look](Canvas& c) { DrawButton(c, look, false); }});
    out.push_back({std::string("btn_") + kind.name + "_pressed.png", 96, 96,
                   "pressed button, inset 32",
                   [look](Canvas& c) { DrawButton(c, Pressed(look), true); }});
  }
  out.push_back({"btn_disabled.png", 96, 96, "disabled button, inset 32", DrawDisabled});
  out.push_back(
      {"tab_on.png", 96, 96, "selected tab, inset 32", [](Canvas& c) { DrawTab(c, true); }});
  out.push_back({"tab_off.png", 96, 96, "tab, inset 32", [](Canvas& c) { DrawTab(c, false); }});
  out.push_back({"pill.png", 96, 64, "translucent pill, inset 30", DrawPill});
  out.push_back({"input_bg.png", 96, 96, "text field, inset 32", DrawInput});
  out.push_back({"row_bg.png", 96, 96, "list row card, inset 32", DrawRow});
  out.push_back(
      {"switch_off.png", 120, 64, "toggle switch, off", [](Canvas& c) { DrawSwitch(c, false); }});
  out.push_back(
      {"switch_on.png", 120, 64, "toggle switch, on", [](Canvas& c) { DrawSwitch(c, true); }});
  out.push_back({"mark_new.png", 64, 64, "red badge with a star", DrawBadge});
}

}  // namespace gomoku
