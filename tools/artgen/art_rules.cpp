#include "tools/artgen/art_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "tools/artgen/art_kit.h"
#include "tools/artgen/palette.h"

namespace gomoku {

namespace {

using namespace palette;

constexpr float kPi = std::numbers::pi_v<float>;

// ---- Marks ----

// The red cross of a forbidden point, in a pale red disc.
void ForbidMark(Canvas& c, Vec2 at, float r) {
  c.Draw(Circle(at, r), WithAlpha(kVermilion, 0.22f));
  c.Draw(Outline(Circle(at, r), r * 0.14f), kVermilion);
  const float d = r * 0.5f;
  c.Draw(Capsule(at + Vec2{-d, -d}, at + Vec2{d, d}, r * 0.13f), kVermilion);
  c.Draw(Capsule(at + Vec2{-d, d}, at + Vec2{d, -d}, r * 0.13f), kVermilion);
}

// A jade tick in a pale jade disc.
void TickMark(Canvas& c, Vec2 at, float r) {
  c.Draw(Circle(at, r), WithAlpha(kJade, 0.2f));
  c.Draw(Outline(Circle(at, r), r * 0.14f), kJade);
  c.Draw(Polyline({at + Vec2{-r * 0.5f, 0}, at + Vec2{-r * 0.12f, r * 0.4f},
                   at + Vec2{r * 0.52f, -r * 0.38f}},
                  r * 0.24f),
         kJadeDark);
}

// A five-pointed gold star.
Shape Star(Vec2 at, float r) {
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    const float radius = i % 2 == 0 ? r : r * 0.45f;
    points.push_back(Polar(at, radius, -kPi / 2 + static_cast<float>(i) * kPi / 5));
  }
  return Polygon(std::move(points));
}

void GoldStar(Canvas& c, Vec2 at, float r) {
  DropShadow(c, Star(at, r), {0, 3}, 5, 0.3f);
  c.Draw(Star(at, r), Paint::Linear(at - Vec2{0, r}, at + Vec2{0, r},
                                    {{0.0f, Hex(0xFFE38C)}, {1.0f, kGoldDark}}));
  c.Draw(Outline(Star(at, r), 2.0f), WithAlpha(Hex(0x8A5A0C), 0.6f));
}

// A thick arrow from a to b with a triangular head.
void Arrow(Canvas& c, Vec2 a, Vec2 b, float width, Color color) {
  const Vec2 d = b - a;
  const float len = Length(d);
  const Vec2 u{d.x / len, d.y / len};
  const Vec2 n{-u.y, u.x};
  const float head = width * 2.2f;
  const Vec2 base = b - u * head;
  const Shape shaft = Capsule(a, base, width / 2);
  const Shape tip = Grow(Polygon({b, base + n * (head * 0.75f), base - n * (head * 0.75f)}), 2);
  DropShadow(c, Union(shaft, tip), {0, 3}, 5, 0.25f);
  c.Draw(Union(shaft, tip), Paint::Linear(a, b, {{0.0f, Lighter(color, 0.2f)}, {1.0f, color}}));
}

// A plus or minus sign in white on a coloured disc.
void SignBadge(Canvas& c, Vec2 at, float r, bool plus, Color color) {
  DropShadow(c, Circle(at, r), {0, 2}, 4, 0.3f);
  c.Draw(Circle(at, r), color);
  c.Draw(Capsule(at - Vec2{r * 0.5f, 0}, at + Vec2{r * 0.5f, 0}, r * 0.14f), kWhite);
  if (plus) c.Draw(Capsule(at - Vec2{0, r * 0.5f}, at + Vec2{0, r * 0.5f}, r * 0.14f), kWhite);
}

// ---- Board fragments ----

// A piece of a board: wood inside box, lines spacing apart through the whole
// piece, the first at origin.
struct Fragment {
  Vec2 origin;
  float spacing = 0;
  Vec2 At(int i, int j) const {
    return origin + Vec2{spacing * static_cast<float>(i), spacing * static_cast<float>(j)};
  }
};

Fragment DrawFragment(Canvas& c, Box box, float spacing, uint32_t seed) {
  const Shape slab = RoundRect(box, 18);
  DropShadow(c, slab, {0, 5}, 12, 0.35f);
  c.Draw(Translate(slab, {0, 6}), kWoodDark);
  c.Draw(slab, WoodPaint(seed, {Hex(0xF0D09A), Hex(0xC98D4C), 30.0f, 6.0f, 0.3f, 0.12f}));
  const Fragment f{{box.x0 + spacing * 0.75f, box.y0 + spacing * 0.75f}, spacing};
  Canvas lines(c.Width(), c.Height());
  const Color ink = WithAlpha(kInk, 0.75f);
  for (float x = f.origin.x; x < box.x1; x += spacing)
    lines.Draw(RoundRect({x - 1.0f, box.y0, x + 1.0f, box.y1}, 0), ink);
  for (float y = f.origin.y; y < box.y1; y += spacing)
    lines.Draw(RoundRect({box.x0, y - 1.0f, box.x1, y + 1.0f}, 0), ink);
  lines.Mask(slab);
  c.Composite(lines);
  c.Draw(Subtract(slab, Translate(slab, {0, 3})), WithAlpha(kWhite, 0.35f));
  c.Draw(Outline(Grow(slab, -1.0f), 2.0f), WithAlpha(kWoodDark, 0.5f));
  return f;
}

// A soft band along a line of points, under the stones that make it.
void LineGlow(Canvas& c, const Fragment& f, std::pair<int, int> from, std::pair<int, int> to,
              Color color) {
  c.Draw(Capsule(f.At(from.first, from.second), f.At(to.first, to.second), f.spacing * 0.5f),
         WithAlpha(color, 0.28f), {1.0f, 6.0f});
}

void Stones(Canvas& c, const Fragment& f, std::initializer_list<std::pair<int, int>> points,
            bool black) {
  for (auto [i, j] : points) DrawStone(c, f.At(i, j), f.spacing * 0.44f, black, 0.8f);
}

// ---- Forbidden moves: 560 x 460 ----

constexpr Box kWideBoard{20, 16, 540, 444};
constexpr float kBoardStep = 56.0f;

// Five black stones with a gap: the gap would make six.
void DrawOverline(Canvas& c) {
  const Fragment f = DrawFragment(c, kWideBoard, kBoardStep, 81);
  LineGlow(c, f, {1, 3}, {6, 3}, kVermilion);
  Stones(c, f, {{1, 3}, {2, 3}, {3, 3}, {5, 3}, {6, 3}}, true);
  Stones(c, f, {{2, 2}, {4, 5}, {7, 4}, {5, 1}}, false);
  ForbidMark(c, f.At(4, 3), kBoardStep * 0.42f);
}

// Two lines of three through one point: a stone there makes two fours.
void DrawDoubleFour(Canvas& c) {
  const Fragment f = DrawFragment(c, kWideBoard, kBoardStep, 82);
  LineGlow(c, f, {1, 4}, {4, 4}, kVermilion);
  LineGlow(c, f, {4, 1}, {4, 4}, kVermilion);
  Stones(c, f, {{1, 4}, {2, 4}, {3, 4}, {4, 1}, {4, 2}, {4, 3}}, true);
  Stones(c, f, {{0, 4}, {4, 0}, {6, 3}, {6, 5}, {2, 2}}, false);
  ForbidMark(c, f.At(4, 4), kBoardStep * 0.42f);
}

// Two open twos through one point: a stone there makes two open threes.
void DrawDoubleThree(Canvas& c) {
  const Fragment f = DrawFragment(c, kWideBoard, kBoardStep, 83);
  LineGlow(c, f, {3, 4}, {5, 4}, kVermilion);
  LineGlow(c, f, {4, 4}, {6, 2}, kVermilion);
  Stones(c, f, {{3, 4}, {5, 4}, {5, 3}, {6, 2}}, true);
  Stones(c, f, {{1, 1}, {7, 5}, {1, 6}, {3, 2}}, false);
  ForbidMark(c, f.At(4, 4), kBoardStep * 0.42f);
}

// Three cards: Black is bound, White is free, a five wins all the same.
void DrawForbidSummary(Canvas& c) {
  for (int row = 0; row < 3; ++row) {
    const float y0 = 14.0f + 148.0f * static_cast<float>(row);
    const Box card{14, y0, 546, y0 + 134};
    const Shape shape = RoundRect(card, 22);
    DropShadow(c, shape, {0, 4}, 8, 0.25f);
    c.Draw(shape, Paint::Linear({0, card.y0}, {0, card.y1},
                                {{0.0f, Hex(0xFFF9EE)}, {1.0f, Hex(0xF3E2C4)}}));
    c.Draw(Outline(Grow(shape, -1.0f), 2.0f), WithAlpha(kPanelBorder, 0.9f));
  }
  const float mid0 = 14.0f + 67.0f;
  DrawStone(c, {78, mid0}, 38, true);
  ForbidMark(c, {160, mid0}, 30);
  const float mid1 = mid0 + 148.0f;
  DrawStone(c, {78, mid1}, 38, false);
  TickMark(c, {160, mid1}, 30);
  const float mid2 = mid1 + 148.0f;
  // Five in a row across the card, then the star; the caption goes on the right.
  c.Draw(Capsule({46, mid2}, {246, mid2}, 28), WithAlpha(kGold, 0.35f), {1.0f, 6.0f});
  for (int i = 0; i < 5; ++i) DrawStone(c, {46.0f + 50.0f * static_cast<float>(i), mid2}, 22, true);
  GoldStar(c, {306, mid2}, 30);
}

// ---- Score rules: 560 x 460 ----

// A rising ladder of bars, its colours running from first to last.
void Ladder(Canvas& c, Box area, int steps, Color first, Color last) {
  const float gap = 10.0f;
  const float w = (area.Width() - gap * static_cast<float>(steps - 1)) / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps - 1);
    const float h = area.Height() * (0.3f + 0.7f * t);
    const float x0 = area.x0 + static_cast<float>(i) * (w + gap);
    const Shape bar = RoundRect({x0, area.y1 - h, x0 + w, area.y1}, 8);
    DropShadow(c, bar, {0, 3}, 5, 0.25f);
    const Color col = Mix(first, last, t);
    c.Draw(bar, Paint::Linear({0, area.y1 - h}, {0, area.y1},
                              {{0.0f, Lighter(col, 0.25f)}, {1.0f, col}}));
    Gloss(c, bar, {x0, area.y1 - h, x0 + w, area.y1 - h + 20}, 0.25f);
  }
}

