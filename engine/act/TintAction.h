#pragma once
// To a colour, or by signed channel deltas.
#include "engine/act/SpanAction.h"
#include "engine/base/Rgb.h"

namespace engine {

class TintAction : public SpanAction {
 public:
  TintAction(double d, int r, int g, int b, bool relative) : SpanAction(d), r_(r), g_(g), b_(b), relative_(relative) {}
  void start(Node* target) override;
  void update(double t) override;
  TintAction* clone() const override;

 private:
  int r_, g_, b_;
  bool relative_;
  Rgb from_;
  int toR_ = 255, toG_ = 255, toB_ = 255;
};

}  // namespace engine
