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

MoveParticlePool::~MoveParticlePool() {
  for (MoveParticle* e : lent_)
    e->setFinishFunction([](MoveParticle* gone) {
      gone->setFinishFunction(nullptr);
      gone->release();
    });
}

MoveParticle* MoveParticlePool::pop() {
  if (ready_.empty()) return nullptr;
  engine::RcPtr<MoveParticle> emitter = ready_.back();
  ready_.pop_back();
  // Taken back from a torn-down layer, it may still be that layer's child.
  emitter->detach();
  emitter->retain();  // the caller's, dropped when the run ends
  emitter->reset();
  lent_.push_back(emitter.get());
  return emitter.get();
}

void MoveParticlePool::push(MoveParticle* emitter) {
  lent_.erase(std::remove(lent_.begin(), lent_.end(), emitter), lent_.end());
  ready_.emplace_back(emitter);
}

void MoveParticlePool::takeBack(MoveParticle* emitter) {
  if (std::find(lent_.begin(), lent_.end(), emitter) == lent_.end()) return;
  emitter->cleanup();  // the old run's actions must not move it once lent again
  emitter->stop();
  emitter->particles().clear();
  push(emitter);
  emitter->release();
}
