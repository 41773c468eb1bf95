/*
 * Draws by asking a distance function about pixel centres. A shape is a closure giving the signed
 * distance at a point, plus a box that limits where it is asked; combining shapes wraps their
 * closures in a new one and derives a new box. Canvas::Draw walks that box, turns each distance
 * into a coverage, asks the paint for a colour and lets Put blend it in. Paints hand out straight
 * colours while canvas pixels are premultiplied, so the conversion happens in Put, and layer
 * operations work on premultiplied values directly.
 */
#include "tools/artgen/raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gomoku {

namespace {

// Stands for "nowhere near": the distance of a shape with no points, and the inside-out starting
// box that the first UnionBox replaces. Coordinates have to stay well below it.
constexpr float kFar = 1.0e5f;
constexpr Box kEverywhere{-kFar, -kFar, kFar, kFar};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Box UnionBox(const Box& a, const Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that do not overlap give x0 > x1 or y0 > y1. Such an inverted box counts as empty, because
// the loops over it run zero times.
Box IntersectBox(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Vec2 RotateVec(Vec2 v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Premultiplied colour of a stop list at t in [0, 1].
Color SampleStops(const std::vector<ColorStop>& stops, float t) {
  if (stops.empty()) return {};
  // Stops are blended premultiplied so that a clear stop adds no colour of its own. Halfway from
  // opaque red to clear black is (0.5, 0, 0, 0.5), which unpremultiplies to pure red at half
  // alpha.
  auto premul = [](Color c) { return Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a}; };
  if (t <= stops.front().at) return premul(stops.front().color);
  if (t >= stops.back().at) return premul(stops.back().color);
  for (size_t i = 1; i < stops.size(); ++i) {
    // Two stops at the same position make a hard step: t exactly there takes the earlier colour,
    // and anything beyond blends on from the later one.
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      const float u = span > 0.0f ? (t - stops[i - 1].at) / span : 1.0f;
      return Mix(premul(stops[i - 1].color), premul(stops[i].color), u);
    }
  }
  return premul(stops.back().color);
}

Color Unpremultiply(Color c) {
  // Dividing by an alpha near zero would blow up the colour, so such a pixel becomes fully clear.
  if (c.a <= 1e-6f) return {};
  return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

// The edge itself is half covered and the fade reaches feather / 2 to each side: with feather 1,
// distance -0.5 gives 1 and +0.5 gives 0. Wider feathers are eased at both ends, so with feather 4
// a distance of 1 gives t = 0.25 and coverage 0.156. feather must be above zero.
float Coverage(float distance, float feather) {
  if (feather <= 1.5f) return Clamp01(0.5f - distance / feather);
  const float t = Clamp01(0.5f - distance / feather);
  return t * t * (3.0f - 2.0f * t);
}

// Box blur of one line of premultiplied pixels, stride floats apart, in place.
void BoxBlurLine(float* line, int count, int stride, int radius, std::vector<float>& scratch) {
  // The line is overwritten while the window still needs its old values, so they are read from
  // this copy.
  scratch.assign(static_cast<size_t>(count) * 4, 0.0f);
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < 4; ++c) scratch[static_cast<size_t>(i) * 4 + c] = line[i * stride + c];
  // The divisor stays the full window width at the ends too, which makes pixels beyond the line
  // count as clear and lets the picture fade there.
  const float scale = 1.0f / static_cast<float>(2 * radius + 1);
  float sum[4] = {0, 0, 0, 0};
  for (int i = 0; i <= std::min(radius, count - 1); ++i)
    for (int c = 0; c < 4; ++c) sum[c] += scratch[static_cast<size_t>(i) * 4 + c];
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < 4; ++c) line[i * stride + c] = sum[c] * scale;
    // Slides the window to pixel i + 1 instead of summing it again, so the cost does not depend on
    // the radius. With radius 2 and i = 3, pixel 6 enters and pixel 1 leaves, giving 2 to 6 for
    // pixel 4.
    const int enter = i + radius + 1;
    const int leave = i - radius;
    for (int c = 0; c < 4; ++c) {
      if (enter < count) sum[c] += scratch[static_cast<size_t>(enter) * 4 + c];
      if (leave >= 0) sum[c] -= scratch[static_cast<size_t>(leave) * 4 + c];
    }
  }
}

