#pragma once
// A zero-length step of a sequence that restarts the emitter it targets from
// its first particle, in the tick the sequence reaches it; any other target
// is ignored.
#include "engine/act/SpanAction.h"

class ParticleReset : public engine::SpanAction {
 public:
  static ParticleReset* create();
  ParticleReset() : SpanAction(0) {}
  void update(double t) override;
  ParticleReset* clone() const override;
};
