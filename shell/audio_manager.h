// AudioManager: the background music and the six sound effects, governed by
// the stored switches ISBGMMusic and ISEffSound.
//
//   AudioManager audio(output, save);      // becomes Instance; music per the switch
//   audio.changeBgm(1);                    // the parlour tune, from its start
//   audio.playSound(AudioManager::kPutChess);
//
// The music keeps running at volume 0 while switched off, so switching it on
// resumes where it is. Frame thread only.
#pragma once

#include <array>
#include <string>

#include "persistence/game_save.h"
#include "platform/audio_output.h"

namespace gomoku {

class AudioManager {
 public:
  // Effect players by index.
  static constexpr int kBtnClick = 0;
  static constexpr int kPutChess = 1;
  static constexpr int kGameWin = 2;
  static constexpr int kGameLose = 3;
  static constexpr int kGameDraw = 4;
  static constexpr int kSimulateGetGold = 5;
  static constexpr std::array<const char*, 6> kEffectNames = {
      "AudioBtnClick", "AudioPutChess", "AudioGameWin",
      "AudioGameLose", "AudioGameDraw", "AudioSimulateGetGold"};
  static constexpr const char* kMainTune = "sound/sound_bgm";
  static constexpr const char* kParlourTune = "sound/simulate_bgm";
  static constexpr float kMusicVolume = 0.5f;

  // Loads the effects, sets the music volume from ISBGMMusic, starts
  // start_track and takes the effect switch from ISEffSound.
  AudioManager(AudioOutput& output, GameSave& save, const std::string& start_track = kMainTune);
  ~AudioManager();
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  static AudioManager* Instance();

  // Plays effect nIndex from its start while effects are enabled.
  void playSound(int nIndex);
  // 1: the parlour tune; otherwise the main tune. Starts it from its beginning.
  void changeBgm(int nType);
  void setBgmCanPlay(bool bCanPlay);
  void setSoundCanPlay(bool bCanPlay) { m_bMySoundPlay = bCanPlay; }

  bool m_bMySoundPlay = true;
  // The track the music player holds now.
  const std::string& CurrentTrack() const { return track_; }
  AudioOutput& output() { return output_; }

 private:
  AudioOutput& output_;
  std::string track_;
};

}  // namespace gomoku
