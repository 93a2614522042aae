#pragma once
// Scale to (sx, sy), or by a factor: the "By" end is start x factor.
#include "engine/act/SpanAction.h"

namespace engine {

class ScaleAction : public SpanAction {
 public:
  ScaleAction(double d, float sx, float sy, bool relative) : SpanAction(d), sx_(sx), sy_(sy), relative_(relative) {}
  void start(Node* target) override;
  void update(double t) override;
  ScaleAction* clone() const override;

 private:
  float sx_, sy_;
  bool relative_;
  float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

}  // namespace engine
