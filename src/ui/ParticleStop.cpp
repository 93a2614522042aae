/*
 * Calls stop on the target when it is an emitter; clone passes a new step through withTag.
 */
#include "ui/ParticleStop.h"

#include "engine/base/Make.h"
#include "engine/fx/Emitter.h"

ParticleStop* ParticleStop::create() { return engine::make<ParticleStop>(); }

void ParticleStop::update(double) {
  if (auto* emitter = dynamic_cast<engine::Emitter*>(target_)) emitter->stop();
}

ParticleStop* ParticleStop::clone() const { return withTag(create()); }
