/*
 * Answers audio calls by updating a few fields and appending one line of text for each. The music
 * methods keep the track name and the playing flag in step, and the effect methods note which
 * files were preloaded. The line formats matter, because counting compares whole lines.
 */
#include "engine/audio/RecordingAudio.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

void RecordingAudio::playMusic(const std::string& file, bool loop) {
  music_ = file;
  musicLoops_ = loop;
  musicPlaying_ = true;
  record(strf("playMusic %s loop=%d", file.c_str(), loop ? 1 : 0));
}

void RecordingAudio::stopMusic(bool releaseData) {
  musicPlaying_ = false;
  // Without release the name stays, and a later resumeMusic then reports the music as playing
  // again.
  if (releaseData) music_.clear();
  record(strf("stopMusic release=%d", releaseData ? 1 : 0));
}

void RecordingAudio::pauseMusic() {
  musicPlaying_ = false;
  record("pauseMusic");
}

void RecordingAudio::resumeMusic() {
  musicPlaying_ = !music_.empty();
  record("resumeMusic");
}

void RecordingAudio::setMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.f, 1.f);
  // Logs the clamped value: 1.5 is recorded as 1.00.
  record(strf("setMusicVolume %.2f", musicVolume_));
}

void RecordingAudio::preloadEffect(const std::string& file) {
  loaded_.insert(file);
  record("preloadEffect " + file);
}

void RecordingAudio::unloadEffect(const std::string& file) {
  loaded_.erase(file);
  record("unloadEffect " + file);
}

int RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  // Pan and gain are logged as passed, unclamped, to one decimal.
  record(strf("playEffect %s loop=%d pitch=%.1f pan=%.1f gain=%.1f", file.c_str(), loop ? 1 : 0, pitch, pan, gain));
  return nextHandle_++;
}

void RecordingAudio::stopEffect(int handle) { record(strf("stopEffect %d", handle)); }

void RecordingAudio::stopAllEffects() { record("stopAllEffects"); }

void RecordingAudio::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.f, 1.f);
  record(strf("setEffectsVolume %.2f", effectsVolume_));
}

void RecordingAudio::pauseAll() { record("pauseAll"); }

void RecordingAudio::resumeAll() { record("resumeAll"); }

size_t RecordingAudio::count(const std::string& call) const {
  // Only equal lines count: "stopEffect" does not match "stopEffect 3".
  return size_t(std::count(calls_.begin(), calls_.end(), call));
}

}  // namespace engine
