// Sound output: one music player and a fixed set of effect players, by index.
// The game's audio manager talks to this interface only; the app gives it the
// SDL_mixer output (sdl_audio.h), tests a recording double.
//
// Sounds are named as the app's assets are: "sound/sound_bgm" is the file
// data/sound/sound_bgm.wav. A sound that cannot be loaded plays nothing.
#pragma once

#include <string>

namespace gomoku {

class AudioOutput {
 public:
  static constexpr int kEffectPlayers = 6;

  virtual ~AudioOutput() = default;

  // Makes name the music player's track and starts it from its beginning,
  // looping for ever.
  virtual void PlayMusic(const std::string& name) = 0;
  // 0..1. The track keeps running at volume 0, so raising it again resumes
  // where the music is now.
  virtual void SetMusicVolume(float volume) = 0;
  virtual float MusicVolume() const = 0;

  // Gives effect player index (0..kEffectPlayers-1) its sound.
  virtual void LoadEffect(int index, const std::string& name) = 0;
  // Plays the player's sound from its start; a sound still playing on the same
  // player restarts, sounds of other players overlap.
  virtual void PlayEffect(int index) = 0;
  virtual void SetEffectVolume(int index, float volume) = 0;

  // True when there is no audio device: everything above does nothing.
  virtual bool IsSilent() const = 0;
};

// An output that plays nothing (a machine without an audio device).
class SilentAudio final : public AudioOutput {
 public:
  void PlayMusic(const std::string&) override {}
  void SetMusicVolume(float volume) override { volume_ = volume; }
  float MusicVolume() const override { return volume_; }
  void LoadEffect(int, const std::string&) override {}
  void PlayEffect(int) override {}
  void SetEffectVolume(int, float) override {}
  bool IsSilent() const override { return true; }

 private:
  float volume_ = 1;
};

}  // namespace gomoku
