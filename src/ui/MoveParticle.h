#pragma once
// An emitter that can fly a path of straight or curved legs while it emits:
// its emission follows its heading (the particles stream out behind), new
// particles may swell in the middle of the run, particles never shrink below
// 10, and when its last particle has died it leaves its parent and then calls
// its finish function. Leaving the stage before that (its layer torn down
// mid-flight) ends the run too: the finish function is called then, once.
#include <functional>
#include <string>
#include <vector>

#include "engine/act/TimedAction.h"
#include "engine/base/RcPtr.h"
#include "engine/fx/Emitter.h"

class MoveParticle : public engine::Emitter {
 public:
  enum E_MOVE_TYPE { MOVE_NONE = 0, MOVE_STRAIGHT = 1, MOVE_CURVE = 2 };
  using FinishFunction = std::function<void(MoveParticle*)>;

  static constexpr float kMinimumSize = 10;

  // Null when the file cannot be loaded.
  static MoveParticle* create(const std::string& plist);
  using Emitter::Emitter;
  bool init() override;

  // Prepares a run from start through the via points to end and leaves the
  // emitter stopped. A negative duration counts as 0.
  void Setting(float duration, engine::Vec2 start, engine::Vec2 end, const std::vector<engine::Vec2>& via,
               E_MOVE_TYPE type, bool grow, float curve);
  // A fresh copy of the run's move, targeted at this emitter (null for
  // MOVE_NONE); the caller runs it, usually beside a ParticleReset of the
  // emitter. The stored move is not targeted, so it does not keep the
  // emitter alive.
  engine::TimedAction* GetMoveAction();
  void PlayMoveAction();
  virtual engine::TimedAction* getMoveAction() const { return moveAction_.get(); }
  virtual void setMoveAction(engine::TimedAction* action) { moveAction_ = action; }

  void setFinishFunction(FinishFunction finish) { finish_ = std::move(finish); }
  const FinishFunction& finishFunction() const { return finish_; }
  E_MOVE_TYPE moveType() const { return type_; }

  // The size factor of a particle born `elapsed` seconds into a run of
  // `duration`: 0.875 at the start, 3.375 at 62.5 % and 1.875 at the end.
  static float swellFactor(float elapsed, float duration);

  void update(float dt) override;
  void exited() override;

 protected:
  void onEmitted(engine::Particle& particle) override;
  void onFinished() override;

 private:
  engine::Vec2 worldPosition() const;

  engine::RcPtr<engine::TimedAction> moveAction_;
  E_MOVE_TYPE type_ = MOVE_NONE;
  bool grow_ = false;
  engine::Vec2 lastWorld_;
  FinishFunction finish_;
  bool finishing_ = false;
};
