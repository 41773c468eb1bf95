#include "tools/artgen/sounds.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/instruments.h"
#include "tools/artgen/synth.h"

namespace gomoku {

namespace {

constexpr int kRate = 44100;
// Loudest sample of an effect, and of the music (which plays under effects).
constexpr float kEffectPeak = 0.8f;
constexpr float kMusicPeak = 0.6f;

// Note numbers, middle C = C4 = 60.
constexpr float C4 = 60, D4 = 62, E4 = 64, G4 = 67, A4 = 69, B4 = 71;
constexpr float C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, B5 = 83;
constexpr float Cs4 = 61, F4s = 66, F5s = 78;

constexpr float kMainTuneBpm = 72.0f;
constexpr int kMainTuneBars = 8;
constexpr float kMainTuneSeconds = kMainTuneBars * 4 * 60.0f / kMainTuneBpm;
constexpr float kParlourTuneBpm = 120.0f;
constexpr int kParlourTuneBars = 12;
constexpr float kParlourTuneSeconds = kParlourTuneBars * 4 * 60.0f / kParlourTuneBpm;

// Every effect ends on silence and stays well clear of clipping.
std::vector<float> Finish(Buffer& b, float peak = kEffectPeak) {
  for (size_t i = 0; i < b.Size(); ++i) b[i] = SoftClip(b[i] * 1.2f) / 1.2f;
  b.Normalize(peak);
  b.FadeOut(0.01f);
  return b.Samples();
}

// A random step up a major pentatonic scale, in semitones: sparkles drawn
// from it never clash with the tune under them.
float PentatonicStep(Random& random) {
  constexpr float kSteps[] = {0, 2, 4, 7, 9, 12};
  return kSteps[random.Int(0, 5)];
}

// ---- Effects ----

std::vector<float> ButtonClick() {
  Buffer b(kRate, 0.06f);
  Knock(b, 0.0f, 1.9f, 1.0f, 0.2f, 101);
  b.FadeOut(0.03f);
  return Finish(b, 0.7f);
}

std::vector<float> PutStone() {
  Buffer b(kRate, 0.15f);
  // A stone set down firmly: the click of the hit and the board's hollow body.
  Knock(b, 0.0f, 1.0f, 1.0f, 1.4f, 202);
  Knock(b, 0.0f, 0.55f, 0.5f, 1.0f, 203);
  b.FadeOut(0.05f);
  return Finish(b);
}

std::vector<float> Win() {
  Buffer b(kRate, 1.3f);
  // A rising major pentatonic run that lands on a held high note.
  const float run[] = {G4, B4, D5, E5, G5, B5};
  for (int i = 0; i < 6; ++i) {
    const bool last = i == 5;
    Pluck(b, {0.075f * i, run[i], last ? 0.55f : 0.4f, last ? 1.15f : 0.8f, 1.0f,
              i == 0 ? 1.0f : 0.0f});
  }
  Pluck(b, {0.375f, G5, 0.25f, 0.9f, 0.8f, 0.0f});
  // The shimmer: soft high bell pings scattered over the held note.
  Random random(303);
  for (int i = 0; i < 9; ++i) {
    const float at = 0.4f + 0.07f * i + random.Range(0.0f, 0.03f);
    const float f = NoteFrequency(G5 + 12.0f + PentatonicStep(random));
    Bell(b, at, f, 0.08f * (1.0f - 0.08f * i), 0.5f);
  }
  AddReverb(b, 0.6f, 0.4f, 2.2f);
  b.FadeOut(0.25f);
  return Finish(b);
}

std::vector<float> Lose() {
  Buffer b(kRate, 1.3f);
  // Falling through E minor: B A G, then E, dark and soft, the last sagging.
  Pluck(b, {0.0f, B4, 0.45f, 0.9f, 0.35f, 0.0f});
  Pluck(b, {0.22f, A4, 0.42f, 0.9f, 0.3f, 0.0f});
  Pluck(b, {0.44f, G4, 0.42f, 0.9f, 0.3f, 0.0f});
  Pluck(b, {0.7f, E4, 0.5f, 0.6f, 0.25f, 1.0f});
  Bass(b, 0.7f, 0.3f, E4 - 12.0f, 0.25f);
  AddReverb(b, 0.55f, 0.6f, 2.0f);
  b.FadeOut(0.3f);
  return Finish(b);
}

std::vector<float> Draw() {
  Buffer b(kRate, 1.0f);
  // Two notes a fourth apart, neither rising to a triumph nor falling away.
  Pluck(b, {0.0f, D5, 0.45f, 0.8f, 0.6f, 0.0f});
  Pluck(b, {0.28f, A4, 0.45f, 0.72f, 0.6f, 0.0f});
  Bell(b, 0.28f, NoteFrequency(A5), 0.05f, 0.6f);
  AddReverb(b, 0.5f, 0.5f, 1.8f);
  b.FadeOut(0.25f);
  return Finish(b);
}

std::vector<float> Gold() {
  Buffer b(kRate, 0.5f);
  Bell(b, 0.0f, NoteFrequency(E5 + 12.0f), 0.6f, 0.45f);
  Bell(b, 0.06f, NoteFrequency(B5 + 12.0f), 0.5f, 0.44f);
  Random random(404);
  for (int i = 0; i < 6; ++i)
    Bell(b, 0.1f + 0.045f * i + random.Range(0.0f, 0.015f),
         NoteFrequency(E5 + 24.0f + PentatonicStep(random)), 0.06f, 0.2f);
  AddReverb(b, 0.4f, 0.5f, 1.2f);
  b.FadeOut(0.12f);
  return Finish(b);
}

// ---- Music ----

struct Note {
  float beat;
  float beats;
  float note;
};

// Builds a loop of bars x 4 beats; notes and echoes that ring past the end
// are folded back onto the start, so the file loops without a seam.
class Loop {
 public:
  Loop(float bpm, int bars) : beat_(60.0f / bpm), bars_(bars), buffer_(kRate, Length() + kTail) {}

