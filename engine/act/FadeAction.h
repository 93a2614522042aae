#pragma once
// From the current opacity to a value (fade in: 255, fade out: 0).
#include <cstdint>

#include "engine/act/SpanAction.h"

namespace engine {

class FadeAction : public SpanAction {
 public:
  FadeAction(double d, uint8_t to) : SpanAction(d), to_(to) {}
  void start(Node* target) override;
  void update(double t) override;
  FadeAction* clone() const override;

 private:
  uint8_t to_;
  uint8_t from_ = 255;
};

}  // namespace engine
