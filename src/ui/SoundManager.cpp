/*
 * Turns effect and track ids into file paths and passes each request to the audio engine that
 * GetAudioEngine() returns at that moment. An engine set later therefore serves the calls that
 * follow. Playing, preloading and unloading an effect share SEFile(), so the same id reaches the
 * same file in all three.
 */
#include "ui/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/stage/Stage.h"

namespace {

constexpr int kAllEffectIds = 40;
SoundManager* instance = nullptr;

std::string soundFile(const std::string& name) { return engine::strf("sound/%s/%s.%s", "ogg", name.c_str(), "ogg"); }

}  // namespace

SoundManager* SoundManager::GetInstance() {
  if (!instance) instance = new SoundManager();
  return instance;
}

void SoundManager::DestroyInstance() {
  if (instance) instance->release();
  // Cleared so that the next GetInstance() builds a new manager, without the engine that was set
  // on the old one.
  instance = nullptr;
}

engine::AudioEngine* SoundManager::GetAudioEngine() const {
  return audio_ ? audio_ : &engine::Stage::instance().audio();
}

std::string SoundManager::SEFile(int effect) {
  if (effect < 0 || effect >= SE_MAX) effect = SE_WIN;
  // Ids count from 0 and files from 1: SE_LOSE is 1 and gives "sound/ogg/se_002.ogg"; the last
  // effect, 38, gives se_039.
  return soundFile(engine::strf("se_%03d", effect + 1));
}

std::string SoundManager::BGMFile(int track) {
  switch (track) {
    case BGM_04: return soundFile("bgm_04");
    case BGM_TITLE: return soundFile("bgm_01");
    case BGM_TOP: return soundFile("bgm_02");
    // BGM_DUEL has no case of its own and arrives here along with unknown ids. Track ids and file
    // numbers don't run in parallel: BGM_TITLE is 2 but plays bgm_01.
    default: return soundFile("bgm_03");
  }
}

void SoundManager::PlaySE(int effect, bool loop) { GetAudioEngine()->playEffect(SEFile(effect), loop, 1.0f, 0.0f, 1.0f); }

void SoundManager::PreLoadSE(int effect) { GetAudioEngine()->preloadEffect(SEFile(effect)); }

void SoundManager::PreLoadSE(const std::vector<SoundManager::E_SE_TYPE>& effects) {
  // An enumerator converts to int, so this picks the single-effect overload and doesn't call
  // itself.
  for (E_SE_TYPE effect : effects) PreLoadSE(effect);
}

void SoundManager::UnLoadSE(int effect) { GetAudioEngine()->unloadEffect(SEFile(effect)); }

void SoundManager::UnLoadSE(const std::vector<SoundManager::E_SE_TYPE>& effects) {
  for (E_SE_TYPE effect : effects) UnLoadSE(effect);
}

void SoundManager::PreLoadAllSE() {
  for (int effect = 0; effect < kAllEffectIds; ++effect) PreLoadSE(effect);
}

void SoundManager::UnLoadAllSE() {
  for (int effect = 0; effect < kAllEffectIds; ++effect) UnLoadSE(effect);
}

void SoundManager::PlayBGM(int track, bool loop) { GetAudioEngine()->playMusic(BGMFile(track), loop); }

void SoundManager::StopBGM() { GetAudioEngine()->stopMusic(true); }

void SoundManager::PauseBGM(int track) {
  (void)track;
  // The engine's pause takes no track, so the id makes no difference.
  GetAudioEngine()->pauseMusic();
}

// Volumes live in the engine, not here: after a change of engine the getters report the new one's
// values.
void SoundManager::SetSEVolume(float volume) { GetAudioEngine()->setEffectsVolume(volume); }
float SoundManager::GetSEVolume() const { return GetAudioEngine()->effectsVolume(); }
void SoundManager::SetBGMVolume(float volume) { GetAudioEngine()->setMusicVolume(volume); }
float SoundManager::GetBGMVolume() const { return GetAudioEngine()->musicVolume(); }
