// The drawing surface of the art generator: an RGBA picture of float pixels
// and the anti-aliased shapes, paints and layer operations every picture is
// built from.
//
//   Vec2, Box ...... points and axis-aligned boxes, in pixels (pixel (x, y)
//                    covers [x, x+1) x [y, y+1); its centre is at x+0.5, y+0.5)
//   Color .......... straight (not premultiplied) RGBA in [0, 1]: Hex, Mix,
//                    Lighter, Darker, WithAlpha
//   Shape .......... a region given by its signed distance in pixels (negative
//                    inside): Circle, Ellipse, RoundRect, Capsule, Polygon, Arc,
//                    HalfPlane, Below, Polyline; combined with Union, SmoothUnion,
//                    Intersect, Subtract, Grow, Outline, Translate, Rotate;
//                    Bezier samples a curve into points for Polygon and Polyline
//   Paint .......... what fills a shape: Solid, Linear and Radial gradients
//                    through colour stops, or any function of the position
//   Canvas ......... the picture: Draw (a shape with a paint, anti-aliased or
//                    feathered, painted over or erasing), Fill, Composite
//                    (another canvas on top), Blur, Mask, ShadowOf, and the
//                    pixels themselves
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

namespace gomoku {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline Vec2 operator*(float k, Vec2 a) { return {a.x * k, a.y * k}; }
float Dot(Vec2 a, Vec2 b);
float Length(Vec2 a);
// The point at angle radians (0 = +x, clockwise on screen since y points down).
Vec2 Polar(Vec2 centre, float radius, float angle);

struct Box {
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;

  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  Vec2 Centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
  Box Inset(float d) const { return {x0 + d, y0 + d, x1 - d, y1 - d}; }
  Box Moved(Vec2 d) const { return {x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y}; }
};

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

// 0xRRGGBB.
Color Hex(unsigned rgb, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color Lighter(Color c, float amount);  // toward white
Color Darker(Color c, float amount);   // toward black
Color WithAlpha(Color c, float alpha);

class Shape {
 public:
  using Distance = std::function<float(Vec2)>;

  // bounds must hold every point where the distance is negative.
  Shape(Box bounds, Distance distance) : bounds_(bounds), distance_(std::move(distance)) {}

  float At(Vec2 p) const { return distance_(p); }
  const Box& Bounds() const { return bounds_; }

 private:
  Box bounds_;
  Distance distance_;
};

Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, float rx, float ry);
Shape RoundRect(Box box, float radius);
// Every point within radius of the segment a-b: a thick line with round caps.
Shape Capsule(Vec2 a, Vec2 b, float radius);
// A closed polygon, either winding.
Shape Polygon(std::vector<Vec2> points);
// A line of the given width through the points, with round joins and caps.
Shape Polyline(std::vector<Vec2> points, float width);
// A stroke of the given width along the circle of radius around centre, from
// angle from to angle to (radians, increasing clockwise), with round caps.
Shape Arc(Vec2 centre, float radius, float from, float to, float width);
// Everything on the side of the line through p that normal points away from.
Shape HalfPlane(Vec2 p, Vec2 normal);
// Everything below a curve (and above bottom): crest[i] is the curve's height
// at x0 + i * step, joined by straight lines. Cheap for long hilly outlines.
Shape Below(float x0, float step, std::vector<float> crest, float bottom);

Shape Union(Shape a, Shape b);
Shape Union(std::initializer_list<Shape> shapes);
// A union whose inside corners are filled with a round of about radius.
Shape SmoothUnion(Shape a, Shape b, float radius);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// Moves the edge outwards by amount (inwards when negative); corners round.
Shape Grow(Shape s, float amount);
// A band of the given width centred on the edge of s.
Shape Outline(Shape s, float width);
Shape Translate(Shape s, Vec2 by);
Shape Rotate(Shape s, float angle, Vec2 about);

// Points along the quadratic Bezier curve from a to c pulled towards b, a and
// c included.
std::vector<Vec2> Bezier(Vec2 a, Vec2 b, Vec2 c, int segments = 16);

struct ColorStop {
  float at = 0.0f;
  Color color;
};

class Paint {
 public:
  using Function = std::function<Color(Vec2)>;

  static Paint Solid(Color c);
  // Along the line from -> to; stops at positions 0..1 (ascending).
  static Paint Linear(Vec2 from, Vec2 to, std::vector<ColorStop> stops);
  // By distance from centre, 0 at the centre, 1 at radius; y_scale squashes
  // the circles into ellipses (radius along y = radius * y_scale).
  static Paint Radial(Vec2 centre, float radius, std::vector<ColorStop> stops,
                      float y_scale = 1.0f);
  static Paint Custom(Function f);

  Color At(Vec2 p) const;

 private:
  explicit Paint(Function f) : f_(std::move(f)) {}
  Function f_;
};

enum class Blend {
  kOver,   // paint on top
  kErase,  // cut the shape out of what is there
};

struct Ink {
  float opacity = 1.0f;
  // Width of the soft edge in pixels: 1 is a crisp anti-aliased edge, larger
  // values fade the shape out across its edge (cheap soft shadows and glows).
  float feather = 1.0f;
  Blend blend = Blend::kOver;
};

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Box Bounds() const;

  void Draw(const Shape& shape, const Paint& paint, const Ink& ink = {});
  void Draw(const Shape& shape, Color color, const Ink& ink = {});
  // Paints every pixel.
  void Fill(const Paint& paint, float opacity = 1.0f);
  // Lays layer on top, its origin at (dx, dy).
  void Composite(const Canvas& layer, int dx = 0, int dy = 0, float opacity = 1.0f,
                 Blend blend = Blend::kOver);
  // A close approximation of a Gaussian blur with the given standard
  // deviation (three box blurs per axis); pixels beyond the edge are clear.
  void Blur(float sigma);
  // Keeps only what lies inside shape.
  void Mask(const Shape& shape, float feather = 1.0f);
  // The silhouette of this canvas in colour, blurred and moved: a drop shadow
  // to composite under it.
  Canvas ShadowOf(Color color, float sigma, int dx, int dy) const;

  // Premultiplied RGBA floats, row by row, four a pixel.
  const float* Data() const { return pixels_.data(); }

 private:
  float* Pixel(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  const float* Pixel(int x, int y) const {
    return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  }
  void Put(float* dst, Color c, float coverage, Blend blend);

  int width_;
  int height_;
  std::vector<float> pixels_;  // premultiplied RGBA, row by row
};

}  // namespace gomoku
