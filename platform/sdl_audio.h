// Sound through SDL_mixer: the AudioOutput of the desktop app. The music player
// streams one track at a time; each of the effect players has a mixer channel
// of its own, so a player's sound restarts it while other players' sounds
// overlap. Sounds are files under the data folder, "sound/sound_bgm" being
// sound/sound_bgm.ogg or, without one, sound/sound_bgm.wav; each is loaded
// once and kept. A sound that cannot be loaded is reported once on stderr and
// plays nothing.
//
//   std::string why;
//   std::unique_ptr<AudioOutput> audio = SdlAudio::Open(data_dir, &why);
//   if (audio->IsSilent()) ...tell why...;
//   audio->PlayMusic("sound/sound_bgm");
//
// Frame thread only.
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/audio_output.h"

namespace gomoku {

class SdlAudio final : public AudioOutput {
 public:
  // Starts SDL audio and the mixer (44.1 kHz stereo). When there is no audio
  // device, or it cannot be opened, returns a SilentAudio instead and says why
  // in problem, so the game runs without sound.
  static std::unique_ptr<AudioOutput> Open(std::string data_dir, std::string* problem);

  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void PlayMusic(const std::string& name) override;
  void SetMusicVolume(float volume) override;
  float MusicVolume() const override { return music_volume_; }
  void LoadEffect(int index, const std::string& name) override;
  void PlayEffect(int index) override;
  void SetEffectVolume(int index, float volume) override;
  bool IsSilent() const override { return false; }

 private:
  struct Player {
    Mix_Chunk* chunk = nullptr;
    float volume = 1;
  };

  explicit SdlAudio(std::string data_dir) : data_dir_(std::move(data_dir)) {}
  // The file of a sound's name: .ogg when there is one, else .wav.
  std::string PathOf(const std::string& name) const;

  std::string data_dir_;
  std::map<std::string, Mix_Music*> music_;  // null: could not be loaded
  std::map<std::string, Mix_Chunk*> chunks_;
  std::array<Player, kEffectPlayers> players_{};
  float music_volume_ = 1;
};

}  // namespace gomoku
