#include "tools/artgen/instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gomoku {

namespace {

constexpr double kPi = std::numbers::pi;

// Renders a note of length seconds through voice(t, i) into out at time at.
template <typename Voice>
void Render(Buffer& out, float at, float seconds, Voice voice) {
  Buffer note(out.Rate(), seconds);
  const double dt = 1.0 / out.Rate();
  for (size_t i = 0; i < note.Size(); ++i) note[i] = voice(static_cast<float>(i * dt), i);
  out.Add(note, at);
}

}  // namespace

void Pluck(Buffer& out, const PluckNote& n) {
  constexpr int kPartials = 10;
  // Plucked near the bridge: partial k's strength falls off with k, shaped
  // by where along the string it was plucked.
  constexpr double kPluckPoint = 0.13;
  const double base = NoteFrequency(n.note);
  const int rate = out.Rate();
  const double dt = 1.0 / rate;
  int count = 0;
  float amp[kPartials];
  float fall[kPartials];  // per-sample decay factor of each partial
  float total = 0.0f;
  for (int k = 1; k <= kPartials && base * k < rate * 0.45; ++k, ++count) {
    amp[k - 1] = static_cast<float>(std::abs(std::sin(k * kPi * kPluckPoint)) /
                                    std::pow(k, 1.3 - 0.5 * n.bright));
    const float half_life = n.ring * 0.2f / (1.0f + 0.45f * (k - 1) * (1.3f - 0.5f * n.bright));
    fall[k - 1] = static_cast<float>(std::exp2(-dt / half_life));
    total += amp[k - 1];
  }
  float level[kPartials];
  for (int k = 0; k < count; ++k) level[k] = amp[k] / total;
  double phase = 0.0;
  Noise noise(static_cast<uint64_t>(n.note * 1000.0f + n.at * 48000.0f));
  Render(out, n.at, n.ring, [&](float t, size_t) {
    // Slide into the note, then after a while a slow, shallow vibrato.
    double bend = 0.0;
    if (n.slide > 0.0f) bend = -n.slide * std::exp(-t / 0.045f);
    const double wobble =
        t > 0.35f ? 0.12 * std::min(1.0f, (t - 0.35f) * 2.0f) * std::sin(2.0 * kPi * 5.2 * t) : 0.0;
    const double shift = bend + wobble;
    phase += (shift == 0.0 ? base : base * std::exp2(shift / 12.0)) * dt;
    // The partials are whole multiples of the fundamental: sin(k x) by the
    // Chebyshev recurrence, one sine and one cosine a sample.
    const double x = 2.0 * kPi * (phase - std::floor(phase));
    const double c2 = 2.0 * std::cos(x);
    double prev = 0.0;
    double now = std::sin(x);
    float s = 0.0f;
    // Partials that have died away are dropped; the highest die first.
    while (count > 0 && level[count - 1] < 1e-5f) --count;
    for (int k = 0; k < count; ++k) {
      s += level[k] * static_cast<float>(now);
      level[k] *= fall[k];
      const double next = c2 * now - prev;
      prev = now;
      now = next;
    }
    // The pick: a few milliseconds of bright noise.
    if (t < 0.006f) s += 0.25f * n.bright * noise.Next() * (1.0f - t / 0.006f);
    const float attack = std::min(1.0f, t / 0.003f);
    const float end = std::min(1.0f, (n.ring - t) / 0.05f);
    return n.gain * s * attack * end;
  });
}

void Pad(Buffer& out, float at, float held, const std::vector<float>& notes, float gain,
         uint64_t seed) {
  const Adsr env{0.9f, 0.6f, 0.8f, 1.4f};
  const float length = held + env.release;
  const int rate = out.Rate();
  Random random(seed);
  for (float note : notes) {
    const double f = NoteFrequency(note);
    // Two saws a few cents apart beat slowly against each other.
    const double detune = std::pow(2.0, random.Range(4.0f, 8.0f) / 1200.0);
    double p1 = random.Uniform();
    double p2 = random.Uniform();
    Biquad low = Biquad::LowPass(std::min(1400.0f, static_cast<float>(f) * 3.0f), 0.6f, rate);
    const double dt = 1.0 / rate;
    const float voice_gain = gain / static_cast<float>(notes.size());
    Render(out, at, length, [&](float t, size_t) {
      const double s1 = f * detune * dt;
      const double s2 = f / detune * dt;
      p1 += s1;
      p2 += s2;
      const float raw = 0.5f * (Saw(p1, s1) + Saw(p2, s2));
      return voice_gain * env.At(t, held) * low.Process(raw);
    });
  }
}