  float Beat(float beats) const { return beats * beat_; }
  float Length() const { return Beat(static_cast<float>(bars_ * 4)); }
  Buffer& Out() { return buffer_; }

  std::vector<float> Finish(float room, float damping, float wet) {
    AddReverb(buffer_, room, damping, wet);
    buffer_.WrapTail(Length());
    for (size_t i = 0; i < buffer_.Size(); ++i) buffer_[i] = SoftClip(buffer_[i] * 1.1f);
    buffer_.Normalize(kMusicPeak);
    return buffer_.Samples();
  }

 private:
  static constexpr float kTail = 6.0f;
  float beat_;
  int bars_;
  Buffer buffer_;
};

// The main tune: 8 bars at 72 beats a minute in D major pentatonic. A slow
// plucked melody over a soft pad and a bass on the first and third beats.
std::vector<float> MainTune() {
  Loop loop(kMainTuneBpm, kMainTuneBars);
  const Note melody[] = {
      {0, 1.5f, A4},  {1.5f, 0.5f, B4},   {2, 1, D5},        {3, 1, E5},   //
      {4, 1.5f, F5s}, {5.5f, 0.5f, E5},   {6, 1, D5},        {7, 1, B4},   //
      {8, 1, D5},     {9, 0.5f, B4},      {9.5f, 0.5f, A4},  {10, 2, B4},  //
      {12, 1.5f, A4}, {13.5f, 0.5f, F4s}, {14, 2, E4},                     //
      {16, 1, F4s},   {17, 1, A4},        {18, 1, B4},       {19, 1, D5},  //
      {20, 1.5f, E5}, {21.5f, 0.5f, F5s}, {22, 1, E5},       {23, 1, D5},  //
      {24, 1, B4},    {25, 0.5f, D5},     {25.5f, 0.5f, B4}, {26, 1.5f, A4}, {27.5f, 0.5f, F4s},
      {28, 1, E4},    {29, 0.5f, F4s},    {29.5f, 0.5f, E4}, {30, 2, D4},
  };
  for (const Note& n : melody) {
    // Long notes get the zither's slide up into them.
    const float slide = n.beats >= 1.5f ? 2.0f : 0.0f;
    Pluck(loop.Out(), {loop.Beat(n.beat), n.note, 0.42f,
                       std::clamp(loop.Beat(n.beats) * 2.2f, 1.0f, 3.0f), 0.75f, slide});
  }
  // Chords a bar each: D, Bm, G, A, D, Bm, Em7, Asus.
  const std::vector<std::vector<float>> chords = {
      {D4, F4s, A4}, {B4 - 12, D4, F4s}, {G4 - 12, B4 - 12, D4},          {A4 - 12, Cs4, E4},
      {D4, F4s, A4}, {B4 - 12, D4, F4s}, {E4 - 12, G4 - 12, B4 - 12, D4}, {A4 - 12, D4, E4}};
  const float roots[] = {D4 - 24, B4 - 36, G4 - 24, A4 - 24, D4 - 24, B4 - 36, E4 - 24, A4 - 24};
  for (int bar = 0; bar < 8; ++bar) {
    const float start = loop.Beat(bar * 4.0f);
    Pad(loop.Out(), start, loop.Beat(3.6f), chords[bar], 0.22f, 500 + bar);
    Bass(loop.Out(), start, loop.Beat(1.6f), roots[bar], 0.22f);
    Bass(loop.Out(), start + loop.Beat(2), loop.Beat(1.6f), roots[bar] + 7, 0.16f);
    // A quiet broken chord low on the off-beats keeps the harmony moving.
    const std::vector<float>& chord = chords[bar];
    for (int k = 0; k < 4; ++k) {
      const float note = chord[static_cast<size_t>(k) % chord.size()] + (k == 3 ? 12.0f : 0.0f);
      Pluck(loop.Out(), {start + loop.Beat(0.5f + k), note, 0.12f, 1.4f, 0.4f, 0.0f});
    }
  }
  return loop.Finish(0.75f, 0.45f, 2.4f);
}

// The parlour tune: 12 bars at 120 beats a minute in G major pentatonic,
// busier, with a wood block, a small drum and a shaker.
std::vector<float> ParlourTune() {
  Loop loop(kParlourTuneBpm, kParlourTuneBars);
  const Note melody[] = {
      // Bars 1-4.
      {0, 0.5f, D5},
      {0.5f, 0.5f, E5},
      {1, 1, G5},
      {2, 0.5f, E5},
      {2.5f, 0.5f, D5},
      {3, 1, B4},
      {4, 0.5f, E5},
      {4.5f, 0.5f, D5},
      {5, 0.5f, B4},
      {5.5f, 0.5f, A4},
      {6, 1, B4},
      {7, 1, G4},
      {8, 0.5f, A4},
      {8.5f, 0.5f, B4},
      {9, 0.5f, D5},
      {9.5f, 0.5f, E5},
      {10, 1, D5},
      {11, 1, B4},
      {12, 1.5f, A4},
      {13.5f, 0.5f, B4},
      {14, 1, A4},
      // Bars 5-8.
      {16, 0.5f, B4},
      {16.5f, 0.5f, D5},
      {17, 0.5f, E5},
      {17.5f, 0.5f, G5},
      {18, 1, A5},
      {19, 1, G5},
      {20, 0.5f, E5},
      {20.5f, 0.5f, G5},
      {21, 0.5f, E5},
      {21.5f, 0.5f, D5},
      {22, 1, B4},
      {23, 1, D5},
      {24, 1, E5},
      {25, 0.5f, D5},
      {25.5f, 0.5f, B4},
      {26, 0.5f, A4},
      {26.5f, 0.5f, B4},
      {27, 1, D5},
      {28, 0.5f, E5},
      {28.5f, 0.5f, D5},
      {29, 0.5f, B4},
      {29.5f, 0.5f, A4},
      {30, 2, A4},
      // Bars 9-12.
      {32, 1, G5},
      {33, 0.5f, E5},
      {33.5f, 0.5f, D5},
      {34, 1, E5},
      {35, 1, G5},
      {36, 0.5f, A5},
      {36.5f, 0.5f, G5},
      {37, 0.5f, E5},
      {37.5f, 0.5f, D5},
      {38, 2, E5},
      {40, 0.5f, D5},
      {40.5f, 0.5f, B4},
      {41, 0.5f, A4},
      {41.5f, 0.5f, G4},
      {42, 1, A4},
      {43, 1, B4},
      {44, 0.5f, A4},
      {44.5f, 0.5f, G4},
      {45, 0.5f, A4},
      {45.5f, 0.5f, B4},
      {46, 2, D5},
  };
  for (const Note& n : melody) {
    const float slide = n.beats >= 2.0f ? 2.0f : 0.0f;
    Pluck(loop.Out(),
          {loop.Beat(n.beat), n.note, 0.4f, n.beats >= 2.0f ? 2.0f : 1.1f, 0.95f, slide});
  }
  // G, Em, C, D, three times round.
  const std::vector<std::vector<float>> chords = {
      {G4, B4, D5}, {E4, G4, B4}, {C4 + 12, E4, G4}, {D4, F4s, A4}};
  const float roots[] = {G4 - 24, E4 - 24, C4 - 12, D4 - 24};
  for (int bar = 0; bar < 12; ++bar) {
    const float start = loop.Beat(bar * 4.0f);
    const std::vector<float>& chord = chords[static_cast<size_t>(bar % 4)];
    const float root = roots[bar % 4];
    Pad(loop.Out(), start, loop.Beat(3.7f), chord, 0.12f, 600 + bar);
    // A bouncing bass: root, fifth on the and of two, root again on three.
    Bass(loop.Out(), start, loop.Beat(0.8f), root, 0.26f);
    Bass(loop.Out(), start + loop.Beat(1.5f), loop.Beat(0.4f), root + 7, 0.18f);
    Bass(loop.Out(), start + loop.Beat(2), loop.Beat(0.8f), root, 0.24f);
    Bass(loop.Out(), start + loop.Beat(3.5f), loop.Beat(0.4f), root + 7, 0.16f);
    // Running eighths on a quiet second zither, up and down the chord.
    const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int k = 0; k < 8; ++k) {
      const float note = chord[static_cast<size_t>(order[k])] - 12.0f;
      Pluck(loop.Out(), {start + loop.Beat(0.5f * k), note, 0.1f, 0.6f, 0.5f, 0.0f});
    }
    // Percussion.
    for (int beat = 0; beat < 4; ++beat) {
      const float t = start + loop.Beat(static_cast<float>(beat));
      if (beat == 0 || beat == 2) Drum(loop.Out(), t, 110.0f, 0.35f);
      if (beat == 1 || beat == 3) Knock(loop.Out(), t, 1.6f, 0.22f, 0.3f, 700 + bar * 4 + beat);
      Shaker(loop.Out(), t + loop.Beat(0.5f), 0.05f, 0.09f, 800 + bar * 4 + beat);
      Shaker(loop.Out(), t, 0.025f, 0.06f, 900 + bar * 4 + beat);
    }
    if (bar % 4 == 3) Knock(loop.Out(), start + loop.Beat(3.5f), 2.0f, 0.18f, 0.2f, 990 + bar);
    if (bar % 2 == 1) Bell(loop.Out(), start + loop.Beat(3), NoteFrequency(D5 + 12), 0.04f, 0.8f);
  }
  return loop.Finish(0.55f, 0.5f, 1.6f);
}

}  // namespace

const std::vector<SoundClip>& Sounds() {
  static const std::vector<SoundClip> sounds = {
      {"btn_click.wav", kRate, 0.06f, false, "soft wooden click", ButtonClick},
      {"put_chess.wav", kRate, 0.15f, false, "a stone set on the board", PutStone},
      {"game_win.wav", kRate, 1.3f, false, "rising major run with a shimmer", Win},
      {"game_lose.wav", kRate, 1.3f, false, "gentle falling minor phrase", Lose},
      {"game_draw.wav", kRate, 1.0f, false, "two-note phrase", Draw},
      {"get_gold.wav", kRate, 0.5f, false, "coin ding with sparkle", Gold},
      {"sound_bgm.wav", kRate, kMainTuneSeconds, true, "main tune, loops seamlessly", MainTune},
      {"simulate_bgm.wav", kRate, kParlourTuneSeconds, true, "parlour tune, loops seamlessly",
       ParlourTune},
  };
  return sounds;
}

}  // namespace gomoku
