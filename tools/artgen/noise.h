// Seeded randomness for the generated art and sound: every picture and every
// sound draws from its own seed, so the generator writes the same bytes on
// every run and on every machine.
//
//   Random ......... a small 64-bit generator (SplitMix64): Next, Uniform,
//                    Range, Int
//   Hash ........... a stateless hash of integer coordinates to [0, 1)
//   ValueNoise ..... smooth 1-D and 2-D value noise and its fractal sum (Fbm)
#pragma once

#include <cstdint>

namespace gomoku {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}

  uint64_t Next();
  // Uniform in [0, 1).
  float Uniform();
  // Uniform in [lo, hi).
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  // An integer in [lo, hi].
  int Int(int lo, int hi);

 private:
  uint64_t state_;
};

// A value in [0, 1) that depends only on the seed and the coordinates.
float Hash(uint32_t seed, int32_t x, int32_t y = 0);

// Value noise: random values on the integer lattice, blended with a smooth
// step in between. Results lie in [0, 1].
class ValueNoise {
 public:
  explicit ValueNoise(uint32_t seed) : seed_(seed) {}

  float At(float x) const;
  float At(float x, float y) const;
  // Octaves of noise, each twice the frequency and half the weight of the
  // one before, normalised back into [0, 1].
  float Fbm(float x, int octaves) const;
  float Fbm(float x, float y, int octaves) const;

 private:
  uint32_t seed_;
};

}  // namespace gomoku