// Radii of three box blurs that together approximate a Gaussian of sigma.
std::vector<int> BoxRadii(float sigma) {
  constexpr int kPasses = 3;
  // The width three equal boxes would need to match the Gaussian's variance. It is rarely an odd
  // whole number, so the passes use the odd widths around it, which keep each box centred on its
  // pixel.
  const float ideal = std::sqrt(12.0f * sigma * sigma / kPasses + 1.0f);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const float m_ideal =
      (12.0f * sigma * sigma - kPasses * lower * lower - 4.0f * kPasses * lower - 3.0f * kPasses) /
      (-4.0f * lower - 4.0f);
  // m passes take the lower width and the rest the upper. For sigma 2, ideal is 4.12, so the
  // widths are 3 and 5; m_ideal is 1.5 and rounds to 2, giving radii 1, 1, 2.
  const int m = static_cast<int>(std::lround(m_ideal));
  std::vector<int> radii;
  for (int i = 0; i < kPasses; ++i) radii.push_back(((i < m ? lower : upper) - 1) / 2);
  return radii;
}

}  // namespace

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float Length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

Vec2 Polar(Vec2 centre, float radius, float angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

Color Hex(unsigned rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Color Lighter(Color c, float amount) {
  // Takes the alpha of c, so that Mix changes the colour and leaves the opacity alone.
  Color white{1.0f, 1.0f, 1.0f, c.a};
  return Mix(c, white, amount);
}

Color Darker(Color c, float amount) {
  Color black{0.0f, 0.0f, 0.0f, c.a};
  return Mix(c, black, amount);
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// ---- Shapes ----

Shape Circle(Vec2 centre, float radius) {
  return Shape({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius},
               [=](Vec2 p) { return Length(p - centre) - radius; });
}

Shape Ellipse(Vec2 centre, float rx, float ry) {
  // The value at the centre, where the formula below would be 0 / 0: the distance to the nearest
  // edge lies along the shorter radius.
  const float inside = -std::min(rx, ry);
  return Shape({centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry}, [=](Vec2 p) {
    const Vec2 d = p - centre;
    // k0 is 1 on the edge, and dividing by k1 turns the excess into approximate pixels. With rx 4
    // and ry 2, the point 6 to the right has k0 = 1.5 and k1 = 0.375, so the result is 2. Both
    // radii must be non-zero.
    const float k0 = Length({d.x / rx, d.y / ry});
    const float k1 = Length({d.x / (rx * rx), d.y / (ry * ry)});
    if (k1 < 1e-6f) return inside;
    return k0 * (k0 - 1.0f) / k1;
  });
}

Shape RoundRect(Box box, float radius) {
  const Vec2 centre = box.Centre();
  const Vec2 half{box.Width() * 0.5f, box.Height() * 0.5f};
  // A corner cannot be rounder than half the shorter side, so a large radius gives a pill or a
  // circle.
  const float r = std::min({radius, half.x, half.y});
  return Shape(box, [=](Vec2 p) {
    // qx and qy are measured from the centre of the nearest corner's circle. When both are
    // positive the corner's round decides; otherwise the nearer straight side does.
    const float qx = std::abs(p.x - centre.x) - half.x + r;
    const float qy = std::abs(p.y - centre.y) - half.y + r;
    const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
  });
}

Shape Capsule(Vec2 a, Vec2 b, float radius) {
  const Box bounds{std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius,
                   std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius};
  const Vec2 ba = b - a;
  // The floor keeps a segment of no length from dividing by zero; h is then 0 and the capsule
  // becomes a circle around a.
  const float len2 = std::max(Dot(ba, ba), 1e-12f);
  return Shape(bounds, [=](Vec2 p) {
    const Vec2 pa = p - a;
    const float h = Clamp01(Dot(pa, ba) / len2);
    return Length(pa - ba * h) - radius;
  });
}

Shape Polygon(std::vector<Vec2> points) {
  Box bounds{kFar, kFar, -kFar, -kFar};
  for (const Vec2& v : points) bounds = UnionBox(bounds, {v.x, v.y, v.x, v.y});
  return Shape(bounds, [pts = std::move(points)](Vec2 p) {
    const size_t n = pts.size();
    if (n < 3) return kFar;
    float d = Dot(p - pts[0], p - pts[0]);
    float sign = 1.0f;
    // j trails i and starts at the last point, so the closing edge is included and the first point
    // need not be repeated.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      const Vec2 e = pts[j] - pts[i];
      const Vec2 w = p - pts[i];
      const Vec2 b = w - e * Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-12f));
      // Squared distances are compared and the root is taken once, after the loop.
      d = std::min(d, Dot(b, b));
      // One end of the edge's height range counts and the other does not, so a line through a
      // shared corner crosses once, not twice. Each edge crossed to one side of p flips the sign:
      // an odd number means inside, and areas the outline covers twice come out as holes.
      const bool c1 = p.y >= pts[i].y;
      const bool c2 = p.y < pts[j].y;
      const bool c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
  });
}

Shape Polyline(std::vector<Vec2> points, float width) {
  const float r = width * 0.5f;
  Box bounds{kFar, kFar, -kFar, -kFar};
  for (const Vec2& v : points) bounds = UnionBox(bounds, {v.x - r, v.y - r, v.x + r, v.y + r});
  return Shape(bounds, [pts = std::move(points), r](Vec2 p) {
    float d = kFar;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec2 ba = pts[i + 1] - pts[i];
      const Vec2 pa = p - pts[i];
      const float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f));
      d = std::min(d, Length(pa - ba * h));
    }
    // A single point has no segment to measure, so it is drawn as a dot of the line's width.
    if (pts.size() == 1) d = Length(p - pts[0]);
    return d - r;
  });
}

