/*
 * Sounds are built up in a Buffer by mixing, then shaped in place; times arrive in seconds and
 * become sample indices through the buffer's rate. Oscillators and envelopes are pure functions of
 * phase or time, so callers keep their own clock. Biquad and Reverb instead remember earlier
 * samples, so each signal needs its own object, fed one sample at a time in order. AddReverb does
 * this for a whole buffer with a fresh Reverb.
 */
#include "tools/artgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gomoku {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// PolyBLEP: the step correction that removes most of the aliasing of a
// naive sawtooth's jump.
double PolyBlep(double t, double dt) {
  // Needs t in [0, 1). The correction is -1 just after the jump and nears +1 just before it, so
  // Saw passes through 0 on both sides instead of leaping from 1 to -1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Delay lengths of the room at 44.1 kHz (the classic Freeverb tuning): spread
// so that the echoes of the eight combs seldom land together.
constexpr int kCombTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassTuning[] = {556, 441, 341, 225};

}  // namespace

Buffer::Buffer(int rate, float seconds)
    : rate_(rate), samples_(static_cast<size_t>(std::max(0.0f, seconds) * rate + 0.5f), 0.0f) {}

void Buffer::Add(const Buffer& other, float at, float gain) {
  const auto start = static_cast<ptrdiff_t>(std::lround(at * rate_));
  for (size_t i = 0; i < other.Size(); ++i) {
    // Signed, so a sound starting before time 0 loses only its opening samples.
    const ptrdiff_t j = start + static_cast<ptrdiff_t>(i);
    if (j < 0) continue;
    if (static_cast<size_t>(j) >= samples_.size()) break;
    samples_[static_cast<size_t>(j)] += other[i] * gain;
  }
}

void Buffer::Scale(float gain) {
  for (float& s : samples_) s *= gain;
}

float Buffer::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::abs(s));
  return peak;
}

void Buffer::Normalize(float peak) {
  const float now = Peak();
  // A silent buffer stays as it is, which avoids dividing by zero.
  if (now > 0.0f) Scale(peak / now);
}

void Buffer::FadeOut(float seconds) {
  const size_t n = std::min(samples_.size(), static_cast<size_t>(seconds * rate_));
  // Counts back from the end: with n = 4 the last four gains are 0.75, 0.5, 0.25, 0.
  for (size_t i = 0; i < n; ++i)
    samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Buffer::WrapTail(float loop_seconds) {
  const auto loop = static_cast<size_t>(std::lround(loop_seconds * rate_));
  if (loop == 0 || loop >= samples_.size()) return;
  // The modulo lets a tail longer than the loop wrap repeatedly: with loop 4, sample 9 lands on 1.
  // Targets lie below loop, so no sample still to be read is changed.
  for (size_t i = loop; i < samples_.size(); ++i) samples_[i % loop] += samples_[i];
  samples_.resize(loop);
}

float NoteFrequency(float midi_note) {
  return 440.0f * std::pow(2.0f, (midi_note - 69.0f) / 12.0f);
}

float Sine(double phase) { return static_cast<float>(std::sin(kTwoPi * phase)); }

float Saw(double phase, double phase_step) {
  const double t = phase - std::floor(phase);
  return static_cast<float>(2.0 * t - 1.0 - PolyBlep(t, phase_step));
}

float Adsr::At(float t, float held) const {
  if (t < 0.0f) return 0.0f;
  auto level = [&](float u) {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0f - (1.0f - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < held) return level(t);
  // Release starts from the level actually reached, so a note let go during its attack doesn't
  // jump. With the default values and held 0.5, t = 0.6 gives 0.7 * 0.5 = 0.35.
  const float from = level(held);
  const float after = t - held;
  return after >= release ? 0.0f : from * (1.0f - after / release);
}

float Decay(float t, float half_life) { return std::exp2(-t / half_life); }

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

Biquad Biquad::LowPass(float frequency, float q, int rate) {
  const double w = kTwoPi * frequency / rate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(float frequency, float q, int rate) {
  const double w = kTwoPi * frequency / rate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::BandPass(float frequency, float q, int rate) {
  const double w = kTwoPi * frequency / rate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::Peak(float frequency, float q, float gain_db, int rate) {
  // Divides by 40, not 20, because a acts in both numerator and denominator, making the centre
  // gain a squared: 6 dB gives a = 1.41 and a gain of about 2.
  const double a = std::pow(10.0, gain_db / 40.0);
  const double w = kTwoPi * frequency / rate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  return Biquad(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

float Biquad::Process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older value moves first; otherwise both delays would hold the same sample.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

// With room in [0, 1] the feedback runs from 0.7 to 0.98, staying below 1 so that echoes die away.
Reverb::Reverb(int rate, float room, float damping)
    : feedback_(0.7f + 0.28f * room), damping_(0.4f * damping) {
  const double scale = rate / 44100.0;
  for (int n : kCombTuning) {
    Comb c;
    c.line.assign(static_cast<size_t>(std::max(1.0, n * scale)), 0.0f);
    combs_.push_back(std::move(c));
  }
  for (int n : kAllPassTuning) {
    AllPass a;
    a.line.assign(static_cast<size_t>(std::max(1.0, n * scale)), 0.0f);
    allpasses_.push_back(std::move(a));
  }
}

float Reverb::Process(float x) {
  const float in = x * 0.015f;
  float out = 0.0f;
  for (Comb& c : combs_) {
    const float delayed = c.line[c.pos];
    // A one-pole low-pass inside the feedback loop: highs lose more on each trip round the comb.
    c.store = delayed * (1.0f - damping_) + c.store * damping_;
    c.line[c.pos] = in + c.store * feedback_;
    if (++c.pos == c.line.size()) c.pos = 0;
    out += delayed;
  }
  for (AllPass& a : allpasses_) {
    const float delayed = a.line[a.pos];
    a.line[a.pos] = out + delayed * 0.5f;
    if (++a.pos == a.line.size()) a.pos = 0;
    out = delayed - out;
  }
  return out;
}

void AddReverb(Buffer& buffer, float room, float damping, float wet) {
  Reverb reverb(buffer.Rate(), room, damping);
  // The dry sample is read before it is overwritten and stays at full level. The buffer doesn't
  // grow, so the caller must leave room for the ringing.
  for (size_t i = 0; i < buffer.Size(); ++i) buffer[i] += wet * reverb.Process(buffer[i]);
}

float SoftClip(float x) { return std::tanh(x); }

}  // namespace gomoku
