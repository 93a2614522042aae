#pragma once
// The audio interface: background music (one track) and sound effects.
// Files are resource names resolved by the backend.
#include <string>

namespace engine {

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  virtual void playMusic(const std::string& file, bool loop) = 0;
  // releaseData also frees the decoded track.
  virtual void stopMusic(bool releaseData) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual bool musicPlaying() const = 0;
  virtual void setMusicVolume(float volume) = 0;  // 0..1
  virtual float musicVolume() const = 0;

  virtual void preloadEffect(const std::string& file) = 0;
  virtual void unloadEffect(const std::string& file) = 0;
  // Answers a handle for stopEffect.
  virtual int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
  virtual void stopEffect(int handle) = 0;
  virtual void stopAllEffects() = 0;
  virtual void setEffectsVolume(float volume) = 0;  // 0..1
  virtual float effectsVolume() const = 0;

  // Background and foreground.
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;
};

}  // namespace engine