std::vector<Vec2> Bezier(Vec2 a, Vec2 b, Vec2 c, int segments) {
  std::vector<Vec2> points;
  for (int i = 0; i <= segments; ++i) {
    // segments must be at least 1, as 0 would divide by zero. The result has segments + 1 points.
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    const float u = 1.0f - t;
    points.push_back(a * (u * u) + b * (2.0f * u * t) + c * (t * t));
  }
  return points;
}

Shape Arc(Vec2 centre, float radius, float from, float to, float width) {
  const float reach = radius + width * 0.5f;
  const Vec2 start = Polar(centre, radius, from);
  const Vec2 end = Polar(centre, radius, to);
  const float span = to - from;
  constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
  return Shape({centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach},
               [=](Vec2 p) {
                 const Vec2 d = p - centre;
                 float angle = std::atan2(d.y, d.x) - from;
                 // Wraps the angle into one turn counted from the start, because atan2 jumps at
                 // the -x axis. For from = 3 and a point at -3, the difference -6 becomes 0.28,
                 // just past the start.
                 angle -= kTurn * std::floor(angle / kTurn);
                 // Within the sweep the nearest point lies on the circle; beyond it the nearer end
                 // decides, which forms the round caps. If to is less than from, only the caps
                 // remain.
                 if (angle <= span) return std::abs(Length(d) - radius) - width * 0.5f;
                 return std::min(Length(p - start), Length(p - end)) - width * 0.5f;
               });
}

