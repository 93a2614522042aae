#pragma once
// The only way the game plays sound: 39 effects and four music tracks, each
// an id mapped to one file "sound/ogg/<name>.ogg", forwarded to the audio
// engine. Lives from its first GetInstance() to the end of the process.
#include <string>
#include <vector>

#include "engine/base/RefCounted.h"

namespace engine {
class AudioEngine;
}

class SoundManager : public engine::RefCounted {
 public:
  enum E_SE_TYPE {
    SE_WIN = 0,
    SE_LOSE,
    SE_003,
    SE_GACHA_RESULT,
    SE_005,
    SE_COMPOSE,
    SE_COMPOSE_RESULT,
    SE_008,
    SE_DECIDE,
    SE_CANCEL,
    SE_011,
    SE_CRYSTAL_TAP,
    SE_013,
    SE_PAGE,
    SE_SLIDE,
    SE_DRAW,
    SE_UNLOCK,
    SE_ATTACK_CUTIN,
    SE_ATTACK_FIRE,
    SE_HIT_FIRE,
    SE_ATTACK_WATER,
    SE_HIT_WATER,
    SE_ATTACK_GRASS,
    SE_HIT_GRASS,
    SE_ATTACK_LIGHT,
    SE_HIT_LIGHT,
    SE_SUMMON_FIRE,
    SE_SUMMON_WATER,
    SE_SUMMON_GRASS,
    SE_SUMMON_LIGHT,
    SE_SKILL_ATTACK,
    SE_032,
    SE_033,
    SE_034,
    SE_SKILL_NERF,
    SE_SKILL_MOVE,
    SE_BREAK,
    SE_LIFE_END,
    SE_TIME_WARNING,
    SE_MAX,
  };
  enum E_BGM_TYPE {
    BGM_DUEL = 0,
    BGM_04 = 1,
    BGM_TITLE = 2,
    BGM_TOP = 3,
  };

  static SoundManager* GetInstance();
  static void DestroyInstance();

  // The file of an effect or a track; unknown ids fall back to se_001 and bgm_03.
  static std::string SEFile(int effect);
  static std::string BGMFile(int track);

  // Null until set: the running stage's engine, so a test's recording
  // backend is always the one in use.
  virtual engine::AudioEngine* GetAudioEngine() const;
  virtual void SetAudioEngine(engine::AudioEngine* audio) { audio_ = audio; }

  void PlaySE(int effect, bool loop = false);
  void PreLoadSE(int effect);
  void PreLoadSE(const std::vector<E_SE_TYPE>& effects);
  void UnLoadSE(int effect);
  void UnLoadSE(const std::vector<E_SE_TYPE>& effects);
  // Ids 0 to 39; the fortieth is the fallback, se_001 again.
  void PreLoadAllSE();
  void UnLoadAllSE();
  // Playing effects are not tracked, so there is nothing to stop or pause;
  // every effect ends by itself.
  void StopSE(int effect) { (void)effect; }
  void PauseSE(int effect) { (void)effect; }

  void PlayBGM(int track, bool loop);
  void StopBGM();
  void PauseBGM(int track);

  void SetSEVolume(float volume);
  float GetSEVolume() const;
  void SetBGMVolume(float volume);
  float GetBGMVolume() const;

 private:
  SoundManager() = default;

  engine::AudioEngine* audio_ = nullptr;
};
