// The voices the game's sounds are played on. Each call renders one note or
// hit into a buffer at a time in seconds; everything is deterministic (noise
// comes from the seed given).
//
//   Pluck .......... a plucked zither string (guzheng-like): bright attack,
//                    upper partials dying first, an optional slide up into
//                    the note and a late gentle vibrato
//   Pad ............ a soft sustained chord of detuned saws behind a low-pass
//   Bass ........... a round, soft low note
//   Bell ........... a struck metal bell or coin: inharmonic partials
//   Knock .......... wood struck: a click and a few short resonances
//   Shaker ......... a short hiss of seeds
//   Drum ........... a small hand drum: a thump falling in pitch
#pragma once

#include <cstdint>
#include <vector>

#include "tools/artgen/synth.h"

namespace gomoku {

struct PluckNote {
  float at = 0.0f;     // seconds
  float note = 69.0f;  // MIDI note number
  float gain = 0.5f;
  float ring = 1.6f;    // seconds until the string has died away
  float bright = 1.0f;  // 0 dark .. 1 bright
  float slide = 0.0f;   // semitones slid up into the note (0: none)
};

void Pluck(Buffer& out, const PluckNote& n);

void Pad(Buffer& out, float at, float held, const std::vector<float>& notes, float gain,
         uint64_t seed);

void Bass(Buffer& out, float at, float held, float note, float gain);

void Bell(Buffer& out, float at, float frequency, float gain, float ring);

// pitch scales the resonances (1 = a hardwood block); body the weight of the
// low resonance against the click.
void Knock(Buffer& out, float at, float pitch, float gain, float body, uint64_t seed);

void Shaker(Buffer& out, float at, float gain, float length, uint64_t seed);

void Drum(Buffer& out, float at, float frequency, float gain);

}  // namespace gomoku
