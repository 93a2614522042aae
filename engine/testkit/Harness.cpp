#include "engine/testkit/Harness.h"

#include "engine/base/ReleasePool.h"
#include "engine/stage/MainQueue.h"
#include "engine/stage/Stage.h"

namespace engine {

Harness::Harness(Size2 frame, double step) : step_(step) {
  Stage& s = Stage::instance();
  s.reset();
  MainQueue::instance().clear();
  s.view().setFrameSize(frame);
  s.view().fitDesign(frame.w, frame.h, FitPolicy::ShowAll);
  s.view().setFrameInterval(step);
  s.setEventPump([this] { pump(); });
}

Harness::~Harness() {
  Stage::instance().reset();
  MainQueue::instance().clear();
  ReleasePool::instance().drain();
}

Stage& Harness::stage() { return Stage::instance(); }

void Harness::run(Scene* scene) { stage().runFirst(scene); }

void Harness::step(int frames) {
  for (int i = 0; i < frames; ++i) stage().frame(step_);
}

bool Harness::advanceUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    step();
    if (pred()) return true;
  }
  return false;
}

double Harness::stageTime() const { return Stage::instance().time(); }

uint64_t Harness::frames() const { return Stage::instance().frameCount(); }

void Harness::background() {
  pending_.push_back([this] {
    stage().stopDrawing();
    stage().pause();
    if (onBackground) onBackground();
  });
}

void Harness::foreground() {
  pending_.push_back([this] {
    stage().resume();
    stage().startDrawing();
    if (onForeground) onForeground();
  });
}

void Harness::queueTouch(TouchPhase phase, int id, Vec2 p) {
  Vec2 view = stage().view().designToView(p);
  pending_.push_back([this, phase, id, p, view] { stage().input().queueTouch(phase, id, p, view); });
}

void Harness::touchBegin(int id, Vec2 p) { queueTouch(TouchPhase::Began, id, p); }
void Harness::touchMove(int id, Vec2 p) { queueTouch(TouchPhase::Moved, id, p); }
void Harness::touchEnd(int id, Vec2 p) { queueTouch(TouchPhase::Ended, id, p); }
void Harness::touchCancel(int id, Vec2 p) { queueTouch(TouchPhase::Cancelled, id, p); }

void Harness::tap(Vec2 p, int id) {
  touchBegin(id, p);
  step();
  touchEnd(id, p);
  step();
}

bool Harness::tapNode(const std::string& path) {
  NodeQuery q = find(path);
  if (!q.exists()) return false;
  tap(q.worldBox().centre());
  return true;
}

void Harness::key(int code, bool down) {
  pending_.push_back([this, code, down] { stage().input().queueKey(code, down); });
}

void Harness::pressKey(int code) {
  key(code, true);
  step();
  key(code, false);
  step();
}

const DrawList& Harness::lastDrawList() const { return Stage::instance().lastDrawList(); }

void Harness::pump() {
  std::vector<std::function<void()>> batch;
  batch.swap(pending_);
  for (auto& fn : batch) fn();
}

}  // namespace engine
