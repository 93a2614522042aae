#pragma once
// A particle system made from a particle file (see EmitterDef for the format).
//
// It is active from creation. stop() ends the emission and lets the live
// particles finish; reset() is also the start: active again, elapsed 0, and
// the live particles cleared at once without counting as deaths.
//
// Removal when done is decided at a death only: when a particle's death takes
// the live count from 1 to 0 while removal is on, the per-frame step stops and
// onFinished() runs (by default leaving the parent with clean-up). A stopped
// emitter that has not emitted yet never finishes, however long it waits.
//
// Game subclasses can replace the per-frame step (update) and reach the
// particles, or hook into the standard step: onEmitted after each birth,
// beforeStep at the start of each step, onFinished at the last death.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RcPtr.h"
#include "engine/fx/EmitterDef.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/nodes/Node.h"

namespace engine {

struct Particle {
  // Offset from the birth centre, in the emitter's units.
  Vec2 position;
  // Where the offset counts from: the emitter's origin at birth in the world
  // (free) or in the parent's space (relative); unused when grouped.
  Vec2 origin;
  Vec2 velocity;                   // gravity mode, units per second
  float radialAccel = 0;           // gravity mode
  float tangentialAccel = 0;
  float angle = 0;                 // radial mode, degrees counter-clockwise
  float turnRate = 0;              // degrees per second
  float radius = 0;
  float radiusDelta = 0;           // units per second
  float size = 0;
  float sizeDelta = 0;             // units per second
  float rotation = 0;              // degrees clockwise
  float rotationDelta = 0;         // degrees per second
  float colour[4] = {255, 255, 255, 255};
  float colourDelta[4] = {0, 0, 0, 0};  // per second
  float life = 0;                  // seconds left
};

class Emitter : public Node {
 public:
  // Null when the file cannot be loaded.
  static Emitter* create(const std::string& file);
  static Emitter* create(const EmitterDef& def);
  explicit Emitter(EmitterDef def) : def_(std::move(def)) {}
  bool init() override;

  // --- operations
  void stop();
  void reset();
  bool emitting() const { return active_; }
  int liveCount() const { return int(particles_.size()); }
  double elapsed() const { return elapsed_; }
  float duration() const { return def_.duration; }
  void setDuration(float seconds) { def_.duration = seconds; }
  bool removeWhenDone() const { return removeWhenDone_; }
  void setRemoveWhenDone(bool on) { removeWhenDone_ = on; }
  float angle() const { return def_.angle.base; }
  void setAngle(float degrees) { def_.angle.base = degrees; }
  PositionType positionType() const { return def_.positionType; }
  void setPositionType(PositionType type) { def_.positionType = type; }
  // Particles never shrink below this edge (0 by default).
  void setMinimumSize(float size) { minimumSize_ = size; }
  // Every setting of the file, for tweaks in code.
  EmitterDef& settings() { return def_; }
  const EmitterDef& settings() const { return def_; }
  // The picture particles show; null frame: plain squares.
  void setFrame(SpriteFrame* frame) { frame_ = frame; }
  SpriteFrame* frame() const { return frame_.get(); }

  // --- the step and its pieces
  std::vector<Particle>& particles() { return particles_; }
  // The standard step: beforeStep, emission, ageing and motion.
  void update(float dt) override;
  // Emits what the rate asks for this step and counts elapsed time; stops at
  // the end of the duration.
  void emit(float dt);
  // Adds one particle (when below capacity) and calls onEmitted.
  bool addParticle();
  // Ages and moves every particle; a death may finish the emitter.
  void advance(float dt);

  void entered() override;

 protected:
  virtual void onEmitted(Particle& particle) { (void)particle; }
  virtual void beforeStep(float dt) { (void)dt; }
  // Runs after the per-frame step has stopped; the default leaves the parent
  // with clean-up. The emitter stays alive until the frame ends.
  virtual void onFinished();

  void draw(DrawList& list, const Affine& world) override;

 private:
  void spawn(Particle& p);
  void move(Particle& p, float dt) const;
  void finish();
  Vec2 birthOrigin() const;

  EmitterDef def_;
  RcPtr<SpriteFrame> frame_;
  std::vector<Particle> particles_;
  bool active_ = true;
  bool removeWhenDone_ = false;
  float minimumSize_ = 0;
  double elapsed_ = 0;
  double emitCounter_ = 0;
};

}  // namespace engine
