#pragma once
// Audio on SDL_mixer: one music track and effects on mixing channels. Files
// are resource names found through the search paths; a missing file logs
// and stays silent.
//
// Effects are loaded on preload or on first play, and playing an effect that
// is not (or no longer) loaded loads it again. Unloading never cuts a playing
// instance: its samples are freed once it has finished. Pitch is accepted and
// not applied (the mixer has no resampling per channel).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudio : public AudioEngine {
 public:
  // Null (logged) when no audio device can be opened.
  static std::unique_ptr<MixerAudio> open();
  ~MixerAudio() override;

  void playMusic(const std::string& file, bool loop) override;
  void stopMusic(bool releaseData) override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool musicPlaying() const override;
  void setMusicVolume(float volume) override;
  float musicVolume() const override { return musicVolume_; }

  void preloadEffect(const std::string& file) override;
  void unloadEffect(const std::string& file) override;
  // 0 when the file cannot be played.
  int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(int handle) override;
  void stopAllEffects() override;
  void setEffectsVolume(float volume) override;
  float effectsVolume() const override { return effectsVolume_; }

  void pauseAll() override;
  void resumeAll() override;

  bool effectLoaded(const std::string& file) const { return effects_.count(file) > 0; }
  // Handles still playing.
  bool effectPlaying(int handle) const;

 private:
  MixerAudio() = default;
  Mix_Chunk* load(const std::string& file);
  void reapRetired();
  int channelOf(int handle) const;

  struct Channel {
    int handle = 0;
    float gain = 1;
  };

  Mix_Music* music_ = nullptr;
  std::string musicFile_;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  std::map<std::string, Mix_Chunk*> effects_;
  std::vector<Mix_Chunk*> retired_;  // unloaded while playing
  std::vector<Channel> channels_;
  int nextHandle_ = 1;
};

}  // namespace engine
