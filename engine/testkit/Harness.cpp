#include "engine/testkit/Harness.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/Clock.h"
#include "engine/base/ReleasePool.h"
#include "engine/base/Rng.h"
#include "engine/base/UuidSource.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/stage/MainQueue.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {
// 2026-01-01 00:00:00 UTC
constexpr int64_t kBootTime = 1767225600;

// mkdtemp replaces the X's inside pattern, so the buffer holds the real name afterwards. The
// trailing slash lets callers append a bare file name. An empty result means no directory was
// made, and the destructor then removes nothing.
std::string freshDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qv-harness-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}
}  // namespace

Harness::Harness(Size2 frame, double step) : step_(step), dir_(freshDir()) {
  Files& files = Files::shared();
  savedSearchPaths_ = files.searchPaths();
  savedWritableDir_ = files.writableDir();
  std::vector<std::string> paths{dir_};
  paths.insert(paths.end(), savedSearchPaths_.begin(), savedSearchPaths_.end());
  files.setSearchPaths(paths);
  files.setWritableDir(dir_);
  // The path changes before the clear, so that the clear meets the temporary store and not the one
  // in use before.
  Prefs::shared().setPath(dir_ + "settings.json");
  Prefs::shared().clear();
  Clock::setFixed(kBootTime);
  Rng::shuffles().reseed(1);
  Rng::presentation().reseed(2);
  UuidSource::reset();
  http_ = std::make_shared<ScriptedTransport>();
  Http::shared().setTransport(http_);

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
  // The client quits before the main queue is cleared, so that anything it posts until then is
  // dropped as well.
  Http::shared().quit();
  MainQueue::instance().clear();
  ReleasePool::instance().drain();
  Clock::useSystem();
  UuidSource::reset();
  Files::shared().setSearchPaths(savedSearchPaths_);
  Files::shared().setWritableDir(savedWritableDir_);
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

Stage& Harness::stage() { return Stage::instance(); }

void Harness::run(Scene* scene) { stage().runFirst(scene); }

void Harness::step(int frames) {
  for (int i = 0; i < frames; ++i) stage().frame(step_);
}

// pred is first asked after a frame: a condition that already holds still costs one, and a
// maxFrames of 0 gives false without asking.
bool Harness::advanceUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    step();
    if (pred()) return true;
  }
  return false;
}

bool Harness::advanceUntilReal(const std::function<bool()>& pred, double maxSeconds) {
  using std::chrono::steady_clock;
  const auto deadline = steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  for (;;) {
    step();
    if (pred()) return true;
    // Tested after pred, so a frame that meets the condition late still counts, and one frame runs
    // even on a budget of 0.
    if (steady_clock::now() > deadline) return false;
    // An answer wakes the wait at once; without one a frame still runs every
    // few milliseconds, so what polls in the game keeps moving.
    if (Http::shared().pending() > 0) {
      MainQueue::instance().waitForPost(std::chrono::milliseconds(2));
    } else {
      std::this_thread::yield();
    }
  }
}

double Harness::stageTime() const { return Stage::instance().time(); }

uint64_t Harness::frames() const { return Stage::instance().frameCount(); }

void Harness::background() {
  // The hook is read when the closure runs, so it may still be assigned after this call.
  // foreground() undoes the two stage calls in reverse order.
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
  // The view point is worked out now, with the mapping in force at the call, although delivery
  // waits for the pump.
  Vec2 view = stage().view().designToView(p);
  pending_.push_back([this, phase, id, p, view] { stage().input().queueTouch(phase, id, p, view); });
}

void Harness::touchBegin(int id, Vec2 p) { queueTouch(TouchPhase::Began, id, p); }
void Harness::touchMove(int id, Vec2 p) { queueTouch(TouchPhase::Moved, id, p); }
void Harness::touchEnd(int id, Vec2 p) { queueTouch(TouchPhase::Ended, id, p); }
void Harness::touchCancel(int id, Vec2 p) { queueTouch(TouchPhase::Cancelled, id, p); }

void Harness::tap(Vec2 p, int id) {
  touchBegin(id, p);
  // This frame puts the two phases into separate pumps; without it both would be delivered in the
  // same one.
  step();
  touchEnd(id, p);
  step();
}

bool Harness::tapNode(const std::string& path) {
  NodeQuery q = find(path);
  if (!q.exists()) return false;
  // Only existence was checked, so a hidden node is tapped too. The centre is fixed before the
  // first of the two frames.
  tap(q.worldBox().centre());
  return true;
}

void Harness::key(int code, bool down) {
  pending_.push_back([this, code, down] { stage().input().queueKey(code, down); });
}

void Harness::typeText(const std::string& utf8) {
  pending_.push_back([this, utf8] { stage().input().queueText(utf8); });
}

void Harness::pressKey(int code) {
  key(code, true);
  step();
  key(code, false);
  step();
}

const DrawList& Harness::lastDrawList() const { return Stage::instance().lastDrawList(); }

bool Harness::writeFile(const std::string& name, const std::string& bytes) const {
  return Files::writeAtomically(dir_ + name, bytes);
}

// The cast to a reference throws std::bad_cast when another backend is in place.
RecordingAudio& Harness::audio() { return dynamic_cast<RecordingAudio&>(stage().audio()); }

bool Harness::screenshot(const std::string& file) {
  stage().requestScreenshot(file);
  step();
  return std::filesystem::exists(file);
}

void Harness::pump() {
  std::vector<std::function<void()>> batch;
  // Swapping first leaves pending_ empty, so input queued by one of these closures waits for the
  // next pump and cannot grow the vector being walked.
  batch.swap(pending_);
  for (auto& fn : batch) fn();
}

}  // namespace engine