void Bass(Buffer& out, float at, float held, float note, float gain) {
  const Adsr env{0.03f, 0.3f, 0.6f, 0.35f};
  const double f = NoteFrequency(note);
  double phase = 0.0;
  const double dt = 1.0 / out.Rate();
  Render(out, at, held + env.release, [&](float t, size_t) {
    phase += f * dt;
    // Mostly fundamental, a little second and third for warmth on small speakers.
    const float s = Sine(phase) + 0.3f * Sine(2.0 * phase) + 0.12f * Sine(3.0 * phase);
    return gain * env.At(t, held) * s / 1.42f;
  });
}

void Bell(Buffer& out, float at, float frequency, float gain, float ring) {
  // Partials of a struck bar: far from whole-number ratios, the higher ones
  // short-lived.
  struct Partial {
    double ratio;
    float amp;
    float life;
  };
  const Partial partials[] = {{1.0, 1.0f, 1.0f},
                              {2.76, 0.5f, 0.45f},
                              {5.40, 0.25f, 0.25f},
                              {8.93, 0.12f, 0.15f},
                              {0.5, 0.15f, 0.8f}};
  double phase[5] = {0, 0, 0, 0, 0};
  const double dt = 1.0 / out.Rate();
  Render(out, at, ring, [&](float t, size_t) {
    float s = 0.0f;
    for (int k = 0; k < 5; ++k) {
      const double f = frequency * partials[k].ratio;
      if (f > out.Rate() * 0.45) continue;
      phase[k] += f * dt;
      s += partials[k].amp * Decay(t, ring * 0.18f * partials[k].life) * Sine(phase[k]);
    }
    const float attack = std::min(1.0f, t / 0.0015f);
    const float end = std::min(1.0f, (ring - t) / 0.02f);
    return gain * s * attack * end / 2.0f;
  });
}

void Knock(Buffer& out, float at, float pitch, float gain, float body, uint64_t seed) {
  constexpr float kLength = 0.14f;
  // Resonances of a small hardwood block, with how long each rings.
  struct Mode {
    float frequency;
    float amp;
    float half_life;
  };
  const Mode modes[] = {{190.0f, 1.0f * body, 0.018f},
                        {430.0f, 0.7f, 0.012f},
                        {980.0f, 0.45f, 0.007f},
                        {2150.0f, 0.3f, 0.004f}};
  Random random(seed);
  double phase[4];
  for (double& p : phase) p = random.Uniform();
  Noise noise(seed + 1);
  Biquad click = Biquad::BandPass(3200.0f * pitch, 1.2f, out.Rate());
  const double dt = 1.0 / out.Rate();
  Render(out, at, kLength, [&](float t, size_t) {
    float s = 0.0f;
    for (int k = 0; k < 4; ++k) {
      // Each resonance drops a little in pitch as the blow dies.
      const double f = modes[k].frequency * pitch * (1.0 + 0.08 * std::exp(-t / 0.01));
      phase[k] += f * dt;
      s += modes[k].amp * Decay(t, modes[k].half_life) * Sine(phase[k]);
    }
    s += 1.6f * click.Process(noise.Next() * Decay(t, 0.0012f));
    const float attack = std::min(1.0f, t / 0.0007f);
    const float end = std::min(1.0f, (kLength - t) / 0.02f);
    return gain * 0.5f * s * attack * end;
  });
}

void Shaker(Buffer& out, float at, float gain, float length, uint64_t seed) {
  Noise noise(seed);
  Biquad high = Biquad::HighPass(5500.0f, 0.7f, out.Rate());
  Biquad peak = Biquad::Peak(8000.0f, 1.0f, 6.0f, out.Rate());
  Render(out, at, length, [&](float t, size_t) {
    const float env = std::min(1.0f, t / 0.008f) * Decay(t, length * 0.22f);
    return gain * env * peak.Process(high.Process(noise.Next()));
  });
}

void Drum(Buffer& out, float at, float frequency, float gain) {
  constexpr float kLength = 0.35f;
  double phase = 0.0;
  Noise noise(static_cast<uint64_t>(at * 1000.0f) + 7);
  Biquad skin = Biquad::BandPass(900.0f, 0.8f, out.Rate());
  const double dt = 1.0 / out.Rate();
  Render(out, at, kLength, [&](float t, size_t) {
    const double f = frequency * (1.0 + 0.6 * std::exp(-t / 0.02));
    phase += f * dt;
    float s = Sine(phase) * Decay(t, 0.06f);
    s += 0.3f * skin.Process(noise.Next()) * Decay(t, 0.008f);
    const float attack = std::min(1.0f, t / 0.001f);
    const float end = std::min(1.0f, (kLength - t) / 0.03f);
    return gain * s * attack * end;
  });
}

}  // namespace gomoku