Shape HalfPlane(Vec2 p, Vec2 normal) {
  // A unit normal makes the result a distance in pixels, so the edge is equally sharp whatever
  // length the caller passes.
  const float len = std::max(Length(normal), 1e-12f);
  const Vec2 n{normal.x / len, normal.y / len};
  return Shape(kEverywhere, [=](Vec2 q) { return Dot(q - p, n); });
}

Shape Below(float x0, float step, std::vector<float> crest, float bottom) {
  // y grows downwards, so the top of the box is the smallest crest value.
  float top = bottom;
  for (float y : crest) top = std::min(top, y);
  const float x1 = x0 + step * static_cast<float>(crest.size() - 1);
  return Shape({x0, top, x1, bottom}, [=, crest = std::move(crest)](Vec2 p) {
    const float u = std::clamp((p.x - x0) / step, 0.0f, static_cast<float>(crest.size() - 1));
    // Stops one short of the last entry, so its right end gives t = 1 instead of reading past the
    // list. With x0 = 0 and step 10, x = 25 gives u = 2.5, hence i = 2 and t = 0.5. crest needs at
    // least two entries.
    const size_t i = std::min(static_cast<size_t>(u), crest.size() - 2);
    const float t = u - static_cast<float>(i);
    const float y = crest[i] + (crest[i + 1] - crest[i]) * t;
    const float slope = (crest[i + 1] - crest[i]) / step;
    // Distance to the curve measured across it, not straight down.
    const float to_crest = (y - p.y) / std::sqrt(1.0f + slope * slope);
    return std::max(to_crest, p.y - bottom);
  });
}

Shape Union(Shape a, Shape b) {
  // Read before the shapes are moved into the closure, which would leave them empty; the other
  // combining functions keep the same order.
  const Box bounds = UnionBox(a.Bounds(), b.Bounds());
  return Shape(bounds,
               [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a.At(p), b.At(p)); });
}

Shape Union(std::initializer_list<Shape> shapes) {
  std::vector<Shape> all(shapes);
  Box bounds{kFar, kFar, -kFar, -kFar};
  for (const Shape& s : all) bounds = UnionBox(bounds, s.Bounds());
  return Shape(bounds, [all = std::move(all)](Vec2 p) {
    float d = kFar;
    for (const Shape& s : all) d = std::min(d, s.At(p));
    return d;
  });
}

Shape SmoothUnion(Shape a, Shape b, float radius) {
  const Box bounds = UnionBox(a.Bounds(), b.Bounds());
  return Shape(bounds, [a = std::move(a), b = std::move(b), radius](Vec2 p) {
    const float da = a.At(p);
    const float db = b.At(p);
    // Where the two distances differ by radius or more, h is 0 or 1 and this is a plain union.
    // Where they are equal, the result drops by radius / 4, so a radius of 8 fills the corner by 2
    // pixels. radius must be above zero.
    const float h = Clamp01(0.5f + 0.5f * (db - da) / radius);
    return db + (da - db) * h - radius * h * (1.0f - h);
  });
}

Shape Intersect(Shape a, Shape b) {
  const Box bounds = IntersectBox(a.Bounds(), b.Bounds());
  return Shape(bounds,
               [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a.At(p), b.At(p)); });
}

Shape Subtract(Shape a, Shape b) {
  // Cutting away never adds area, so the box of a still holds the result.
  const Box bounds = a.Bounds();
  return Shape(
      bounds, [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a.At(p), -b.At(p)); });
}

Shape Grow(Shape s, float amount) {
  // Shrinking keeps the old box, which is larger than needed but still holds the shape.
  const Box bounds = s.Bounds().Inset(-std::max(amount, 0.0f));
  return Shape(bounds, [s = std::move(s), amount](Vec2 p) { return s.At(p) - amount; });
}

Shape Outline(Shape s, float width) {
  const Box bounds = s.Bounds().Inset(-width * 0.5f);
  return Shape(bounds,
               [s = std::move(s), width](Vec2 p) { return std::abs(s.At(p)) - width * 0.5f; });
}

