/*
 * Drives the audio output from the stored switches and the game's requests. Construction loads the
 * effects, starts the music and, if no other manager holds that place, makes this one the shared
 * Instance; changeBgm and playSound then forward to the output. The output is held by reference
 * and must outlive the manager.
 */
#include "shell/audio_manager.h"

namespace gomoku {

namespace {

AudioManager* g_instance = nullptr;

// The sound file behind each effect player.
constexpr std::array<const char*, 6> kEffectFiles = {"sound/btn_click", "sound/put_chess",
                                                     "sound/game_win",  "sound/game_lose",
                                                     "sound/game_draw", "sound/get_gold"};

}  // namespace

AudioManager::AudioManager(AudioOutput& output, GameSave& save, const std::string& start_track)
    : output_(output) {
  if (!g_instance) g_instance = this;
  // The file order must follow the effect index constants: kPutChess is 1, so player 1 loads
  // sound/put_chess.
  for (int i = 0; i < AudioOutput::kEffectPlayers; ++i) output_.LoadEffect(i, kEffectFiles[i]);
  output_.SetEffectVolume(kSimulateGetGold, 1.0f);
  // The volume is set before the music starts, so a switched-off track is not heard at its
  // beginning.
  output_.SetMusicVolume(save.ISBGMMusic == 1 ? kMusicVolume : 0.0f);
  track_ = start_track;
  output_.PlayMusic(track_);
  m_bMySoundPlay = save.ISEffSound == 1;
}

AudioManager::~AudioManager() {
  if (g_instance == this) g_instance = nullptr;
}

AudioManager* AudioManager::Instance() { return g_instance; }

void AudioManager::playSound(int nIndex) {
  if (!m_bMySoundPlay || nIndex < 0 || nIndex >= AudioOutput::kEffectPlayers) return;
  output_.PlayEffect(nIndex);
}

void AudioManager::changeBgm(int nType) {
  track_ = nType == 1 ? kParlourTune : kMainTune;
  output_.PlayMusic(track_);
}

void AudioManager::setBgmCanPlay(bool bCanPlay) {
  output_.SetMusicVolume(bCanPlay ? kMusicVolume : 0.0f);
}

}  // namespace gomoku
