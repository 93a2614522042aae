/*
 * Runs the one global stage: frame() takes input, steps the running scene, handles scene changes
 * and renders. replace() and replaceWithFade() only park a scene in pending_; changeScene() later
 * swaps it in or hands it to a Fade, which holds the outgoing scene while running_ already names
 * the new one. Both paths finish in afterSceneChange(), which lets go of unused textures. end()
 * takes the scenes down, and reset() builds on it to restore the starting state.
 */
#include "engine/stage/Stage.h"

#include <algorithm>
#include <limits>

#include "engine/act/TimedAction.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/gfx/NullRenderer.h"
#include "engine/net/Http.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Prefs.h"
#include "engine/stage/MainQueue.h"

namespace engine {

Stage& Stage::instance() {
  static Stage* stage = new Stage;  // never destroyed: nodes may outlive static teardown
  return *stage;
}

Stage::Stage() : renderer_(std::make_unique<NullRenderer>()), audio_(std::make_unique<RecordingAudio>()) {}

void Stage::setRenderer(std::unique_ptr<Renderer> renderer) {
  renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void Stage::setAudio(std::unique_ptr<AudioEngine> audio) {
  audio_ = audio ? std::move(audio) : std::make_unique<RecordingAudio>();
}

void Stage::runFirst(Scene* scene) {
  if (running_ || pending_ || fade_) {
    replace(scene);
    return;
  }
  if (!scene) return;
  running_ = scene;
  running_->enterTree();
}

bool Stage::refuseWhileBusy() {
  if (!pending_ && !fade_) return false;
  // The caller's reference belongs to the pool: not retaining releases the scene.
  logTag("stage", "scene change refused: another one is %s", fade_ ? "fading" : "pending");
  return true;
}

void Stage::replace(Scene* scene) {
  if (!scene || refuseWhileBusy()) return;
  pending_ = scene;
  pendingFade_ = false;
}

void Stage::replaceWithFade(Scene* scene, double seconds, Rgb colour) {
  if (!scene || refuseWhileBusy()) return;
  pending_ = scene;
  pendingFade_ = true;
  pendingSeconds_ = std::max(0.0, seconds);
  pendingColour_ = colour;
}

Scene* Stage::outgoingScene() const { return fade_ ? fade_->outgoing.get() : nullptr; }

std::vector<Node*> Stage::roots() const {
  std::vector<Node*> out;
  if (fade_ && fade_->outgoing) out.push_back(fade_->outgoing.get());
  if (running_) out.push_back(running_.get());
  return out;
}

void Stage::resume() {
  // Only a real pause zeroes the next step; resume() on a stage that is not paused leaves dt
  // alone.
  if (paused_) zeroDt_ = true;
  paused_ = false;
}

void Stage::frame(double dt) {
  ++frame_;
  if (pump_) pump_();
  // The pump has already run, so events are still handled while drawing is off, and a hook can
  // turn it back on.
  if (!drawing_) return;

  // Paused frames still render and may change scenes, but with dt 0 both time_ and a running fade
  // stand still.
  dt = zeroDt_ || paused_ ? 0 : dt;
  zeroDt_ = false;
  time_ += dt;

  if (fade_) {
    // Input that arrives during a fade is discarded, not delayed, so it cannot reach the new scene
    // afterwards.
    input_.dropQueued();
  } else {
    std::vector<Node*> targets;
    if (running_) targets.push_back(running_.get());
    input_.dispatchQueued(targets);
  }

  if (!paused_) {
    actions_.step(dt);
    ticker_.runComponents(dt);
    ticker_.runUpdates(dt, frame_);
    ticker_.runTimers(dt);
    Http::shared().frame();
    MainQueue::instance().drain();
  }

  changeScene(dt);
  render();
  if (!screenshotPath_.empty()) {
    if (!renderer_->screenshot(screenshotPath_)) logTag("stage", "screenshot not written: %s", screenshotPath_.c_str());
    screenshotPath_.clear();
  }
  ReleasePool::instance().drain();
}

void Stage::changeScene(double dt) {
  if (fade_) {
    advanceFade(dt);
    return;
  }
  if (!pending_) return;
  RcPtr<Scene> incoming = pending_;
  // Emptied before the scenes' own enter and exit code runs, so in a plain change that code may
  // itself call replace(); the request waits for the next scene-change phase.
  pending_.reset();
  // With no running scene to leave, a fade request falls through to the plain change.
  if (pendingFade_ && running_) {
    startFade(incoming.get());
    return;
  }
  RcPtr<Scene> old = running_;
  if (old) old->exitTree();
  running_ = incoming;
  running_->enterTree();
  old.reset();  // the old scene's destructor runs here, after the new one entered
  afterSceneChange();
}

void Stage::startFade(Scene* incoming) {
  input_.cancelAllTouches();
  input_.dropQueued();
  fade_ = std::make_unique<Fade>();
  fade_->outgoing = running_;
  fade_->duration = pendingSeconds_;
  fade_->cover = ColourLayer::create(pendingColour_, 0, view_.visibleSize());
  fade_->cover->setGlobalZ(std::numeric_limits<float>::max());
  running_ = incoming;
  // The new scene enters the tree hidden; advanceFade() shows it at the midpoint, when the cover
  // is opaque.
  running_->setVisible(false);
  running_->enterTree();
  // A fade of no length reaches its midpoint and its end in this one call, within the same frame.
  if (fade_->duration <= kTimeEpsilon) advanceFade(0);
}

void Stage::advanceFade(double dt) {
  Fade& f = *fade_;
  f.elapsed += dt;
  double half = f.duration / 2;
  if (!f.midpoint && f.elapsed >= half - kTimeEpsilon) {
    f.midpoint = true;
    f.outgoing->setVisible(false);
    running_->setVisible(true);
  }
  // Opacity climbs to the midpoint and falls after it. In a 2 s fade half is 1: at 0.5 s the level
  // is 0.5 and the opacity 128, at 1 s it is 255, at 1.5 s (2 - 1.5) / 1 gives 128 again. The
  // clamp covers a step that overshoots the end.
  double level = half <= kTimeEpsilon ? 0 : (f.midpoint ? (f.duration - f.elapsed) : f.elapsed) / half;
  f.cover->setOpacity(uint8_t(std::clamp(level, 0.0, 1.0) * 255 + 0.5));
  if (f.elapsed < f.duration - kTimeEpsilon) return;
  // fade_ is empty before exitTree() runs, so the outgoing scene's exit code already sees fading()
  // as false.
  std::unique_ptr<Fade> done = std::move(fade_);
  done->outgoing->exitTree();
  done.reset();
  afterSceneChange();
}

// Textures only the old scene used go with it (the last frame's commands
// would hold them otherwise; a new list is drawn in this frame).
void Stage::afterSceneChange() {
  lastDrawList_.clear();
  textures_.purgeUnused();
}

void Stage::render() {
  DrawList list;
  for (Node* root : roots()) root->visit(list, Affine::identity());
  if (fade_) fade_->cover->visit(list, Affine::identity());
  list.sortByGlobalZ();
  renderer_->render(list, view_);
  lastDrawList_ = std::move(list);
}

void Stage::end() {
  fade_.reset();
  pending_.reset();
  if (running_) {
    RcPtr<Scene> old = running_;
    running_.reset();
    old->exitTree();
  }
  MainQueue::instance().clear();
  ReleasePool::instance().drain();
  Prefs::shared().flush();
}

void Stage::reset() {
  end();
  actions_.stopEverything();
  ticker_.clear();
  input_.clear();
  lastDrawList_.clear();
  // end() has drained the pool once; this drain releases what stopping the actions and clearing
  // the lists may have added, before the texture store is emptied.
  ReleasePool::instance().drain();
  frames_.clear();
  textures_.clear();
  view_ = View();
  renderer_ = std::make_unique<NullRenderer>();
  audio_ = std::make_unique<RecordingAudio>();
  pump_ = nullptr;
  screenshotPath_.clear();
  frame_ = 0;
  time_ = 0;
  zeroDt_ = true;
  drawing_ = true;
  paused_ = false;
  quitRequested_ = false;
}

}  // namespace engine