Shape Translate(Shape s, Vec2 by) {
  const Box bounds = s.Bounds().Moved(by);
  return Shape(bounds, [s = std::move(s), by](Vec2 p) { return s.At(p - by); });
}

Shape Rotate(Shape s, float angle, Vec2 about) {
  // b refers into s, so it has to be used before s is moved below.
  const Box& b = s.Bounds();
  Box bounds{kFar, kFar, -kFar, -kFar};
  for (Vec2 corner : {Vec2{b.x0, b.y0}, Vec2{b.x1, b.y0}, Vec2{b.x0, b.y1}, Vec2{b.x1, b.y1}}) {
    const Vec2 r = RotateVec(corner - about, angle) + about;
    bounds = UnionBox(bounds, {r.x, r.y, r.x, r.y});
  }
  // Asking about the point turned back by the angle is the same as turning the shape. Sine and
  // cosine are worked out once here, not for each pixel.
  const float c = std::cos(-angle);
  const float sn = std::sin(-angle);
  return Shape(bounds, [s = std::move(s), about, c, sn](Vec2 p) {
    const Vec2 d = p - about;
    return s.At({d.x * c - d.y * sn + about.x, d.x * sn + d.y * c + about.y});
  });
}

// ---- Paints ----

Paint Paint::Solid(Color c) {
  return Paint([c](Vec2) { return c; });
}

Paint Paint::Linear(Vec2 from, Vec2 to, std::vector<ColorStop> stops) {
  const Vec2 axis = to - from;
  const float len2 = std::max(Dot(axis, axis), 1e-12f);
  return Paint([=, stops = std::move(stops)](Vec2 p) {
    // The position is the projection on the axis as a fraction of its length; points before or
    // past the ends take the first or last stop's colour.
    return Unpremultiply(SampleStops(stops, Dot(p - from, axis) / len2));
  });
}

Paint Paint::Radial(Vec2 centre, float radius, std::vector<ColorStop> stops, float y_scale) {
  return Paint([=, stops = std::move(stops)](Vec2 p) {
    const Vec2 d = p - centre;
    // Dividing y by y_scale squashes the circles: with radius 10 and y_scale 0.5, a point 5 below
    // the centre is already at position 1. Neither value may be zero.
    return Unpremultiply(SampleStops(stops, Length({d.x, d.y / y_scale}) / radius));
  });
}

Paint Paint::Custom(Function f) { return Paint(std::move(f)); }

Color Paint::At(Vec2 p) const { return f_(p); }

// ---- Canvas ----

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0.0f) {}

Box Canvas::Bounds() const {
  return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
}

void Canvas::Put(float* dst, Color c, float coverage, Blend blend) {
  // c is straight and dst premultiplied, so the colour is multiplied by its alpha here and nowhere
  // earlier.
  const float a = c.a * coverage;
  switch (blend) {
    case Blend::kOver: {
      const float keep = 1.0f - a;
      dst[0] = c.r * a + dst[0] * keep;
      dst[1] = c.g * a + dst[1] * keep;
      dst[2] = c.b * a + dst[2] * keep;
      dst[3] = a + dst[3] * keep;
      break;
    }
    case Blend::kErase:
      // Scaling the colour along with the alpha keeps the pixel premultiplied.
      for (int i = 0; i < 4; ++i) dst[i] *= 1.0f - a;
      break;
  }
}

void Canvas::Draw(const Shape& shape, const Paint& paint, const Ink& ink) {
  const float reach = ink.feather;
  // The box is widened so the soft edge outside the shape is not cut off, then clipped to the
  // canvas. The clip keeps Pixel within the buffer and bounds an endless shape such as HalfPlane
  // before the casts to int.
  const Box area = IntersectBox(shape.Bounds().Inset(-reach - 1.0f), Bounds());
  const int x0 = static_cast<int>(std::floor(area.x0));
  const int y0 = static_cast<int>(std::floor(area.y0));
  const int x1 = static_cast<int>(std::ceil(area.x1));
  const int y1 = static_cast<int>(std::ceil(area.y1));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float coverage = Coverage(shape.At(p), ink.feather) * ink.opacity;
      if (coverage <= 0.0f) continue;
      Put(Pixel(x, y), paint.At(p), coverage, ink.blend);
    }
  }
}

