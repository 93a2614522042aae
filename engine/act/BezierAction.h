#pragma once
#include "engine/act/PathAction.h"

namespace engine {

// B(t) = 3t(1-t)^2 c1 + 3t^2(1-t) c2 + t^3 end, relative to the start point;
// the absolute form is made relative when it begins.
class BezierAction : public PathAction {
 public:
  BezierAction(double d, Vec2 c1, Vec2 c2, Vec2 end, bool relative)
      : PathAction(d), c1_(c1), c2_(c2), end_(end), relative_(relative) {}
  BezierAction* clone() const override;

 protected:
  void begin(Vec2 from) override;
  Vec2 offset(double t) const override;

 private:
  Vec2 c1_, c2_, end_;
  bool relative_;
  Vec2 rc1_, rc2_, rend_;
};

}  // namespace engine
