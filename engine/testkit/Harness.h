#pragma once
// Boots a fresh headless stage and drives it frame by frame with a fixed
// step. Input injected between frames reaches the next frame's event phase.
//
// Boot: a temporary directory (writable, first on the search paths, holding
// the settings store), a fixed wall clock, reseeded generators, fresh UUIDs,
// the shared HTTP client on a scripted transport, recording audio and the
// null renderer. All of it is put back or dropped at the end.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Size2.h"
#include "engine/base/Vec2.h"
#include "engine/gfx/DrawList.h"
#include "engine/input/InputHub.h"
#include "engine/testkit/NodeQuery.h"

namespace engine {

class RecordingAudio;
class Scene;
class ScriptedTransport;
class Stage;

class Harness {
 public:
  explicit Harness(Size2 frame = {640, 960}, double step = 1.0 / 60);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Stage& stage();
  void run(Scene* scene);
  void step(int frames = 1);
  // Steps until pred holds (checked after each frame); false after maxFrames.
  // For purely simulated waits: animations, the phase machine, scripted answers.
  bool advanceUntil(const std::function<bool()>& pred, int maxFrames);
  // For waits on real work (the loopback server, curl, worker threads): steps
  // until pred holds, false once maxSeconds of wall time have passed. While
  // transfers are in flight real time passes before the next frame, so the
  // budget is the work's, not the speed of the machine's frame loop.
  bool advanceUntilReal(const std::function<bool()>& pred, double maxSeconds = kRealWorkSeconds);
  static constexpr double kRealWorkSeconds = 20;
  double stageTime() const;
  uint64_t frames() const;

  // Lifecycle, delivered in the next frame's event phase.
  void background();
  void foreground();
  std::function<void()> onBackground;  // the delegate hooks
  std::function<void()> onForeground;

  // Touches at design points (view points derived).
  void touchBegin(int id, Vec2 p);
  void touchMove(int id, Vec2 p);
  void touchEnd(int id, Vec2 p);
  void touchCancel(int id, Vec2 p);
  // Begin, one frame, end, one frame.
  void tap(Vec2 p, int id = 0);
  // Taps the world centre of the node at the path; false when there is none.
  bool tapNode(const std::string& path);
  void key(int code, bool down);
  // Press, one frame, release, one frame.
  void pressKey(int code);
  // Text for the listener holding the key focus (an editing text field).
  void typeText(const std::string& utf8);

  NodeQuery find(const std::string& path) const { return NodeQuery::path(path); }
  const DrawList& lastDrawList() const;

  // The temporary directory, ending in "/".
  const std::string& dir() const { return dir_; }
  // Writes a test asset into dir(); false on failure.
  bool writeFile(const std::string& name, const std::string& bytes) const;
  ScriptedTransport& http() { return *http_; }
  // The stage's audio while it is the recording backend.
  RecordingAudio& audio();
  // Renders one frame and writes it as PNG (needs a renderer that can).
  bool screenshot(const std::string& file);

 private:
  void queueTouch(TouchPhase phase, int id, Vec2 p);
  void pump();

  double step_;
  std::vector<std::function<void()>> pending_;
  std::string dir_;
  std::vector<std::string> savedSearchPaths_;
  std::string savedWritableDir_;
  std::shared_ptr<ScriptedTransport> http_;
};

}  // namespace engine
