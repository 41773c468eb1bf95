// The building blocks of the generated sounds: a mono sample buffer and the
// oscillators, envelopes, filters and reverb that fill and shape it.
//
//   Buffer ......... mono float samples at one rate: Add (mix in another
//                    buffer at a time), Scale, Normalize, FadeOut, WrapTail
//                    (fold what rings past a loop's end back onto its start)
//   NoteFrequency .. the frequency of a MIDI note number (69 = A4 = 440 Hz)
//   Oscillators .... Sine and Saw (band-limited with PolyBLEP) of a phase in
//                    cycles
//   Noise .......... seeded white noise in [-1, 1]
//   Adsr, Decay .... envelopes: attack-decay-sustain-release, exponential fall
//   Biquad ......... two-pole filters (low-, high-, band-pass, peak)
//   Reverb ......... a room: parallel damped combs into series all-passes
//   SoftClip ....... gentle saturation that never exceeds 1
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/artgen/noise.h"

namespace gomoku {

class Buffer {
 public:
  Buffer(int rate, float seconds);

  int Rate() const { return rate_; }
  size_t Size() const { return samples_.size(); }
  float& operator[](size_t i) { return samples_[i]; }
  float operator[](size_t i) const { return samples_[i]; }
  const std::vector<float>& Samples() const { return samples_; }

  // Mixes other in, starting at a time in seconds; what falls past the end is
  // dropped.
  void Add(const Buffer& other, float at, float gain = 1.0f);
  void Scale(float gain);
  float Peak() const;
  // Scales so the loudest sample reaches peak.
  void Normalize(float peak);
  void FadeOut(float seconds);
  // Folds every sample from loop_seconds on back onto the start, then cuts
  // the buffer to loop_seconds: played over and over, notes and echoes that
  // ring past the end carry on into the next pass without a seam.
  void WrapTail(float loop_seconds);

 private:
  int rate_;
  std::vector<float> samples_;
};

float NoteFrequency(float midi_note);

float Sine(double phase);
// phase_step is the phase advance per sample (frequency / rate).
float Saw(double phase, double phase_step);

class Noise {
 public:
  explicit Noise(uint64_t seed) : random_(seed) {}
  float Next() { return random_.Range(-1.0f, 1.0f); }

 private:
  Random random_;
};

struct Adsr {
  float attack = 0.01f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.2f;

  // The level t seconds after the note starts, for a note held for held
  // seconds.
  float At(float t, float held) const;
};

// exp-shaped fall: 1 at t = 0, 0.5 after half_life seconds.
float Decay(float t, float half_life);

class Biquad {
 public:
  static Biquad LowPass(float frequency, float q, int rate);
  static Biquad HighPass(float frequency, float q, int rate);
  static Biquad BandPass(float frequency, float q, int rate);
  static Biquad Peak(float frequency, float q, float gain_db, int rate);
  float Process(float x);

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class Reverb {
 public:
  // room and damping in [0, 1]: a bigger room rings longer, more damping
  // dulls the echoes faster.
  Reverb(int rate, float room, float damping);
  // The wet signal only.
  float Process(float x);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allpasses_;
  float feedback_;
  float damping_;
};

// Mixes a reverb of the buffer into it.
void AddReverb(Buffer& buffer, float room, float damping, float wet);

float SoftClip(float x);

}  // namespace gomoku