// Against the AI: a five won, experience up for a win and down for a loss,
// and the ranks it climbs.
void DrawExperienceRule(Canvas& c) {
  const Fragment f = DrawFragment(c, {20, 16, 300, 296}, 50, 91);
  LineGlow(c, f, {0, 4}, {4, 0}, kGold);
  Stones(c, f, {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}, true);
  Stones(c, f, {{1, 1}, {2, 3}, {3, 3}, {0, 2}}, false);
  Arrow(c, {372, 250}, {372, 60}, 30, kJade);
  SignBadge(c, {372, 270}, 24, true, kJadeDark);
  Arrow(c, {478, 70}, {478, 250}, 30, kVermilion);
  SignBadge(c, {478, 50}, 24, false, kVermilionDark);
  Ladder(c, {30, 326, 530, 446}, 8, Hex(0xC9A27A), kGold);
  DrawStone(c, {504, 300}, 18, true, 0.6f);
}

// Online: two players, the winner's score up and the loser's down, and the
// ranks from the kyu grades through the dan grades.
void DrawOnlineRule(Canvas& c) {
  const Shape disc = Circle({280, 150}, 128);
  c.Draw(disc, WithAlpha(kGold, 0.18f), {1.0f, 30.0f});
  DrawStone(c, {150, 150}, 70, true);
  DrawStone(c, {410, 150}, 70, false);
  Arrow(c, {236, 110}, {324, 110}, 22, kJade);
  Arrow(c, {324, 190}, {236, 190}, 22, kVermilion);
  // Ten kyu bars in ink, then dan bars warming to gold.
  Ladder(c, {30, 300, 250, 446}, 5, Hex(0x8D8478), Hex(0x5A4E42));
  Ladder(c, {270, 300, 530, 446}, 6, kVermilion, kGold);
}

