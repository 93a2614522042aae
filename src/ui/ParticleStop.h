#pragma once
// A zero-length step of a sequence that stops the emitter it targets (its
// particles live on); any other target is ignored.
#include "engine/act/SpanAction.h"

class ParticleStop : public engine::SpanAction {
 public:
  static ParticleStop* create();
  ParticleStop() : SpanAction(0) {}
  void update(double t) override;
  ParticleStop* clone() const override;
};
