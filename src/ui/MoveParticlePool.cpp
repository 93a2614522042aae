#include "ui/MoveParticlePool.h"

#include <algorithm>

#include "engine/base/Make.h"

MoveParticlePool* MoveParticlePool::create(const std::string& plist, int count, float) {
  return engine::make<MoveParticlePool>(plist, count);
}

bool MoveParticlePool::init() {
  for (int i = 0; i < count_; ++i) {
    MoveParticle* emitter = MoveParticle::create(plist_);
    if (!emitter) continue;
    emitter->setFinishFunction([this](MoveParticle* e) { takeBack(e); });
    emitter->setRemoveWhenDone(true);
    emitter->stop();
    push(emitter);
  }
  return true;
}

// A lent emitter still on an effect layer finishes there without the pool.
MoveParticlePool::~MoveParticlePool() {
  for (auto& e : lent_) e->setFinishFunction(nullptr);
  for (auto& e : ready_) e->setFinishFunction(nullptr);
}

MoveParticle* MoveParticlePool::pop() {
  if (ready_.empty()) return nullptr;
  engine::RcPtr<MoveParticle> emitter = ready_.back();
  ready_.pop_back();
  // Taken back from a torn-down layer, it may still be that layer's child.
  emitter->detach();
  emitter->reset();
  lent_.push_back(emitter);
  return emitter.get();
}

void MoveParticlePool::push(MoveParticle* emitter) {
  engine::RcPtr<MoveParticle> keep(emitter);
  lent_.erase(std::remove(lent_.begin(), lent_.end(), keep), lent_.end());
  ready_.push_back(keep);
}

bool MoveParticlePool::isLent(const MoveParticle* emitter) const {
  return std::any_of(lent_.begin(), lent_.end(), [emitter](const auto& e) { return e.get() == emitter; });
}

void MoveParticlePool::takeBack(MoveParticle* emitter) {
  if (!isLent(emitter)) return;
  emitter->cleanup();  // the old run's actions must not move it once lent again
  emitter->stop();
  emitter->particles().clear();
  push(emitter);
}
