/*
 * Fixes the end colour at start and blends each channel on its own.
 */
#include "engine/act/TintAction.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Make.h"
#include "engine/nodes/Node.h"

namespace engine {

namespace {
uint8_t mix(int from, int to, double t) {
  // Results can leave the byte range, through an eased t or a delta: 200 plus 100 ends at 300 and
  // is held at 255.
  return uint8_t(std::clamp(std::lround(from + (to - from) * t), 0L, 255L));
}
}  // namespace

void TintAction::start(Node* target) {
  SpanAction::start(target);
  from_ = target->colour();
  // The end stays an unclamped int, so such a channel reaches its limit before t = 1.
  toR_ = relative_ ? from_.r + r_ : r_;
  toG_ = relative_ ? from_.g + g_ : g_;
  toB_ = relative_ ? from_.b + b_ : b_;
}

void TintAction::update(double t) {
  target_->setColour({mix(from_.r, toR_, t), mix(from_.g, toG_, t), mix(from_.b, toB_, t)});
}

TintAction* TintAction::clone() const { return withTag(make<TintAction>(duration_, r_, g_, b_, relative_)); }

}  // namespace engine
