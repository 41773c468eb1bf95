/*
 * Builds the toolbar, menu and home-page icons out of geometric shapes and adds them to the
 * generator's picture list. A line icon is a function returning one Shape on a 96 x 96 grid, with
 * the colour left to DrawLineIcon. Mode symbols paint several coloured parts on a 128 x 128 layer,
 * which DrawModeSymbol then lays over its own shadow. The list entries wrap these functions, so no
 * drawing happens until an entry's draw function runs. Coordinates are pixels with y growing
 * downward, so angles from pi to 2 * pi trace the upper half of a circle.
 */
#include "tools/artgen/art_icons.h"

#include <cmath>
#include <numbers>
#include <string>

#include "tools/artgen/art_kit.h"
#include "tools/artgen/palette.h"

namespace gomoku {

namespace {

using namespace palette;

constexpr float kPi = std::numbers::pi_v<float>;

// ---- Line icons: 96 x 96, one brown stroke weight ----

constexpr float kStroke = 7.0f;

// Capsule takes a radius, so the stroke width is halved here; Path and Ring pass the full width.
Shape Line(Vec2 a, Vec2 b) { return Capsule(a, b, kStroke / 2); }

Shape Path(std::vector<Vec2> points) { return Polyline(std::move(points), kStroke); }

// The edge of a shape as a stroke lying just inside it.
Shape Edge(const Shape& s) { return Outline(Grow(s, -kStroke / 2), kStroke); }

Shape Ring(Vec2 centre, float radius) { return Arc(centre, radius, 0.0f, 2 * kPi, kStroke); }

// Joins point lists end to end (the shared point once).
std::vector<Vec2> Join(std::initializer_list<std::vector<Vec2>> parts) {
  std::vector<Vec2> all;
  // Compares neighbours only, so a point that comes back later, such as the start of a closed
  // outline, is kept.
  for (const auto& part : parts)
    for (const Vec2& p : part)
      if (all.empty() || Length(all.back() - p) > 1e-3f) all.push_back(p);
  return all;
}

// A chevron arrow head with its point at tip, pointing along direction.
Shape ArrowHead(Vec2 tip, Vec2 direction, float size) {
  const float len = Length(direction);
  // A vector of length size pointing away from the tip. The division needs a direction that is not
  // zero.
  const Vec2 back{-direction.x / len * size, -direction.y / len * size};
  auto turn = [](Vec2 v, float a) {
    return Vec2{v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
  };
  // Turning back by 0.8 radians either way gives the two barbs, which open to about 92 degrees.
  return Path({tip + turn(back, 0.8f), tip, tip + turn(back, -0.8f)});
}

Shape GearIcon() {
  const Vec2 c{48, 48};
  Shape gear = Circle(c, 28);
  for (int i = 0; i < 8; ++i) {
    // The tooth spans y 10 to 28 while the disc's top is at y 20, so 10 px stick out and 8 px
    // overlap for the smooth join. The loop turns this one tooth in steps of 45 degrees.
    const Shape tooth = RoundRect({c.x - 7.5f, c.y - 38, c.x + 7.5f, c.y - 20}, 3.5f);
    gear = SmoothUnion(gear, Rotate(tooth, static_cast<float>(i) * kPi / 4, c), 3.0f);
  }
  // The hole is cut after the teeth are joined; 28 - 21 leaves a rim 7 px thick, the same as
  // kStroke.
  return Union(Subtract(gear, Circle(c, 21)), Ring(c, 9.5f));
}

Shape ReplayIcon() {
  const Vec2 c{50, 50};
  const float r = 29;
  // Starts at the upper left and sweeps 288 degrees, which leaves a gap of 72 degrees for the
  // arrow head.
  const float start = -0.75f * kPi;
  const Shape arc = Arc(c, r, start, start + 1.6f * kPi, kStroke);
  // The arrow head at the open end, pointing back round the circle.
  const Vec2 tip = Polar(c, r, start);
  // The tangent for growing angles is (-sin, cos); its negative points out of the arc's start into
  // the gap. The head is pushed 2 px that way, clear of the stroke's end.
  const Vec2 backwards{std::sin(start), -std::cos(start)};
  const Shape head = ArrowHead(tip + backwards * 2.0f, backwards, 13);
  const Shape hands = Path({c + Vec2{0, -15}, c, c + Vec2{11, 8}});
  return Union({arc, head, hands});
}

Shape BookIcon() {
  // Each page runs from the top of the spine out to the edge, down, and back to the foot of the
  // spine. The right page mirrors the left about x = 48, so change both together; the spine line
  // closes them.
  const std::vector<Vec2> left = Join(
      {Bezier({48, 28}, {32, 18}, {14, 24}), {{14, 72}}, Bezier({14, 72}, {32, 66}, {48, 76})});
  const std::vector<Vec2> right = Join(
      {Bezier({48, 28}, {64, 18}, {82, 24}), {{82, 72}}, Bezier({82, 72}, {64, 66}, {48, 76})});
  return Union({Path(left), Path(right), Line({48, 28}, {48, 76}),
                Capsule({24, 38}, {38, 40}, 2.5f), Capsule({24, 50}, {38, 52}, 2.5f),
                Capsule({58, 40}, {72, 38}, 2.5f), Capsule({58, 52}, {72, 50}, 2.5f)});
}

Shape BagIcon() {
  const Shape body = Edge(RoundRect({18, 34, 78, 84}, 10));
  // The half circle ends at x = 48 - 14 = 34 and 48 + 14 = 62, where the two legs carry it down
  // past the bag's top edge.
  const Shape handle = Arc({48, 36}, 14, kPi, 2 * kPi, kStroke);
  const Shape handle_legs = Union(Line({34, 36}, {34, 44}), Line({62, 36}, {62, 44}));
  return Union({body, handle, handle_legs});
}

Shape BellIcon() {
  const Shape dome = Circle({48, 42}, 20);
  const Shape flare = Polygon({{28, 42}, {68, 42}, {76, 68}, {20, 68}});
  const Shape bell = SmoothUnion(dome, Grow(flare, 1), 6);
  // HalfPlane keeps the side its normal points away from, here y above 66. That removes the
  // outline's bottom stroke, and the wider rim line at y 68 takes its place.
  const Shape body = Intersect(Edge(bell), HalfPlane({0, 66}, {0, 1}));
  return Union({body, Line({16, 68}, {80, 68}), Arc({48, 74}, 7, 0.1f * kPi, 0.9f * kPi, kStroke),
                Line({48, 14}, {48, 20})});
}

Shape MenuIcon() {
  return Union({Line({20, 28}, {76, 28}), Line({20, 48}, {76, 48}), Line({20, 68}, {76, 68})});
}

Shape CloseIcon() { return Union(Line({26, 26}, {70, 70}), Line({70, 26}, {26, 70})); }

Shape BackIcon() { return Union(Line({22, 48}, {76, 48}), Path({{42, 28}, {22, 48}, {42, 68}})); }

Shape MoreIcon() {
  Shape all = Edge(RoundRect({16, 16, 44, 44}, 8));
  // Squares of 28 px start at 16 and 52, leaving a gap of 52 - 44 = 8 px. The first pair spells
  // out its type so that the others can be bare braces.
  for (auto [x, y] : {std::pair{52.0f, 16.0f}, {16.0f, 52.0f}, {52.0f, 52.0f}})
    all = Union(all, Edge(RoundRect({x, y, x + 28, y + 28}, 8)));
  return all;
}

Shape UndoIcon() {
  const Shape top = Line({30, 32}, {52, 32});
  // The right half of a circle, from (52, 32) to (52, 72), the very points where the top and
  // bottom lines end.
  const Shape turn = Arc({52, 52}, 20, -0.5f * kPi, 0.5f * kPi, kStroke);
  const Shape bottom = Line({52, 72}, {30, 72});
  const Shape head = Path({{38, 18}, {24, 32}, {38, 46}});
  return Union({top, turn, bottom, head});
}

Shape BulbIcon() {
  const Shape glass = SmoothUnion(Circle({48, 40}, 24), RoundRect({37, 50, 59, 66}, 3), 8);
  // Cutting the outline at y 64 leaves the neck open, so the first base line at y 70 stands apart
  // from the glass.
  const Shape bulb = Intersect(Edge(glass), HalfPlane({0, 64}, {0, 1}));
  const Shape base = Union(Line({37, 70}, {59, 70}), Line({41, 80}, {55, 80}));
  const Shape shine = Arc({48, 40}, 13, 1.05f * kPi, 1.45f * kPi, 4.5f);
  return Union({bulb, base, shine});
}

Shape VideoIcon() {
  const Shape frame = Edge(RoundRect({14, 22, 82, 74}, 14));
  // The corners average to (48, 48), the middle of the frame; keep that when moving one of them,
  // or the triangle looks off centre.
  const Shape play = Grow(Polygon({{42, 37}, {42, 59}, {60, 48}}), 2.5f);
  return Union(frame, play);
}

Shape NoteIcon() {
  const Shape heads = Union(Rotate(Ellipse({30, 70}, 11, 8.5f), -0.35f, {30, 70}),
                            Rotate(Ellipse({68, 62}, 11, 8.5f), -0.35f, {68, 62}));
  // The second note is the first moved by (38, -8), heads and stems alike. The stems stand 8 px
  // right of the head centres, inside the heads' half width of 11.
  const Shape stems = Union(Line({38, 66}, {38, 24}), Line({76, 58}, {76, 16}));
  const Shape beam = Grow(Polygon({{38, 22}, {76, 13}, {76, 24}, {38, 33}}), 1.5f);
  return Union({heads, stems, beam});
}

Shape SpeakerIcon() {
  const Shape box =
      Edge(Grow(Polygon({{20, 38}, {32, 38}, {48, 24}, {48, 72}, {32, 58}, {20, 58}}), 2));
  // Both sound waves share this centre. With radii 14 and 28 the space between them is 14 - 7 = 7
  // px, one stroke wide.
  const Vec2 c{50, 48};
  return Union({box, Arc(c, 14, -0.28f * kPi, 0.28f * kPi, kStroke),
                Arc(c, 28, -0.3f * kPi, 0.3f * kPi, kStroke)});
}

Shape TickIcon() { return Path({{20, 50}, {40, 70}, {76, 30}}); }

Shape HeadsetIcon() {
  // The band ends at x 20 and 76, inside the ear cups, so its ends are hidden. The boom likewise
  // starts inside the right cup and ends at the microphone.
  const Shape band = Arc({48, 50}, 28, kPi, 2 * kPi, kStroke);
  const Shape cups = Union(RoundRect({14, 46, 30, 72}, 7), RoundRect({66, 46, 82, 72}, 7));
  const Shape boom = Path(Bezier({74, 70}, {72, 84}, {54, 84}));
  const Shape mic = Capsule({50, 84}, {54, 84}, 5);
  return Union({band, cups, boom, mic});
}

Shape ShieldIcon() {
  // Runs clockwise from the top point back to it, with the left side mirroring the right about x =
  // 48. Join drops the corners where one curve hands over to the next.
  const std::vector<Vec2> outline = Join({{{48, 14}},
                                          Bezier({48, 14}, {64, 24}, {78, 24}),
                                          Bezier({78, 24}, {80, 66}, {48, 84}),
                                          Bezier({48, 84}, {16, 66}, {18, 24}),
                                          Bezier({18, 24}, {32, 24}, {48, 14})});
  return Union(Edge(Polygon(outline)), Path({{35, 48}, {45, 58}, {62, 38}}));
}

Shape LogoutIcon() {
  // The door frame is left open on its right side, so the arrow can pass out through the gap at y
  // 48.
  const Shape door = Path({{50, 20}, {20, 20}, {20, 76}, {50, 76}});
  const Shape arrow = Union(Line({38, 48}, {80, 48}), Path({{64, 32}, {80, 48}, {64, 64}}));
  return Union(door, arrow);
}

void DrawLineIcon(Canvas& c, const Shape& icon) { c.Draw(icon, kInk); }

// ---- Full-colour icons ----

void DrawCloseRound(Canvas& c) {
  // The centre sits above the middle to make room for the shadow: 46 + 40 + 3 = 89 leaves 7 px of
  // the 96 for its blur.
  const Vec2 centre{48, 46};
  DropShadow(c, Circle(centre, 40), {0, 3}, 7, 0.35f);
  c.Draw(Circle(centre, 40),
         Paint::Linear({0, 6}, {0, 86}, {{0.0f, kWhite}, {1.0f, Hex(0xF0E2C8)}}));
  // A radius 5 px smaller than the disc below leaves a cream ring around the red.
  const Shape red = Circle(centre, 35);
  c.Draw(red, Paint::Linear({0, 11}, {0, 81}, {{0.0f, Hex(0xEC7A5C)}, {1.0f, kVermilionDark}}));
  Gloss(c, red, {24, 14, 72, 44}, 0.3f);
  const Shape x = Union(Capsule(centre + Vec2{-14, -14}, centre + Vec2{14, 14}, 5),
                        Capsule(centre + Vec2{14, -14}, centre + Vec2{-14, 14}, 5));
  // The dark copy goes first and 1.5 px lower, so just its lower edge shows beneath the white
  // cross.
  c.Draw(Translate(x, {0, 1.5f}), WithAlpha(kVermilionDark, 0.8f));
  c.Draw(x, kWhite);
}

void DrawGoldIcon(Canvas& c) {
  // A wide, faint glow that has to be drawn before the ingot to stay behind it.
  c.Draw(Circle({48, 50}, 26), WithAlpha(Hex(0xFFD36B), 0.45f), {1.0f, 36});
  DrawIngot(c, {48, 56}, 84);
  c.Draw(Sparkle({74, 22}, 10), kWhite);
  c.Draw(Sparkle({20, 40}, 5), WithAlpha(kWhite, 0.85f));
}

void DrawLockIcon(Canvas& c) {
  // The shackle: steel, a band bent into an arch.
  const Shape shackle =
      Union(Arc({48, 40}, 17, kPi, 2 * kPi, 9),
            Union(Capsule({31, 40}, {31, 50}, 4.5f), Capsule({65, 40}, {65, 50}, 4.5f)));
  // The shackle is finished before the body, which starts at y 44 and hides the legs' ends at y
  // 50. The legs' radius of 4.5 is half the arc's width of 9, so the joints do not show.
  DropShadow(c, shackle, {0, 2}, 4, 0.3f);
  c.Draw(shackle, Paint::Linear({26, 0}, {70, 0},
                                {{0.0f, Hex(0x8F877C)},
                                 {0.35f, Hex(0xE4DED4)},
                                 {0.7f, Hex(0xA79F93)},
                                 {1.0f, Hex(0x7A7268)}}));
  const Box body{20, 44, 76, 86};
  const Shape shape = RoundRect(body, 11);
  DropShadow(c, shape, {0, 3}, 6, 0.35f);
  c.Draw(shape, Paint::Linear({0, body.y0}, {0, body.y1},
                              {{0.0f, Hex(0xFFD978)}, {0.55f, kGold}, {1.0f, kGoldDark}}));
  Gloss(c, shape, {24, 46, 72, 62}, 0.45f);
  // Shrinking by half the line's width keeps the 1.5 px line inside the body's edge.
  c.Draw(Outline(Grow(shape, -0.75f), 1.5f), WithAlpha(Hex(0x8A5A0C), 0.5f));
  const Shape hole =
      Union(Circle({48, 61}, 6), Grow(Polygon({{45, 62}, {51, 62}, {53, 75}, {43, 75}}), 0.5f));
  // A pale copy 1 px lower shows as a lit lip under the dark keyhole, so it must come first.
  c.Draw(Translate(hole, {0, 1}), WithAlpha(kWhite, 0.5f));
  c.Draw(hole, Hex(0x6B4510));
}

// ---- Mode symbols: 128 x 128, white and gold ----

const Color kGoldLight = Hex(0xFFE08A);

// y0 and y1 are canvas positions, not fractions of the shape. Parts painted with the same range,
// such as the trophy's cup, stem and handles, share one continuous gradient.
Paint GoldPaint(float y0, float y1) {
  return Paint::Linear({0, y0}, {0, y1}, {{0.0f, kGoldLight}, {0.55f, kGold}, {1.0f, kGoldDark}});
}

Paint WhitePaint(float y0, float y1) {
  return Paint::Linear({0, y0}, {0, y1}, {{0.0f, kWhite}, {1.0f, Hex(0xF2E6D2)}});
}

// draw works on a separate layer, so a symbol can mask or erase its own parts without touching the
// canvas, and the shadow follows the finished outline.
void DrawModeSymbol(Canvas& c, const std::function<void(Canvas&)>& draw) {
  WithShadow(c, draw, 3.0f, 0, 3, 0.35f);
}

void DrawRobot(Canvas& l) {
  // Painted from back to front: the head, drawn later, covers the antenna's foot and the 4 px by
  // which each ear reaches under it.
  l.Draw(Capsule({64, 16}, {64, 34}, 3), GoldPaint(14, 34));
  l.Draw(Circle({64, 16}, 7), Paint::Radial({61, 13}, 9, {{0.0f, kGoldLight}, {1.0f, kGoldDark}}));
  l.Draw(RoundRect({14, 56, 26, 84}, 5), GoldPaint(56, 84));
  l.Draw(RoundRect({102, 56, 114, 84}, 5), GoldPaint(56, 84));
  const Shape head = RoundRect({22, 32, 106, 108}, 22);
  l.Draw(head, WhitePaint(32, 108));
  const Shape visor = RoundRect({34, 48, 94, 86}, 14);
  l.Draw(visor, GoldPaint(48, 86));
  l.Draw(Outline(visor, 1.5f), WithAlpha(kGoldDark, 0.6f));
  for (float x : {50.0f, 78.0f}) l.Draw(Capsule({x, 61}, {x, 72}, 5.5f), kWhite);
  l.Draw(Capsule({54, 97}, {74, 97}, 2.5f), WithAlpha(kGoldDark, 0.8f));
}

void DrawGlobe(Canvas& l) {
  const Vec2 c{64, 64};
  const Shape disc = Circle(c, 46);
  l.Draw(disc, Paint::Radial(c - Vec2{14, 16}, 64, {{0.0f, kWhite}, {1.0f, Hex(0xF0E2CA)}}));
  // The grid lines get their own layer because Mask cuts all that a canvas holds; on l itself it
  // would act on the symbol as a whole.
  Canvas lines(l.Width(), l.Height());
  const Paint gold = GoldPaint(18, 110);
  lines.Draw(Outline(Ellipse(c, 21, 46), 4.5f), gold);
  lines.Draw(RoundRect({c.x - 2.25f, 18, c.x + 2.25f, 110}, 0), gold);
  for (float dy : {-22.0f, 0.0f, 22.0f}) {
    // Half the disc's width at height dy, from Pythagoras: at dy = 22 it is sqrt(2116 - 484),
    // about 40.4, and at dy = 0 the full 46.
    const float half = std::sqrt(46.0f * 46.0f - dy * dy);
    lines.Draw(Capsule({c.x - half, c.y + dy}, {c.x + half, c.y + dy}, 2.25f), gold);
  }
  // A gold crescent of shade on the lower right turns the disc into a ball.
  lines.Draw(Subtract(disc, Circle(c - Vec2{7, 8}, 46)), WithAlpha(kGold, 0.55f), {1.0f, 6});
  // Cuts off the lines' round ends and the soft edge of the shade where they pass the disc. The
  // rim drawn last covers the cut.
  lines.Mask(disc);
  l.Composite(lines);
  l.Draw(Outline(Grow(disc, -2.5f), 5), gold);
}

void DrawPeople(Canvas& l) {
  // The friend behind, in gold; the player in front, in white, cut clear of it.
  auto person = [](Vec2 head, float scale) {
    // The shoulders are the upper half of an ellipse whose top lies 44 - 26 = 18 units below the
    // head's centre. The head's radius is 15, so a gap of 3 units, times scale, stays between
    // them.
    return Union(Circle(head, 15 * scale),
                 Intersect(Ellipse(head + Vec2{0, 44 * scale}, 30 * scale, 26 * scale),
                           HalfPlane(head + Vec2{0, 44 * scale}, {0, 1})));
  };
  const Shape back = person({84, 38}, 0.9f);
  const Shape front = person({52, 46}, 1.05f);
  l.Draw(back, GoldPaint(20, 100));
  // Erases a margin of 5 px around the front figure. This has to happen after the back figure is
  // drawn and before the front one, or it would remove the wrong parts.
  l.Draw(Grow(front, 5), kWhite, {1.0f, 1.0f, Blend::kErase});
  l.Draw(front, WhitePaint(28, 106));
}

void DrawTwoStones(Canvas& l) {
  l.Draw(Outline(Circle({64, 64}, 54), 4), WithAlpha(kGoldLight, 0.9f));
  // The centres are about 38 px apart and the radii add up to 60, so the stones overlap; the white
  // one, drawn second, lies on top and casts its shadow on the black.
  DrawStone(l, {50, 52}, 30, true, 0.8f);
  DrawStone(l, {78, 78}, 30, false, 0.8f);
}

void DrawTrophy(Canvas& l) {
  const Paint gold = GoldPaint(16, 112);
  // Handles first, so the cup covers their inner ends.
  l.Draw(Arc({32, 44}, 14, 0.5f * kPi, 1.5f * kPi, 7), gold);
  l.Draw(Arc({96, 44}, 14, -0.5f * kPi, 0.5f * kPi, 7), gold);
  // The bowl is the lower half of an ellipse, hanging from the lip at y 30 down to y 78. The stem
  // starts at y 76, so the two overlap by 2 px.
  const Shape cup = Union(RoundRect({30, 18, 98, 30}, 4),
                          Intersect(Ellipse({64, 30}, 34, 48), HalfPlane({0, 30}, {0, -1})));
  l.Draw(cup, gold);
  l.Draw(Intersect(cup, Ellipse({48, 40}, 7, 22)), WithAlpha(kWhite, 0.45f), {1.0f, 4});
  l.Draw(RoundRect({57, 76, 71, 92}, 3), gold);
  l.Draw(RoundRect({40, 92, 88, 112}, 6), WhitePaint(92, 112));
  l.Draw(RoundRect({48, 98, 80, 104}, 3), WithAlpha(kGold, 0.9f));
  std::vector<Vec2> star;
  // Ten corners 36 degrees apart, starting straight up, alternate between radius 15 for the tips
  // and 6.5 for the notches, which gives five points.
  for (int i = 0; i < 10; ++i)
    star.push_back(Polar({64, 46}, i % 2 == 0 ? 15.0f : 6.5f, -kPi / 2 + i * kPi / 5));
  l.Draw(Grow(Polygon(star), 1.0f), kWhite);
}

void DrawTeacup(Canvas& l) {
  // Steam rising in two soft curls.
  for (float x : {52.0f, 74.0f}) {
    // The first curve bends left and the second right, meeting at (x, 28) to make an S that ends
    // just above the cup's rim.
    l.Draw(Polyline(Join({Bezier({x, 46}, {x - 10, 36}, {x, 28}),
                          Bezier({x, 28}, {x + 10, 20}, {x, 10})}),
                    5),
           WithAlpha(kWhite, 0.9f));
  }
  l.Draw(Ellipse({64, 106}, 50, 12), GoldPaint(94, 118));
  l.Draw(Ellipse({64, 103}, 38, 7), WithAlpha(kGoldDark, 0.5f));
  // Handle on the right.
  l.Draw(Arc({98, 72}, 12, -0.5f * kPi, 0.6f * kPi, 7), WhitePaint(60, 86));
  // The lower half of an ellipse, reaching y 102, where the dark patch on the saucer grounds it.
  // It is drawn after the handle to cover the handle's inner ends.
  const Shape bowl = Intersect(Ellipse({64, 56}, 40, 46), HalfPlane({0, 56}, {0, -1}));
  l.Draw(bowl, WhitePaint(56, 102));
  l.Draw(Ellipse({64, 56}, 40, 8), GoldPaint(48, 64));
  l.Draw(Ellipse({64, 57}, 33, 5), Hex(0xC07A2A));
  // A band of gold cloud pattern around the cup.
  Canvas band(l.Width(), l.Height());
  band.Draw(RoundRect({20, 70, 108, 76}, 0), GoldPaint(68, 78));
  for (float x : {40.0f, 64.0f, 88.0f}) band.Draw(Circle({x, 86}, 5), GoldPaint(80, 92));
  // The strip runs from x 20 to 108, wider than the bowl, and is trimmed here to the bowl's curved
  // sides.
  band.Mask(bowl);
  l.Composite(band);
}

}  // namespace

void AddIconPictures(std::vector<Picture>& out) {
  struct Mode {
    const char* name;
    const char* what;
    void (*draw)(Canvas&);
  };
  // The first entry names its type, so the rest can be bare braces. Each name becomes part of a
  // file name: "ai" gives mode_ai.png.
  for (const Mode& m : {Mode{"ai", "home symbol: robot head", DrawRobot},
                        {"online", "home symbol: globe", DrawGlobe},
                        {"friend", "home symbol: two people", DrawPeople},
                        {"two", "home symbol: a black and a white stone", DrawTwoStones},
                        {"challenge", "home symbol: trophy", DrawTrophy},
                        {"parlour", "home symbol: teacup", DrawTeacup}}) {
    // Copies the function pointer, since m refers to a list that is gone once the loop ends while
    // the lambda lives on in out.
    auto draw = m.draw;
    out.push_back({std::string("mode_") + m.name + ".png", 128, 128, m.what,
                   [draw](Canvas& c) { DrawModeSymbol(c, draw); }});
  }
  struct LineIcon {
    const char* name;
    const char* what;
    Shape (*shape)();
  };
  for (const LineIcon& icon : {LineIcon{"setting", "line icon: gear", GearIcon},
                               {"replay", "line icon: clock with arrow", ReplayIcon},
                               {"rule", "line icon: open book", BookIcon},
                               {"shop", "line icon: shopping bag", BagIcon},
                               {"notice", "line icon: bell", BellIcon},
                               {"menu", "line icon: three bars", MenuIcon},
                               {"close", "line icon: cross", CloseIcon},
                               {"back", "line icon: left arrow", BackIcon},
                               {"more", "line icon: 2 x 2 grid", MoreIcon},
                               {"undo", "line icon: curved back arrow", UndoIcon},
                               {"hint", "line icon: light bulb", BulbIcon},
                               {"video", "line icon: play button", VideoIcon},
                               {"music", "line icon: music note", NoteIcon},
                               {"sound", "line icon: speaker", SpeakerIcon},
                               {"check", "line icon: tick", TickIcon},
                               {"service", "line icon: headset", HeadsetIcon},
                               {"privacy", "line icon: shield", ShieldIcon},
                               {"logout", "line icon: door with arrow", LogoutIcon}}) {
    auto shape = icon.shape;
    // shape() is called inside the lambda, so the geometry is built when the picture is drawn, not
    // when it is listed.
    out.push_back({std::string("icon_") + icon.name + ".png", 96, 96, icon.what,
                   [shape](Canvas& c) { DrawLineIcon(c, shape()); }});
  }
  out.push_back({"icon_close_round.png", 96, 96, "round close button", DrawCloseRound});
  out.push_back({"icon_gold.png", 96, 96, "gold ingot", DrawGoldIcon});
  out.push_back({"icon_lock.png", 96, 96, "padlock", DrawLockIcon});
}

}  // namespace gomoku
