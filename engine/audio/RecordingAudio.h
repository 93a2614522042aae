/*
 * Holds the call log beside the state those calls leave behind. Calls that act on the audio share
 * one append helper, so lines stand in call order, while the getters log nothing and can be used
 * freely between checks. Clearing the log leaves the music, volumes, loaded names and handle
 * counter as they are.
 */
#pragma once
// Plays nothing; records every call as a line ("playEffect sound/ogg/se_009.ogg
// loop=0") and keeps the state tests ask about.
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

class RecordingAudio : public AudioEngine {
 public:
  void playMusic(const std::string& file, bool loop) override;
  void stopMusic(bool releaseData) override;
  void pauseMusic() override;
  void resumeMusic() override;
  // False after a pause as well as after a stop.
  bool musicPlaying() const override { return musicPlaying_; }
  void setMusicVolume(float volume) override;
  float musicVolume() const override { return musicVolume_; }

  void preloadEffect(const std::string& file) override;
  void unloadEffect(const std::string& file) override;
  int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(int handle) override;
  void stopAllEffects() override;
  void setEffectsVolume(float volume) override;
  float effectsVolume() const override { return effectsVolume_; }

  void pauseAll() override;
  void resumeAll() override;

  // Refers to the live list, so later calls extend it and clearCalls empties it.
  const std::vector<std::string>& calls() const { return calls_; }
  size_t count(const std::string& call) const;
  void clearCalls() { calls_.clear(); }
  // Names preloaded and not unloaded since; playing an effect does not add one.
  const std::set<std::string>& loadedEffects() const { return loaded_; }
  const std::string& music() const { return music_; }
  // Keeps the value of the last playMusic, even after a stop.
  bool musicLoops() const { return musicLoops_; }

 private:
  void record(std::string line) { calls_.push_back(std::move(line)); }

  std::vector<std::string> calls_;
  std::set<std::string> loaded_;
  std::string music_;
  bool musicLoops_ = false;
  bool musicPlaying_ = false;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  int nextHandle_ = 1;
};

}  // namespace engine
