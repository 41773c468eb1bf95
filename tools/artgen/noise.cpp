/*
 * Turns a seed into repeatable numbers in two ways. Random steps a counter and scrambles it, so
 * its values depend on the order of calls. Hash keeps no state, and ValueNoise blends its values
 * at neighbouring whole coordinates, so noise can be sampled in any order.
 */
#include "tools/artgen/noise.h"

#include <cmath>

namespace gomoku {

namespace {

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

uint64_t Random::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and never rounds up to
// 1.
float Random::Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24); }

int Random::Int(int lo, int hi) {
  // Widened to 64 bits before subtracting, so the width cannot overflow an int. Needs hi >= lo; hi
  // = lo - 1 would divide by zero.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1);
  return lo + static_cast<int>(Next() % span);
}

float Hash(uint32_t seed, int32_t x, int32_t y) {
  uint32_t h = seed * 0x27D4EB2Du;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h = (h ^ (h >> 13)) * 0x297A2D39u;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) / static_cast<float>(1 << 24);
}

float ValueNoise::At(float x) const {
  // A plain cast would round toward zero; floor puts -0.25 in cell -1 at fraction 0.75.
  const float fx = std::floor(x);
  const int32_t ix = static_cast<int32_t>(fx);
  return Lerp(Hash(seed_, ix), Hash(seed_, ix + 1), Smooth(x - fx));
}

float ValueNoise::At(float x, float y) const {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int32_t ix = static_cast<int32_t>(fx);
  const int32_t iy = static_cast<int32_t>(fy);
  const float tx = Smooth(x - fx);
  const float ty = Smooth(y - fy);
  const float top = Lerp(Hash(seed_, ix, iy), Hash(seed_, ix + 1, iy), tx);
  const float bottom = Lerp(Hash(seed_, ix, iy + 1), Hash(seed_, ix + 1, iy + 1), tx);
  return Lerp(top, bottom, ty);
}

float ValueNoise::Fbm(float x, int octaves) const {
  float sum = 0.0f;
  float weight = 1.0f;
  float total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    // Each octave is offset so the lattice points of one never line up with the next.
    sum += weight * At(x + 17.3f * static_cast<float>(i));
    total += weight;
    weight *= 0.5f;
    x *= 2.0f;
  }
  // Three octaves weigh 1 + 0.5 + 0.25 = 1.75. With none this is 0 / 0, so octaves must be at
  // least 1.
  return sum / total;
}

float ValueNoise::Fbm(float x, float y, int octaves) const {
  float sum = 0.0f;
  float weight = 1.0f;
  float total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    const float shift = 31.7f * static_cast<float>(i);
    sum += weight * At(x + shift, y - shift);
    total += weight;
    weight *= 0.5f;
    x *= 2.0f;
    y *= 2.0f;
  }
  return sum / total;
}

}  // namespace gomoku
