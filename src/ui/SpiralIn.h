#pragma once
// Circles the target about a centre by a turn while its distance to the
// centre shrinks evenly to nothing: it starts where it stands and ends on
// the centre. Counter-clockwise for positive turns.
#include "engine/act/SpanAction.h"
#include "engine/base/Make.h"
#include "engine/base/Vec2.h"

class SpiralIn : public engine::SpanAction {
 public:
  static SpiralIn* create(double duration, engine::Vec2 centre, float degrees);

  explicit SpiralIn(double duration) : SpanAction(duration) {}
  void initWithDuration(double duration, engine::Vec2 centre, float degrees);

  void start(engine::Node* target) override;
  void update(double t) override;
  SpiralIn* clone() const override;

 protected:
  // The unit vector at the angle reached at t.
  engine::Vec2 direction(double t) const;
  // The clone's share: the same turn and centre, not yet started.
  template <class T>
  T* cloneAs() const {
    T* copy = withTag(engine::make<T>(duration_));
    if (copy) {
      copy->turn_ = turn_;
      copy->centre_ = centre_;
    }
    return copy;
  }

  float turn_ = 0;  // radians
  engine::Vec2 centre_;
  engine::Vec2 start_;
  float radius_ = 0;
  float startAngle_ = 0;
};
