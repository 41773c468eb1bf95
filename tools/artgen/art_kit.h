// Motifs shared by several pictures: soft shadows, glossy highlights, the
// Go stones, wood grain and the gold ingot, so a stone or a piece of wood
// looks the same wherever it appears.
//
//   DropShadow ..... a soft shadow of a shape, offset below it
//   Gloss .......... a white sheen fading down from the top of a box
//   WithShadow ..... draws into a layer, then lays it on the canvas over its
//                    own blurred silhouette
//   DrawStone ...... a glossy black or white stone with its shadow
//   WoodPaint ...... wood grain of one look (light maple, dark walnut, ...)
//   DrawIngot ...... a gold yuanbao ingot
//   Sparkle ........ a four-pointed glint
#pragma once

#include <cstdint>
#include <functional>

#include "tools/artgen/raster.h"

namespace gomoku {

void DropShadow(Canvas& canvas, const Shape& shape, Vec2 offset, float softness, float opacity);

// A white highlight over box, strongest at its top, clipped to within.
void Gloss(Canvas& canvas, const Shape& within, Box box, float opacity);

void WithShadow(Canvas& canvas, const std::function<void(Canvas&)>& draw, float sigma, int dx,
                int dy, float opacity);

void DrawStone(Canvas& canvas, Vec2 centre, float radius, bool black, float shadow = 1.0f);

struct WoodLook {
  Color light;
  Color dark;
  float ring_spacing = 26.0f;  // pixels between growth lines, across the grain
  float waviness = 5.0f;       // how far the lines wander
  float contrast = 0.5f;       // how dark the lines are
  float fibre = 0.25f;         // strength of the fine fibres along the grain
};

// Grain running along x.
Paint WoodPaint(uint32_t seed, const WoodLook& look);

// An ingot width pixels wide, its middle at centre.
void DrawIngot(Canvas& canvas, Vec2 centre, float width);

// A glint whose points reach radius from at.
Shape Sparkle(Vec2 at, float radius);

}  // namespace gomoku
