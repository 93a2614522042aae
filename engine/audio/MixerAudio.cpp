/*
 * Wraps SDL_mixer as one music track plus a fixed set of effect channels. File names are resolved
 * to paths and loaded on demand; effects stay cached by name, while the music track is replaced
 * when another name is played. Each started effect gets a fresh handle stored on its channel, and
 * later calls search the channels for it, so an old handle stops matching once its channel is
 * reused. Chunks unloaded during play wait in a retired list, which is swept whenever an effect is
 * loaded or looked up for playing.
 */
#include "engine/audio/MixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

constexpr int kChannels = 32;

// Maps 0..1 onto the mixer's 0..128, so 0.5 gives 64.
int mixVolume(float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// Mix_GetChunk can still answer the last chunk after a channel has finished, so Mix_Playing is
// tested first.
bool chunkPlaying(Mix_Chunk* chunk) {
  for (int ch = 0; ch < kChannels; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
  return false;
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open() {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logTag("audio", "no audio: %s", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logTag("audio", "no audio device: %s", Mix_GetError());
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  std::unique_ptr<MixerAudio> audio(new MixerAudio);
  // Sized before any play, because it is indexed by the mixer's channel number.
  audio->channels_.resize(kChannels);
  return audio;
}

MixerAudio::~MixerAudio() {
  // Playback ends before the samples are freed, and they are freed while the mixer is still open.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [file, chunk] : effects_) Mix_FreeChunk(chunk);
  for (Mix_Chunk* chunk : retired_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
}

void MixerAudio::playMusic(const std::string& file, bool loop) {
  // The same name again restarts the loaded track without reading the file.
  if (file != musicFile_ || !music_) {
    stopMusic(true);
    std::string path = Files::shared().fullPath(file);
    music_ = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (!music_) {
      logTag("audio", "no music %s", file.c_str());
      return;
    }
    musicFile_ = file;
  }
  Mix_VolumeMusic(mixVolume(musicVolume_));
  // Mix_PlayMusic counts plays, so 1 means once; Mix_PlayChannel counts extra repeats and takes 0
  // for once.
  Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudio::stopMusic(bool releaseData) {
  Mix_HaltMusic();
  if (releaseData && music_) {
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicFile_.clear();
  }
}

void MixerAudio::pauseMusic() { Mix_PauseMusic(); }

void MixerAudio::resumeMusic() { Mix_ResumeMusic(); }

// Mix_PlayingMusic stays true during a pause, hence the second test.
bool MixerAudio::musicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void MixerAudio::setMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.f, 1.f);
  Mix_VolumeMusic(mixVolume(musicVolume_));
}

Mix_Chunk* MixerAudio::load(const std::string& file) {
  reapRetired();
  auto it = effects_.find(file);
  if (it != effects_.end()) return it->second;
  std::string path = Files::shared().fullPath(file);
  Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
  // A failure is not cached, so the next request tries the file again.
  if (!chunk) {
    logTag("audio", "no effect %s", file.c_str());
    return nullptr;
  }
  effects_[file] = chunk;
  return chunk;
}

void MixerAudio::preloadEffect(const std::string& file) { load(file); }

void MixerAudio::unloadEffect(const std::string& file) {
  auto it = effects_.find(file);
  if (it == effects_.end()) return;
  if (chunkPlaying(it->second)) {
    // Mix_FreeChunk would halt the channels using the chunk, so a playing one is parked instead.
    retired_.push_back(it->second);
  } else {
    Mix_FreeChunk(it->second);
  }
  effects_.erase(it);
}

void MixerAudio::reapRetired() {
  retired_.erase(std::remove_if(retired_.begin(), retired_.end(),
                                [](Mix_Chunk* chunk) {
                                  if (chunkPlaying(chunk)) return false;
                                  Mix_FreeChunk(chunk);
                                  return true;
                                }),
                 retired_.end());
}

int MixerAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  (void)pitch;
  Mix_Chunk* chunk = load(file);
  if (!chunk) return 0;
  // The -1 asks for the first free channel; the call fails when all are busy.
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) {
    logTag("audio", "no free channel for %s", file.c_str());
    return 0;
  }
  Channel& c = channels_[size_t(ch)];
  c.handle = nextHandle_++;
  // Kept per channel so that a later change of the effects volume can be combined with it.
  c.gain = std::clamp(gain, 0.f, 1.f);
  Mix_Volume(ch, mixVolume(c.gain * effectsVolume_));
  float p = std::clamp(pan, -1.f, 1.f);
  // Panning only lowers the opposite side: p = 0.5 gives left 128 and right 255.
  Mix_SetPanning(ch, Uint8(std::lround(255 * (1 - std::max(0.f, p)))), Uint8(std::lround(255 * (1 + std::min(0.f, p)))));
  return c.handle;
}

int MixerAudio::channelOf(int handle) const {
  // Channels not yet used hold handle 0, so 0 must not be searched for.
  if (handle <= 0) return -1;
  for (int ch = 0; ch < kChannels; ++ch)
    if (channels_[size_t(ch)].handle == handle) return ch;
  return -1;
}

bool MixerAudio::effectPlaying(int handle) const {
  int ch = channelOf(handle);
  // A finished channel keeps its handle until reuse, so finding it does not prove it still plays.
  return ch >= 0 && Mix_Playing(ch);
}

void MixerAudio::stopEffect(int handle) {
  int ch = channelOf(handle);
  if (ch >= 0) Mix_HaltChannel(ch);
}

void MixerAudio::stopAllEffects() { Mix_HaltChannel(-1); }

void MixerAudio::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.f, 1.f);
  // Gain 0.5 at effects volume 0.5 gives 0.25, which is 32 for the mixer.
  for (int ch = 0; ch < kChannels; ++ch) Mix_Volume(ch, mixVolume(channels_[size_t(ch)].gain * effectsVolume_));
}

void MixerAudio::pauseAll() {
  Mix_Pause(-1);
  Mix_PauseMusic();
}

void MixerAudio::resumeAll() {
  Mix_Resume(-1);
  Mix_ResumeMusic();
}

}  // namespace engine
