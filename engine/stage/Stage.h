#pragma once
// Runs scenes: the frame loop in its fixed order, deferred scene replacement,
// the fade through a colour, pause and the lifecycle switches.
//
// One frame:
//   1. platform events (the event pump; delegate hooks run here)
//   2. drawing stopped: nothing more this frame
//   3. dt: 0 on the first frame and after each resume
//   4. input dispatch in arrival order, none while a fade runs
//   5. unless paused: a. actions  b. components  c. updates  d. timers
//      e. the HTTP frame hook, then the main-thread queue
//   6. scene change: apply a pending replacement or advance the fade
//   7. visit and render (draw list sorted by global z)
//   8. a requested screenshot
//   9. drain the release pool
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/act/ActionRunner.h"
#include "engine/base/RcPtr.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Rgb.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/FrameAtlas.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/TextureStore.h"
#include "engine/input/InputHub.h"
#include "engine/stage/Ticker.h"
#include "engine/stage/View.h"

namespace engine {

class ColourLayer;
class Scene;

class Stage {
 public:
  static Stage& instance();
  static Stage* current() { return &instance(); }

  View& view() { return view_; }
  ActionRunner& actions() { return actions_; }
  Ticker& ticker() { return ticker_; }
  InputHub& input() { return input_; }
  TextureStore& textures() { return textures_; }
  FrameAtlas& frames() { return frames_; }
  Renderer& renderer() { return *renderer_; }
  // Null restores the recording (null) renderer.
  void setRenderer(std::unique_ptr<Renderer> renderer);
  AudioEngine& audio() { return *audio_; }
  // Null restores the recording backend.
  void setAudio(std::unique_ptr<AudioEngine> audio);

  // --- scenes
  // Enters the first scene at once (later calls act as replace).
  void runFirst(Scene* scene);
  // Both wait for the scene-change phase. While one is pending or a fade
  // runs, further requests are refused, logged, and their scene released.
  void replace(Scene* scene);
  void replaceWithFade(Scene* scene, double seconds, Rgb colour);
  Scene* runningScene() const { return running_.get(); }
  // The scene a fade is leaving, while it runs.
  Scene* outgoingScene() const;
  bool fading() const { return bool(fade_); }
  bool replacementPending() const { return bool(pending_); }

  // --- loop
  // One frame; dt is the host's step (fixed headless, measured on the desktop).
  void frame(double dt);
  // A desktop host's dt: a stall longer than 0.25 s counts as one interval.
  static double measuredStep(double measured, double interval) { return measured > 0.25 ? interval : measured; }
  void setEventPump(std::function<void()> pump) { pump_ = std::move(pump); }
  uint64_t frameCount() const { return frame_; }
  double time() const { return time_; }
  const DrawList& lastDrawList() const { return lastDrawList_; }
  void requestScreenshot(std::string path) { screenshotPath_ = std::move(path); }

  // --- lifecycle
  void stopDrawing() { drawing_ = false; }
  void startDrawing() { drawing_ = true; }
  bool drawing() const { return drawing_; }
  void pause() { paused_ = true; }
  void resume();
  bool paused() const { return paused_; }
  // The host ends its loop after the current frame, then calls end().
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Releases the scenes, drops what is queued and flushes the settings store.
  void end();

  // Back to a fresh stage (tests).
  void reset();

 private:
  Stage();
  std::vector<Node*> roots() const;
  bool refuseWhileBusy();
  void changeScene(double dt);
  void startFade(Scene* incoming);
  void advanceFade(double dt);
  void render();
  void afterSceneChange();

  struct Fade {
    RcPtr<Scene> outgoing;
    RcPtr<ColourLayer> cover;
    double duration = 0;
    double elapsed = 0;
    bool midpoint = false;
  };

  View view_;
  ActionRunner actions_;
  Ticker ticker_;
  InputHub input_;
  TextureStore textures_;
  FrameAtlas frames_{textures_};
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<AudioEngine> audio_;
  DrawList lastDrawList_;

  RcPtr<Scene> running_;
  RcPtr<Scene> pending_;
  bool pendingFade_ = false;
  double pendingSeconds_ = 0;
  Rgb pendingColour_;
  std::unique_ptr<Fade> fade_;

  std::function<void()> pump_;
  std::string screenshotPath_;
  uint64_t frame_ = 0;
  double time_ = 0;
  bool zeroDt_ = true;
  bool drawing_ = true;
  bool paused_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