// Challenges: a position to solve, the winning point, and the stages of a
// level passed one by one.
void DrawChallengeRule(Canvas& c) {
  const Fragment f = DrawFragment(c, {130, 14, 430, 290}, 50, 92);
  Stones(c, f, {{1, 2}, {2, 2}, {3, 2}, {2, 3}, {3, 1}}, true);
  Stones(c, f, {{0, 2}, {2, 1}, {1, 3}, {4, 1}, {3, 3}}, false);
  GoldStar(c, f.At(4, 2), 22);
  const float y = 384;
  c.Draw(Capsule({60, y}, {500, y}, 6), WithAlpha(kWoodDark, 0.5f));
  for (int i = 0; i < 5; ++i) {
    const Vec2 at{60.0f + 110.0f * static_cast<float>(i), y};
    const Shape dot = Circle(at, 34);
    DropShadow(c, dot, {0, 3}, 5, 0.3f);
    if (i < 3) {
      c.Draw(dot, Paint::Linear(at - Vec2{0, 34}, at + Vec2{0, 34},
                                {{0.0f, Hex(0xFFE38C)}, {1.0f, kGoldDark}}));
      c.Draw(Polyline({at + Vec2{-14, 0}, at + Vec2{-4, 11}, at + Vec2{15, -11}}, 7), kWhite);
    } else if (i == 3) {
      c.Draw(dot, kVermilion);
      c.Draw(Outline(Circle(at, 40), 4), WithAlpha(kVermilion, 0.5f));
      DrawStone(c, at, 18, true, 0.4f);
    } else {
      c.Draw(dot, kDisabled);
      c.Draw(RoundRect({at.x - 11, at.y - 2, at.x + 11, at.y + 14}, 3), kWhite);
      c.Draw(Arc({at.x, at.y - 4}, 7, kPi, 2 * kPi, 4), kWhite);
    }
  }
}

