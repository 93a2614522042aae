/*
 * Restarts the targeted emitter by calling reset from update, ignoring the progress value; clone
 * passes a new step through withTag.
 */
#include "ui/ParticleReset.h"

#include "engine/base/Make.h"
#include "engine/fx/Emitter.h"

ParticleReset* ParticleReset::create() { return engine::make<ParticleReset>(); }

void ParticleReset::update(double) {
  if (auto* emitter = dynamic_cast<engine::Emitter*>(target_)) emitter->reset();
}

ParticleReset* ParticleReset::clone() const { return withTag(create()); }
