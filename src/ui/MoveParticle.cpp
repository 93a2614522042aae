/*
 * Flies an emitter along a path and turns its particles to match. Setting builds one timed action
 * per leg and stores the sequence in moveAction_; PlayMoveAction and GetMoveAction hand out clones
 * of it. During the flight, update and onEmitted both take the heading from lastWorld_, the place
 * in the frame before. onFinished and exited share finishing_, so leaving the parent at the normal
 * end does not call the finish function twice.
 */
#include "ui/MoveParticle.h"

#include <cmath>

#include "engine/act/Act.h"
#include "engine/base/Make.h"

using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

float degreesOf(Vec2 v) { return std::atan2(v.y, v.x) * 180 / kPi; }

}  // namespace

MoveParticle* MoveParticle::create(const std::string& plist) {
  auto def = engine::EmitterDef::load(plist);
  return def ? engine::make<MoveParticle>(*def) : nullptr;
}

bool MoveParticle::init() {
  if (!Emitter::init()) return false;
  setMinimumSize(kMinimumSize);
  return true;
}

void MoveParticle::Setting(float duration, Vec2 start, Vec2 end, const std::vector<Vec2>& via, E_MOVE_TYPE type,
                           bool grow, float curve) {
  stop();
  setRemoveWhenDone(true);
  setPosition(start);
  lastWorld_ = {0, 0};
  type_ = type;
  grow_ = grow;
  if (duration < 0) duration = 0;
  setDuration(duration);
  setPositionType(engine::PositionType::Relative);
  moveAction_ = nullptr;

  std::vector<engine::TimedAction*> legs;
  if (type == MOVE_STRAIGHT) {
    std::vector<Vec2> targets = via;
    targets.push_back(end);
    // The legs share the time equally whatever their length: two via points and 3 seconds give 1
    // second each.
    for (Vec2 target : targets) legs.push_back(engine::act::moveTo(duration / float(targets.size()), target));
    // Points from the first target back to the start, against the flight: a run to the right gives
    // 180 degrees.
    setAngle(degreesOf(start - targets.front()));
  } else if (type == MOVE_CURVE) {
    std::vector<Vec2> points{start};
    points.insert(points.end(), via.begin(), via.end());
    points.push_back(end);
    const float legTime = duration / float(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Vec2 p0 = points[i], p1 = points[i + 1], d = p1 - p0;
      // The control point lies about 0.707 of the leg's length from p0, turned by half of curve,
      // in radians. A leg from (0, 0) to (100, 0) with a curve of pi / 2 puts it near (50, 50).
      const float r = std::atan2(d.y, d.x) + curve * 0.5f;
      const float reach = std::hypot(d.x, d.y) * 1.414f * 0.5f;
      legs.push_back(engine::act::bezierTo(legTime, p0, p0 + Vec2(std::cos(r), std::sin(r)) * reach, p1));
    }
  }
  if (!legs.empty()) moveAction_ = engine::act::sequence(legs);
}

engine::TimedAction* MoveParticle::GetMoveAction() {
  return moveAction_ ? engine::act::onNode(this, moveAction_->clone()) : nullptr;
}

void MoveParticle::PlayMoveAction() {
  if (moveAction_) run(moveAction_->clone());
}

float MoveParticle::swellFactor(float elapsed, float duration) {
  if (duration <= 0) return 1;
  // g is the time of the peak: 2.5 for a run of 4 seconds, where a particle born at 1 second gets
  // 1 / 2.5 * 2.5 + 0.875 = 1.875.
  const float g = duration * 1.25f * 0.5f;
  return (g - std::abs(g - elapsed)) / g * 2.5f + 0.875f;
}

Vec2 MoveParticle::worldPosition() const { return parent() ? parent()->toWorld(position()) : position(); }

void MoveParticle::update(float dt) {
  emit(dt);
  // The heading from this frame's move, for the particles of the next one.
  const Vec2 current = worldPosition();
  // A zero lastWorld_ stands for no earlier place. Setting clears it, so the jump to a new start
  // does not turn the emission.
  if (moveAction_ && current != lastWorld_ && lastWorld_ != Vec2()) setAngle(degreesOf(lastWorld_ - current));
  lastWorld_ = current;
  advance(dt);
}

void MoveParticle::onEmitted(engine::Particle& particle) {
  if (moveAction_) particle.rotation = -degreesOf(lastWorld_ - worldPosition()) - 90;
  if (grow_ && duration() > 0) {
    const float factor = swellFactor(float(elapsed()), duration());
    particle.size *= factor;
    particle.sizeDelta *= factor;
  }
}

void MoveParticle::onFinished() {
  finishing_ = true;  // leaving the parent here is the end of this run, not another
  Emitter::onFinished();
  finishing_ = false;
  // Called from a copy, as the function may replace finish_ while it runs.
  if (const FinishFunction finish = finish_) finish(this);
}

void MoveParticle::exited() {
  Emitter::exited();
  if (finishing_) return;
  if (const FinishFunction finish = finish_) finish(this);
}