// ---- Result banners: 420 x 210 ----

void DrawBanner(Canvas& c, bool won) {
  const Color band = won ? kVermilion : Hex(0x6F7F8C);
  const Color deep = won ? kVermilionDark : Hex(0x46525C);
  const Color trim = won ? kGold : Hex(0xC9D1D6);
  // The ribbon's tails, folded behind the band.
  for (float s : {-1.0f, 1.0f}) {
    const float x = 210 + s * 150;
    const Shape tail =
        Polygon({{x, 78}, {x + s * 44, 78}, {x + s * 26, 116}, {x + s * 44, 154}, {x, 154}});
    DropShadow(c, tail, {0, 4}, 6, 0.3f);
    c.Draw(tail, deep);
  }
  const Shape body = RoundRect({40, 58, 380, 140}, 14);
  DropShadow(c, body, {0, 5}, 8, 0.35f);
  c.Draw(body, Paint::Linear({0, 58}, {0, 140}, {{0.0f, Lighter(band, 0.18f)}, {1.0f, band}}));
  c.Draw(Outline(Grow(body, -6), 3), WithAlpha(trim, 0.9f));
  Gloss(c, body, {40, 58, 380, 90}, 0.25f);
  if (won) {
    GoldStar(c, {210, 34}, 28);
    c.Draw(Sparkle({150, 34}, 10), WithAlpha(kGold, 0.95f));
    c.Draw(Sparkle({270, 30}, 12), WithAlpha(kGold, 0.95f));
    c.Draw(Sparkle({60, 170}, 9), WithAlpha(kGold, 0.8f));
    c.Draw(Sparkle({360, 176}, 8), WithAlpha(kGold, 0.8f));
  } else {
    DrawStone(c, {190, 36}, 22, true, 0.6f);
    DrawStone(c, {232, 36}, 22, false, 0.6f);
  }
}

}  // namespace

void AddRulePictures(std::vector<Picture>& out) {
  out.push_back(
      {"result_win.png", 420, 210, "results banner: won", [](Canvas& c) { DrawBanner(c, true); }});
  out.push_back({"result_lose.png", 420, 210, "results banner: lost",
                 [](Canvas& c) { DrawBanner(c, false); }});
  out.push_back({"forbid_0.png", 560, 460, "forbidden move: overline", DrawOverline});
  out.push_back({"forbid_1.png", 560, 460, "forbidden move: double four", DrawDoubleFour});
  out.push_back({"forbid_2.png", 560, 460, "forbidden move: double three", DrawDoubleThree});
  out.push_back({"forbid_3.png", 560, 460, "forbidden moves in short", DrawForbidSummary});
  out.push_back(
      {"score_rule_0.png", 560, 460, "score rule: experience against the AI", DrawExperienceRule});
  out.push_back(
      {"score_rule_1.png", 560, 460, "score rule: online score and ranks", DrawOnlineRule});
  out.push_back({"score_rule_2.png", 560, 460, "score rule: challenges", DrawChallengeRule});
}

}  // namespace gomoku