void Canvas::Draw(const Shape& shape, Color color, const Ink& ink) {
  Draw(shape, Paint::Solid(color), ink);
}

void Canvas::Fill(const Paint& paint, float opacity) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      Put(Pixel(x, y), paint.At({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}),
          opacity, Blend::kOver);
}

void Canvas::Composite(const Canvas& layer, int dx, int dy, float opacity, Blend blend) {
  // The overlap in this canvas's coordinates. With dx = -3 it starts at column 0 and reads the
  // layer from column 3.
  const int x0 = std::max(0, dx);
  const int y0 = std::max(0, dy);
  const int x1 = std::min(width_, dx + layer.width_);
  const int y1 = std::min(height_, dy + layer.height_);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float* src = layer.Pixel(x - dx, y - dy);
      if (src[3] <= 0.0f) continue;
      float* dst = Pixel(x, y);
      const float a = src[3] * opacity;
      switch (blend) {
        case Blend::kOver:
          // The layer is already premultiplied, so only opacity scales it; multiplying by its
          // alpha again would darken soft edges.
          for (int i = 0; i < 4; ++i) dst[i] = src[i] * opacity + dst[i] * (1.0f - a);
          break;
        case Blend::kErase:
          for (int i = 0; i < 4; ++i) dst[i] *= 1.0f - a;
          break;
      }
    }
  }
}

void Canvas::Blur(float sigma) {
  if (sigma <= 0.0f) return;
  std::vector<float> scratch;
  for (int radius : BoxRadii(sigma)) {
    // A small sigma such as 0.3 yields boxes one pixel wide, which change nothing.
    if (radius <= 0) continue;
    // Rows step 4 floats from pixel to pixel, columns a whole row. Blurring one axis after the
    // other equals a square box blur at far less cost.
    for (int y = 0; y < height_; ++y) BoxBlurLine(Pixel(0, y), width_, 4, radius, scratch);
    for (int x = 0; x < width_; ++x) BoxBlurLine(Pixel(x, 0), height_, width_ * 4, radius, scratch);
  }
}

void Canvas::Mask(const Shape& shape, float feather) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float* px = Pixel(x, y);
      if (px[3] <= 0.0f) continue;
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const Box& b = shape.Bounds();
      // Visits the whole canvas, since what lies outside the shape has to be cleared; the box test
      // spares asking the shape about distant pixels.
      const bool near = p.x >= b.x0 - feather && p.x <= b.x1 + feather && p.y >= b.y0 - feather &&
                        p.y <= b.y1 + feather;
      const float keep = near ? Coverage(shape.At(p), feather) : 0.0f;
      for (int i = 0; i < 4; ++i) px[i] *= keep;
    }
  }
}

Canvas Canvas::ShadowOf(Color color, float sigma, int dx, int dy) const {
  Canvas shadow(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const int sx = x - dx;
      const int sy = y - dy;
      if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
      // Only the alpha of the source is read, so its colours do not matter, and color.a sets the
      // strength of the shadow.
      const float a = Pixel(sx, sy)[3] * color.a;
      float* px = shadow.Pixel(x, y);
      px[0] = color.r * a;
      px[1] = color.g * a;
      px[2] = color.b * a;
      px[3] = a;
    }
  }
  // Blurred after the move and on a canvas of the same size, so whatever is pushed past the edge
  // is lost. Leave room around the drawing for dx, dy and the blur.
  shadow.Blur(sigma);
  return shadow;
}

}  // namespace gomoku
