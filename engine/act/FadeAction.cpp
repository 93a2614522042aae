/*
 * Blends linearly from the opacity read at start.
 */
#include "engine/act/FadeAction.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Make.h"
#include "engine/nodes/Node.h"

namespace engine {

void FadeAction::start(Node* target) {
  SpanAction::start(target);
  from_ = target->opacity();
}

void FadeAction::update(double t) {
  double v = from_ + (double(to_) - from_) * t;
  // An eased t may lie outside 0 to 1 and push v past 255; unclamped, the cast would wrap.
  target_->setOpacity(uint8_t(std::clamp(std::lround(v), 0L, 255L)));
}

FadeAction* FadeAction::clone() const { return withTag(make<FadeAction>(duration_, to_)); }

}  // namespace engine
